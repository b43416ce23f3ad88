// The fault program of the WebAssembly build: it reads one answer, as the
// game does, and traps on purpose in the way that answer names, so that the
// host's handling of each trap and the report can be checked end to end.
// The answers that mean the same fault as in the native fault program have
// the same numbers.
#include "console/game_io.hpp"
#include "shared_cases.hpp"

#include <climits>
#include <cstdint>

namespace {

using fault_cases::zero;
volatile int minus_one = -1;
volatile int smallest = INT_MIN;
volatile float not_a_number = __builtin_nanf("");
// Past the end of every memory a module of 32-bit addresses can have.
int* volatile out_of_bounds = reinterpret_cast<int*>(std::uintptr_t{0xFFFFFFF0});

__attribute__((noinline)) void write_out_of_bounds() {
    *out_of_bounds = 1;
}

// No room on the module's stack: the engine's own stack runs out.
__attribute__((noinline)) int recurse_on_engine_stack(int depth) {
    return zero >= 0 ? recurse_on_engine_stack(depth + 1) + 1 : depth;
}

__attribute__((noinline)) void unreachable() {
    __builtin_trap();
}

void (*volatile no_routine)();

__attribute__((noinline)) void call_through_null() {
    no_routine();
}

__attribute__((noinline)) void overflow_division() {
    zero = smallest / minus_one;
}

// The conversion instruction itself, which traps; the compiler's own
// conversion tests the range first.
__attribute__((noinline)) void convert_not_a_number() {
    zero = __builtin_wasm_trunc_s_i32_f32(not_a_number);
}

} // namespace

extern "C" void game_main() {
    console::init_runtime();
    const unsigned answer = console::read_choice();
    fault_cases::faulting_target = out_of_bounds;
    if (fault_cases::run_shared_case(answer)) {
        console::halt_process(0);
    }
    switch (answer) {
    case 2:
        write_out_of_bounds();
        break;
    case 4:
        unreachable();
        break;
    case 7:
        call_through_null();
        break;
    case 9:
        recurse_on_engine_stack(0);
        break;
    case 12:
        overflow_division();
        break;
    case 13:
        convert_not_a_number();
        break;
    default:
        break;
    }
    console::halt_process(0);
}
