// The relay between the player's terminal and the game's: each byte of the
// game becomes its UTF-8 character on the screen, each typed UTF-8
// character its code page 866 byte. It never blocks in a write: the screen
// is written non-blocking, and every wait is a poll that also watches the
// signal pipe.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>

namespace utf8_console {

namespace {

namespace code_page = console::code_page;

// The line the game's terminal holds is dropped, as the player's terminal
// drops its own at a job key (unless its settings say noflsh), with what is
// still to be handed over.
void drop_pending_line() {
    if ((state.player.local & terminal::no_flush) != 0) {
        return;
    }
    state.to_game_start = state.to_game_end;
    const long game_side =
        kernel::open(state.game_side, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (game_side >= 0) {
        kernel::control(static_cast<int>(game_side), terminal::flush, terminal::flush_input);
        kernel::close(static_cast<int>(game_side));
    }
}

// One write: a terminal that took less than all has no room for more, and
// the relay's poll says when it has (another write now could only answer
// EAGAIN).
void hand_over() {
    if (state.to_game_start == state.to_game_end) {
        return;
    }
    const long written =
        kernel::write(state.master, state.to_game + state.to_game_start,
                      static_cast<std::uint32_t>(state.to_game_end - state.to_game_start));
    if (written >= 0) {
        state.to_game_start += static_cast<std::size_t>(written);
    } else if (written == -EIO) {
        // The game's side is gone: nothing typed can reach it.
        state.to_game_start = state.to_game_end;
    } else if (written != -EAGAIN && written != -EINTR) {
        fail("cannot write to the game's terminal", "", written, 1);
    }
}

// Takes what was typed, up to the suspend key (unless it follows Ctrl+V),
// which is this program's: everything before it goes to the game converted.
void take_typed() {
    const std::uint8_t suspend_key = state.player.keys[terminal::suspend_key];
    const std::uint8_t literal_key = state.player.keys[terminal::literal_next_key];
    const bool job_keys = state.suspend_key_ours &&
                          (state.player.local & terminal::key_signals) != 0 &&
                          suspend_key != terminal::no_key;
    const bool literal_keys =
        (state.player.local & terminal::extended_keys) != 0 && literal_key != terminal::no_key;
    const std::size_t start = state.typed_start;
    std::size_t end = start;
    bool suspending = false;
    while (end < state.typed_end && !suspending) {
        const std::uint8_t unit = state.typed[end];
        if (state.literal_next) {
            state.literal_next = false;
        } else if (literal_keys && unit == literal_key) {
            state.literal_next = true;
        } else if (job_keys && unit == suspend_key) {
            suspending = true;
            state.typed_start = end + 1;
            break;
        }
        ++end;
    }
    if (!suspending) {
        state.typed_start = end;
    }
    state.to_game_start = 0;
    state.to_game_end = state.decoder.convert(state.typed + start, end - start, state.to_game);
    hand_over();
    if (suspending) {
        drop_pending_line();
        suspend();
    }
}

// One write at a time: between two, the relay's poll sees the signals (a
// screen that could not be opened non-blocking may block in a write, which
// a signal then cuts short).
void show_on_screen() {
    if (state.screen_start == state.screen_end) {
        return;
    }
    const long written =
        kernel::write(state.screen, state.to_screen + state.screen_start,
                      static_cast<std::uint32_t>(state.screen_end - state.screen_start));
    if (written >= 0) {
        state.screen_start += static_cast<std::size_t>(written);
    } else if (written != -EAGAIN && written != -EINTR) {
        // A terminal hung up takes nothing more; any other failure is said.
        if (written != -EIO) {
            say("tyrymbum: cannot write the screen, the game's text is lost: ");
            say_reason(written);
        }
        state.screen_gone = true;
        state.screen_start = state.screen_end;
    }
}

// Takes what the game has written, while the screen has shown all before it.
// A read that did not fill the buffer took all there was: the next waits
// for the poll to say there is more, rather than answer EAGAIN, unless the
// game has been collected and the rest is to be read to its end.
void relay_game_output() {
    while (state.screen_start == state.screen_end && !state.game_side_closed) {
        const long got = kernel::read(state.master, state.from_game, sizeof state.from_game);
        if (got > 0) {
            state.screen_start = 0;
            state.screen_end = state.screen_gone ? 0
                                                 : code_page::to_utf8(state.from_game,
                                                                      static_cast<std::size_t>(got),
                                                                      state.to_screen);
            show_on_screen();
            if (static_cast<std::size_t>(got) < sizeof state.from_game && state.game_reaped == 0) {
                return;
            }
            continue;
        }
        if (got == -EINTR) {
            return;
        }
        // A collected game has written all it will.
        if (got == -EAGAIN && state.game_reaped == 0) {
            return;
        }
        // The game's side closed reads as EIO.
        if (got < 0 && got != -EIO && got != -EAGAIN) {
            fail("cannot read the game's terminal", "", got, 1);
        }
        state.game_side_closed = true;
    }
}

// The player's terminal has closed: so does the game's, which its line
// discipline hangs up as the player's own was (SIGHUP to the game, and an
// error for its reads).
void on_terminal_closed() {
    state.terminal_gone = true;
    state.screen_gone = true;
    state.screen_start = state.screen_end;
    state.game_side_closed = true;
    kernel::close(state.master);
    state.master = -1;
    if (state.kill_deadline == 0) {
        state.kill_deadline = now_ms() + ending_grace_ms;
    }
}

// How long the relay may wait: until the next deadline, or a while when
// it waits for the terminal's foreground; -1 for as long as it takes.
long next_timeout() {
    long long until = -1;
    for (const long long deadline : {state.kill_deadline, state.drop_deadline}) {
        if (deadline != 0) {
            const long long left = std::max(0LL, deadline - now_ms());
            until = until < 0 ? left : std::min(until, left);
        }
    }
    if (state.waiting_for_terminal) {
        until = until < 0 ? foreground_retry_ms : std::min(until, foreground_retry_ms);
    }
    return static_cast<long>(until);
}

void on_time_out() {
    const long long now = now_ms();
    if (state.kill_deadline != 0 && now >= state.kill_deadline) {
        state.killed = state.game_reaped == 0;
        signal_game(SIGKILL);
        state.kill_deadline = 0;
    }
    if (state.drop_deadline != 0 && now >= state.drop_deadline) {
        state.screen_gone = true;
        state.screen_start = state.screen_end;
        state.game_side_closed = true;
    }
    if (state.waiting_for_terminal) {
        take_terminal();
    }
}

// The game has ended: the terminal is the player's again at once, and what
// the game left for the screen has a grace time to be shown, then is
// dropped, read or not.
void on_game_ended() {
    if (state.game_reaped == 0 || state.drop_deadline != 0) {
        return;
    }
    if (const long failed = restore_terminal(); failed < 0) {
        say_settings_not_restored(failed);
    }
    state.drop_deadline = now_ms() + ending_grace_ms;
}

} // namespace

void relay() {
    while (!state.game_side_closed || state.screen_start < state.screen_end) {
        const bool showing = state.screen_start < state.screen_end;
        const bool handing_over = state.to_game_start < state.to_game_end;
        const short game_events = static_cast<short>(
            (showing || state.game_side_closed ? 0 : POLLIN) | (handing_over ? POLLOUT : 0));
        // Nothing more is read from the keyboard while typed bytes wait for
        // the game, nor from the game while the screen has not shown the
        // last of it; nor at all while the terminal is not raw, or once the
        // game has ended (what is typed then is the shell's).
        const bool reading = !handing_over && state.typed_start == state.typed_end &&
                             !state.terminal_gone && !state.waiting_for_terminal &&
                             state.game_reaped == 0;
        kernel::poll_record ready[4] = {{state.signal_pipe[0], POLLIN, 0},
                                        {game_events != 0 ? state.master : -1, game_events, 0},
                                        {showing ? state.screen : -1, POLLOUT, 0},
                                        {reading ? 0 : -1, POLLIN, 0}};
        const long count = kernel::poll(ready, 4, next_timeout());
        if (count < 0) {
            if (count == -EINTR) {
                continue;
            }
            fail("cannot wait for the terminal", "", count, 1);
        }
        if (count == 0) {
            on_time_out();
            continue;
        }
        if ((ready[0].answer & POLLIN) != 0) {
            take_signals();
            on_game_ended();
        }
        if (ready[2].answer != 0) {
            show_on_screen();
        }
        if ((ready[1].answer & ~POLLOUT) != 0 || state.game_reaped != 0) {
            relay_game_output();
        }
        if ((ready[1].answer & POLLOUT) != 0) {
            hand_over();
        }
        if (state.typed_start < state.typed_end && state.to_game_start == state.to_game_end) {
            take_typed();
        }
        if (ready[3].answer != 0) {
            const long got = kernel::read(0, state.typed, sizeof state.typed);
            if (got > 0) {
                state.typed_start = 0;
                state.typed_end = static_cast<std::size_t>(got);
                take_typed();
            } else if (got == 0 || got == -EIO) {
                on_terminal_closed();
            } else if (got != -EINTR && got != -EAGAIN) {
                fail("cannot read the terminal", "", got, 1);
            }
        }
    }
}

} // namespace utf8_console
