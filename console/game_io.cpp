#include "game_io.hpp"

#include "build_goal.hpp"
#include "fault_handler.hpp"
#include "input.hpp"
#include "output.hpp"
#include "run_error.hpp"
#include "text_stream.hpp"

namespace console {

bool input_exhausted;

[[gnu::noinline]] void init_runtime() {
    platform::set_unhandled_exception_filter(fault_handler);
    bind_standard_streams();
    clear_error_record();
    input_exhausted = false;
    io_result = 0;
}

// The game's console operations stay routines of their own, wherever the
// optimiser could place their code: the report names them. Only write_line's
// usual case is written where the game calls it (game_io.hpp).
//
// A stored line that the OS did not take leaves its failure in io_result:
// write_text then writes nothing, and the first check_io raises it. On a
// UTF-8 terminal a stored line goes out converted from where it is stored.
__attribute__((noinline, cold)) void finish_write_line(message_text text) {
#if TYRYMBUM_UTF8_TERMINALS
    if (write_stored_line_as_utf8(std_output, text)) {
        return;
    }
#endif
    write_text(std_output, text);
    check_io();
    end_line(std_output);
    check_io();
}

__attribute__((noinline)) void write_empty_line() {
    end_line(std_output);
    check_io();
}

__attribute__((noinline, hot)) std::uint8_t read_choice() {
    // The usual answer at once: one digit and its line feed, already read.
    std::uint8_t digit;
    if (take_digit_line(std_input, digit)) [[likely]] {
        return digit;
    }
    bool token_found = false;
    const std::uint32_t value = read_unsigned(std_input, token_found);
    check_io();
    if (!token_found) {
        // Nothing more to read: there is no line left to discard.
        input_exhausted = true;
        return 0;
    }
    if (value > 255) {
        run_error(201);
    }
    discard_line(std_input);
    check_io();
    return static_cast<std::uint8_t>(value);
}

__attribute__((noinline, hot)) void skip_line() {
    if (take_plain_line(std_input)) [[likely]] {
        return;
    }
    const bool consumed = discard_line(std_input);
    check_io();
    if (!consumed) {
        input_exhausted = true;
    }
}

} // namespace console
