// The kernel32 calls and types that os/windows/windows.cpp uses. A Windows
// build takes them from the system's own header. A host build of the file,
// for its unit test over a scripted kernel32 (tests/support/
// scripted_kernel32.cpp), takes these few declarations instead, written from
// the calls' documented signatures: the same names, so that the file is one
// text for both.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdint>

using BOOL = int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using ULONG_PTR = std::uintptr_t;
using HANDLE = void*;

constexpr BOOL FALSE = 0;
#define WINAPI
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_CONTINUE_EXECUTION (-1)

struct CONTEXT;

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    void* ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[15];
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};

using LPTOP_LEVEL_EXCEPTION_FILTER = LONG (*)(EXCEPTION_POINTERS*);

extern "C" {
HANDLE GetStdHandle(DWORD which);
BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* bytes, DWORD size, DWORD* written, void* overlapped);
DWORD GetLastError();
BOOL GetConsoleMode(HANDLE console, DWORD* mode);
UINT GetConsoleOutputCP();
[[noreturn]] void ExitProcess(UINT status);
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
}
#endif
