// The facts of the build whose executables an e2e test program runs, from
// that build tree's configure step and its processor's description
// (cpu/<processor>/processor.cmake). Only built.cpp is compiled for each
// tree; the rest of the test program is compiled once for them all.
#pragma once

#include <cstddef>

namespace e2e::built {

extern const char* const executable;     // the game
extern const char* const fault_program;  // the program that faults on purpose
extern const char* const launcher;       // what runs them: "", qemu-user, Wine, node
extern const char* const addr2line;      // what reads their reports
extern const std::size_t address_digits; // twice the bytes of a code address

// The processor ("" for a WebAssembly build, which has none).
extern const char* const processor;
extern const unsigned elf_machine;
extern const bool elf_big_endian;
extern const char* const divide_by_zero;  // "trap", or the quotient of 7 / 0
extern const char* const faults;          // case=status pairs, comma-separated
extern const char* const fault_mnemonics; // case=mnemonic pairs, comma-separated
// The system call number that /proc shows for the program's process in a
// read: its processor's, or the host's where qemu-user runs it.
extern const long read_call;
// Whether the pair's frame walk follows frame records (its fault program has
// the cases of frame pointers gone wrong), or walks its frames otherwise.
extern const bool walks_frame_records;

} // namespace e2e::built
