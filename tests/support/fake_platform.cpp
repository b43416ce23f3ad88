/*
 * Stands in for the operating system with one in-memory world: a test resets it, fills in the
 * script and faults, then runs the program's entry routine. Reads take chunks from that script,
 * and writes are recorded call by call for the test to look at afterwards. Ending the process
 * jumps back into the run that started the routine, which hands the status to the test.
 */
#include "fake_platform.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace fake {

namespace {

world the_world;
std::uint32_t last_error;
std::jmp_buf process_end;
std::uint32_t end_status;

} // namespace

world& current() {
    return the_world;
}

void reset() {
    the_world = world{};
    last_error = 0;
}

void script_input(const std::string& input, std::size_t chunk) {
    // A chunk must be at least 1, or the loop would not advance. 600 bytes in chunks of 256 become
    // reads of 256, 256 and 88.
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        the_world.reads.push_back({input.substr(at, chunk)});
    }
}

std::string written_to(platform::handle handle) {
    std::string all;
    for (const write_call& call : the_world.writes) {
        if (call.handle == handle) {
            all += call.bytes;
        }
    }
    return all;
}

std::vector<std::string> writes_to(platform::handle handle) {
    std::vector<std::string> calls;
    for (const write_call& call : the_world.writes) {
        if (call.handle == handle) {
            calls.push_back(call.bytes);
        }
    }
    return calls;
}

int run(void (*body)()) {
    // The first pass gets 0 and runs the body; the jump from exit_process arrives here again with
    // 1.
    if (setjmp(process_end) != 0) {
        return static_cast<int>(end_status);
    }
    body();
    return -1;
}

} // namespace fake

namespace platform {

handle get_std_handle(std_handle_id which) {
    switch (which) {
    case std_input_handle:
        return fake::input_handle;
    case std_output_handle:
        return fake::output_handle;
    case std_error_handle:
        return fake::error_handle;
    }
    return -1;
}

bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count) {
    fake::world& w = fake::the_world;
    ++w.read_calls;
    count = 0;
    if (source != fake::input_handle || size != 256) {
        fake::last_error = 87;
        return false;
    }
    // A fault set by call number leaves next_read alone, so the next call still gets that chunk.
    // An error inside the script uses up its entry.
    const auto fault = w.read_faults.find(w.read_calls);
    if (fault != w.read_faults.end()) {
        fake::last_error = fault->second;
        return false;
    }
    if (w.next_read >= w.reads.size()) {
        // Success with a count of 0 is the end of input.
        return true;
    }
    const fake::read_result& result = w.reads[w.next_read++];
    if (result.error != 0) {
        fake::last_error = result.error;
        return false;
    }
    // Bytes beyond the size asked for are lost, since next_read has already moved on.
    count = static_cast<std::uint32_t>(std::min<std::size_t>(result.bytes.size(), size));
    std::memcpy(buffer, result.bytes.data(), count);
    return true;
}

bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    fake::world& w = fake::the_world;
    // Failed writes are recorded too, so the numbering counts every call.
    const auto fault = w.write_faults.find(static_cast<int>(w.writes.size()) + 1);
    written = size;
    bool ok = true;
    if (fault != w.write_faults.end()) {
        ok = fault->second.error == 0;
        // With taken 10, a write of 30 bytes succeeds with 10 written; asked still records 30.
        written = ok ? std::min(fault->second.taken, size) : 0;
        fake::last_error = fault->second.error;
    }
    w.writes.push_back({target, std::string(reinterpret_cast<const char*>(bytes), written), size,
                        w.filter != nullptr});
    return ok;
}

std::uint32_t get_last_error() {
    return fake::last_error;
}

bool get_console_mode(handle) {
    return fake::the_world.console;
}

bool utf8_terminal(handle target) {
    const std::vector<handle>& terminals = fake::the_world.utf8_terminals;
    return std::find(terminals.begin(), terminals.end(), target) != terminals.end();
}

std::uint32_t get_console_output_cp() {
    return fake::the_world.code_page;
}

void set_unhandled_exception_filter(exception_filter filter) {
    fake::the_world.filter = filter;
}

// No frame walk in the fake: it would wander through the test runner's frames.
std::uintptr_t thread_stack_top() {
    return 0;
}

bool unwind_frame(frame_cursor&, std::uintptr_t, std::uintptr_t) {
    return false;
}

__attribute__((noinline)) void caller_position(frame_cursor& at) {
    at = {reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)), 0, 0, 0};
}

void exit_process(std::uint32_t status) {
    fake::end_status = status;
    // Valid only while run is still on the stack, since the buffer refers to its frame.
    std::longjmp(fake::process_end, 1);
}

} // namespace platform
