// What the WebAssembly module and its host (web/) agree on:
// the kinds of trap the host tells the module of, and how many frames of a
// trace the module takes. The host's JavaScript gets them from here, through
// a module generated at build time (web/host_codes.cpp).
#pragma once

#include <cstdint>

namespace wasm_host {

enum trap_kind : std::uint32_t {
    trap_other,
    trap_divide_by_zero,
    trap_integer_overflow,
    trap_out_of_bounds,
    trap_stack_exhausted,
    trap_kinds, // how many there are
};

// The host's name of each kind, by kind.
constexpr const char* trap_names[trap_kinds] = {
    "other", "divideByZero", "integerOverflow", "outOfBounds", "stackExhausted",
};
static_assert(trap_names[trap_kinds - 1] != nullptr, "every trap kind has its name");

// Frames of a trace, the host's or a trap's, that the module keeps.
constexpr std::uint32_t trace_limit = 32;

} // namespace wasm_host
