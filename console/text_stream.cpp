/*
 * Ties the three console streams to the process's standard handles and leaves each one empty and
 * ready for use. The handles are fetched into a shared array first, and bind then checks that
 * array to decide whether a stream flushes at line ends. No code here assigns io_result, so
 * rebinding clears no pending error.
 */
#include "text_stream.hpp"

#include "build_goal.hpp"
#if TYRYMBUM_UTF8_TERMINALS
#include "utf8_terminal.hpp"
#endif

namespace console {

text_stream std_input;
text_stream std_output;
text_stream std_error;
std::uint16_t io_result;

namespace {

platform::handle standard_handles[3];

void bind(text_stream& stream, platform::handle handle, stream_mode mode) {
    stream.handle = handle;
    stream.mode = mode;
    stream.line_end[0] = 0x0D;
    stream.line_end[1] = 0x0A;
    stream.line_end_length = 2;
    stream.utf8_terminal = 0;
#if TYRYMBUM_UTF8_TERMINALS
    stream.utf8_terminal = platform::utf8_terminal(handle) ? 1 : 0;
#endif
    // Zero counts empty the buffer without touching its bytes; output still pending from an
    // earlier binding is dropped, not written.
    stream.pending = 0;
    stream.count = 0;
    stream.position = 0;
    stream.ended = false;
    // Compares handle values only: whatever a standard handle is connected
    // to (console, file, pipe), its stream hands over every line at once.
    stream.flush_at_line_end = false;
    for (platform::handle standard : standard_handles) {
        if (handle == standard) {
            stream.flush_at_line_end = true;
        }
    }
}

} // namespace

void bind_standard_streams() {
    // All three handles are stored before the first bind, which compares against the whole array.
    standard_handles[0] = platform::get_std_handle(platform::std_input_handle);
    standard_handles[1] = platform::get_std_handle(platform::std_output_handle);
    standard_handles[2] = platform::get_std_handle(platform::std_error_handle);
#if TYRYMBUM_UTF8_TERMINALS
    reset_typed_input();
#endif
    bind(std_input, standard_handles[0], stream_mode::input);
    bind(std_output, standard_handles[1], stream_mode::output);
    bind(std_error, standard_handles[2], stream_mode::output);
}

} // namespace console
