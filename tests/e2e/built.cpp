/*
 * Turns the build's macros into constants that the tests link against; the header must come first,
 * as its extern declarations give these const objects the external linkage they would otherwise
 * lack.
 */
#include "built.hpp"

namespace e2e::built {

const char* const executable = TYRYMBUM_BUILT_EXECUTABLE;
const char* const fault_program = TYRYMBUM_BUILT_FAULT_PROGRAM;
const char* const launcher = TYRYMBUM_BUILT_LAUNCHER;
const char* const addr2line = TYRYMBUM_BUILT_ADDR2LINE;
const std::size_t address_digits = TYRYMBUM_BUILT_ADDRESS_DIGITS;

const char* const processor = TYRYMBUM_PROCESSOR;
const unsigned elf_machine = TYRYMBUM_PROCESSOR_ELF_MACHINE;
const bool elf_big_endian = TYRYMBUM_PROCESSOR_ELF_BIG_ENDIAN != 0;
const char* const divide_by_zero = TYRYMBUM_PROCESSOR_DIVIDE_BY_ZERO;
const char* const faults = TYRYMBUM_PROCESSOR_FAULTS;
const char* const fault_mnemonics = TYRYMBUM_PROCESSOR_FAULT_MNEMONICS;
const long read_call = TYRYMBUM_READ_CALL;
// Any nonzero number gives true; with 0 the fault tests check no fault_with_frame report.
const bool walks_frame_records = TYRYMBUM_PAIR_WALKS_FRAME_RECORDS != 0;

} // namespace e2e::built
