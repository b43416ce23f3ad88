// The start-up that every platform's process entry runs, and the program it
// starts.
#pragma once

namespace game {
// The program: the start-up code calls it once; it never returns.
[[noreturn]] void main();
} // namespace game

namespace console {
// Installs the fault handler and calls game::main with a zero frame link, so
// that every frame walk ends at main. Run by the process entry, once.
[[noreturn]] void start_program();
} // namespace console
