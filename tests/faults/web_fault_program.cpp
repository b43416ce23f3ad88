// The fault program of the WebAssembly build: it reads one answer, as the
// game does, and traps on purpose in the way that answer names, so that the
// host's handling of each trap and the report can be checked end to end.
// The answers that mean the same fault as in the native fault program have
// the same numbers.
#include "console/input.hpp"
#include "console/platform/write_hook.hpp"
#include "console/run_error.hpp"

#include <climits>
#include <cstdint>

namespace {

volatile int zero;
volatile int seven = 7;
volatile int minus_one = -1;
volatile int smallest = INT_MIN;
volatile float not_a_number = __builtin_nanf("");
// Past the end of every memory a module of 32-bit addresses can have.
int* volatile out_of_bounds = reinterpret_cast<int*>(std::uintptr_t{0xFFFFFFF0});

__attribute__((noinline)) void divide_by_zero() {
    zero = seven / zero;
}

__attribute__((noinline)) void write_out_of_bounds() {
    *out_of_bounds = 1;
}

// Each call takes room on the module's own stack, which runs out first.
__attribute__((noinline)) int recurse_forever(int depth) {
    volatile char room[64] = {};
    room[depth % 64] = static_cast<char>(depth);
    return zero >= 0 ? recurse_forever(depth + 1) + room[0] : 0;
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

__attribute__((noinline)) void nested_error(int depth) {
    if (depth == 0) {
        console::run_error(201);
    } else {
        nested_error(depth - 1);
    }
    zero = depth;
}

// Traps at the first write to standard error, then writes as usual: the
// report of a fault faults once.
void fault_in_report(platform::handle target) {
    if (target == platform::get_std_handle(platform::std_error_handle)) {
        platform::before_write = nullptr;
        *out_of_bounds = 2;
    }
}

// Traps at every write to standard error: every report faults.
void fault_in_every_report(platform::handle target) {
    if (target == platform::get_std_handle(platform::std_error_handle)) {
        *out_of_bounds = 3;
    }
}

} // namespace

extern "C" void game_main() {
    console::init_runtime();
    switch (console::read_choice()) {
    case 1:
        divide_by_zero();
        break;
    case 2:
        write_out_of_bounds();
        break;
    case 3:
        recurse_forever(0);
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
    case 40:
        nested_error(2);
        break;
    case 41:
        nested_error(20);
        break;
    case 50:
        platform::before_write = fault_in_report;
        divide_by_zero();
        break;
    case 51:
        platform::before_write = fault_in_every_report;
        divide_by_zero();
        break;
    default:
        break;
    }
    console::halt_process(0);
}
