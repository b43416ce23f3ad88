// What the process entry of each platform runs, and the program it starts.
#pragma once

namespace game {
// The program: the start-up code calls it once; it never returns.
[[noreturn]] void main();
} // namespace game
