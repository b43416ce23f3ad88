// What a build is held to. The Windows and WebAssembly builds are held to a
// byte budget and built for size; the others are built for speed. A build
// for speed takes the common cases by shortcuts of their own: a story line,
// whose line end is stored after it, goes out in one write from where it is
// stored, and the usual answer and line end are read where they stand in the
// buffer. A build for size has the general paths alone, which do the same,
// unless its budget has room for the shortcuts (TYRYMBUM_COMMON_CASES_FIRST):
// the WebAssembly module has, the Windows executables have not.
#pragma once

#ifndef TYRYMBUM_BUILT_FOR_SIZE
#define TYRYMBUM_BUILT_FOR_SIZE 0
#endif
#ifndef TYRYMBUM_COMMON_CASES_FIRST
#define TYRYMBUM_COMMON_CASES_FIRST (TYRYMBUM_BUILT_FOR_SIZE == 0)
#endif
// Whether the build's code runs on an engine that compiles a routine that
// runs often again, better, but never replaces code that is running (a
// WebAssembly engine's second tier): a hot loop of a routine entered once is
// better a routine of its own there (TYRYMBUM_HOT_LOOP), and stays where it
// is called elsewhere.
#if defined(TYRYMBUM_HOT_LOOPS_APART) && TYRYMBUM_HOT_LOOPS_APART != 0
#define TYRYMBUM_HOT_LOOP gnu::noinline
#else
#define TYRYMBUM_HOT_LOOP gnu::always_inline
#endif

// Whether a standard stream may be a UTF-8 terminal, which the process was
// told of at its start (Linux: platform::utf8_terminal): its bytes are then
// converted on their way out and in.
#ifndef TYRYMBUM_UTF8_TERMINALS
#define TYRYMBUM_UTF8_TERMINALS 0
#endif

namespace console {

inline constexpr bool built_for_size = TYRYMBUM_BUILT_FOR_SIZE != 0;

// Whether a text may be stored with its line end, CR LF, after it.
inline constexpr bool line_ends_stored = TYRYMBUM_COMMON_CASES_FIRST != 0;

// Whether the console reads the common answer and line end by shortcuts.
inline constexpr bool common_cases_first = TYRYMBUM_COMMON_CASES_FIRST != 0;

} // namespace console
