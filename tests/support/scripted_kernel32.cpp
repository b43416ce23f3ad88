/*
 * Answers the Windows calls and the processor routines from one shared record that a test fills in
 * beforehand and inspects afterwards. Unlike a script of results in turn, each setting holds for
 * every call until it is changed. The I/O calls also leave their error code for a later
 * GetLastError.
 */
#include "scripted_kernel32.hpp"

#include "os/windows/pair.hpp"
#include "platform/processor.hpp"

#include <algorithm>
#include <cstdlib>

namespace scripted {

namespace {

kernel32 the_kernel32;
DWORD last_error;

} // namespace

kernel32& current32() {
    return the_kernel32;
}

// The error code lives outside the record, so it has to be cleared on its own, or one test's code
// would show in the next.
void reset32() {
    the_kernel32 = kernel32{};
    last_error = 0;
}

} // namespace scripted

extern "C" {

// The signed cast makes the id a small negative number: 0xFFFFFFF6 is -10 and gives 0x10A. Without
// it a 64-bit host would subtract the large unsigned value.
HANDLE GetStdHandle(DWORD which) {
    scripted::current32().std_handles.push_back(which);
    // A handle that tells which was asked: 0x100 + the negated id.
    return reinterpret_cast<HANDLE>(std::uintptr_t{0x100} - static_cast<std::int32_t>(which));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* read, void*) {
    scripted::kernel32& k = scripted::current32();
    k.read_handles.push_back(file);
    k.sizes.push_back(size);
    // The input is not used up, so a second call copies the same bytes from the front again. The
    // count is reported even when `ok` is 0, which lets a test script a failure that still
    // delivers bytes.
    const DWORD count = std::min<DWORD>({k.read.count, size, static_cast<DWORD>(k.input.size())});
    std::copy_n(k.input.begin(), count, static_cast<char*>(buffer));
    *read = count;
    scripted::last_error = k.read.last_error;
    return k.read.ok;
}

BOOL WriteFile(HANDLE file, const void*, DWORD size, DWORD* written, void*) {
    scripted::kernel32& k = scripted::current32();
    k.write_handles.push_back(file);
    // Only the size is kept, not the bytes. The scripted count starts at 0, so a write reports
    // nothing written until a test sets it; a count above the size is cut to the size.
    k.sizes.push_back(size);
    *written = std::min(k.write.count, size);
    scripted::last_error = k.write.last_error;
    return k.write.ok;
}

DWORD GetLastError() {
    return scripted::last_error;
}

BOOL GetConsoleMode(HANDLE console, DWORD* mode) {
    scripted::kernel32& k = scripted::current32();
    k.console_handles.push_back(console);
    *mode = k.console.count;
    return k.console.ok;
}

UINT GetConsoleOutputCP() {
    return scripted::current32().output_code_page;
}

void ExitProcess(UINT status) {
    std::_Exit(static_cast<int>(status));
}

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    scripted::kernel32& k = scripted::current32();
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = k.installed;
    k.installed = filter;
    ++k.filters_set;
    return previous;
}

} // extern "C"

namespace platform::processor {

frame_cursor fault_position(const void*) {
    return scripted::current32().at_fault;
}

void set_position(void*, const frame_cursor& position) {
    scripted::current32().positions_set.push_back(position);
}

void resume_as_called(void*, void (*routine)()) {
    scripted::current32().resumed_as_called.push_back(routine);
}

bool is_prefetch(const std::uint8_t* instruction) {
    scripted::current32().prefetch_asked.push_back(instruction);
    return scripted::current32().prefetch;
}

// The routine's address becomes the first field and the stack the second, so a test can recognise
// both in the position handed on.
frame_cursor entry_position(void (*routine)(), std::uintptr_t stack) {
    scripted::current32().entry_stacks.push_back(stack);
    return {reinterpret_cast<std::uintptr_t>(routine), stack, 0, 0};
}

} // namespace platform::processor
