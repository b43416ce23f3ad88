#!/usr/bin/env python3
"""The UTF-8 console on pseudo-terminals of the test's own, one table of cases
a group: what a player, a shell or a parent process sees from outside (the
wait status, the terminal's settings before and after, the screen, the
processes left). Where the bare game is the measure, it runs on the same
kind of terminal and the console must do as it does.

    console_cases.py console game group [part of a case's name]

Groups: signals, input, start, jobs, calls. Every wait is bounded; a case that
hangs fails with what the screen showed.
"""
import fcntl
import os
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

CONSOLE, GAME, GROUP = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
# A part of a case's name: only the cases whose names hold it run.
ONLY = sys.argv[4] if len(sys.argv) > 4 else None
ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "TERM": "xterm"}
OPENING = "3. Поймать вайфай."
ENDING_2 = "Тебя разорвало от нежелания вспоминать что было вчера, ага."
AFTER_3 = "Поймав пару летучих мышей, ты наконец словил и вайфай."
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


class Timeout(Exception):
    pass


class Terminal:
    """A pseudo-terminal set as a player's UTF-8 terminal; the test holds its
    master side and reads the screen from it."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        settings = termios.tcgetattr(self.slave)
        settings[0] |= getattr(termios, "IUTF8", 0o40000)  # Linux's value
        termios.tcsetattr(self.slave, termios.TCSANOW, settings)
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 100, 0, 0))
        os.set_blocking(self.master, False)
        self.screen = bytearray()
        self.pid = None

    def settings(self):
        return termios.tcgetattr(self.slave)

    def stty(self, *words):
        subprocess.run(["stty", *words], stdin=self.slave, check=True)

    def start(self, argv, env=None, setup=None, controlling=True, stdout=None, stderr=None,
              cwd=None, core=False):
        pid = os.fork()
        if pid == 0:
            try:
                os.setsid()
                if controlling:
                    fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                os.dup2(self.slave, 0)
                os.dup2(self.slave if stdout is None else stdout, 1)
                os.dup2(self.slave if stderr is None else stderr, 2)
                # Only the three standard descriptors, as a shell gives them.
                os.closerange(3, 1 << 16)
                # As a shell starts a program: what Python ignores is not.
                signal.signal(signal.SIGPIPE, signal.SIG_DFL)
                signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
                hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
                resource.setrlimit(resource.RLIMIT_CORE, (hard if core else 0, hard))
                if cwd:
                    os.chdir(cwd)
                if setup:
                    setup()
                os.execve(argv[0], argv, ENV if env is None else env)
            finally:
                os._exit(127)
        self.pid = pid
        return pid

    def pump(self, wait=0.0, most=None):
        """Reads the screen: all there is, or at most `most` bytes (a slow reader)."""
        if self.master < 0:
            time.sleep(wait)
            return
        ready, _, _ = select.select([self.master], [], [], wait)
        if ready:
            try:
                while True:
                    got = os.read(self.master, most or 65536)
                    if most:
                        self.screen += got
                        break
                    if not got:
                        break
                    self.screen += got
            except (BlockingIOError, OSError):
                pass

    def shows(self, text, timeout=5.0, since=0):
        wanted = text.encode() if isinstance(text, str) else text
        deadline = time.monotonic() + timeout
        while wanted not in self.screen[since:]:
            if time.monotonic() > deadline:
                raise Timeout("the screen never showed %r; it ends %r" % (text, self.screen[-120:]))
            self.pump(0.05)

    def type(self, data, pause=0.05):
        os.write(self.master, data.encode() if isinstance(data, str) else data)
        time.sleep(pause)

    def wait(self, pid=None, timeout=5.0, pumping=True):
        pid = self.pid if pid is None else pid
        deadline = time.monotonic() + timeout
        while True:
            got, status = os.waitpid(pid, os.WNOHANG)
            if got == pid:
                return status
            if time.monotonic() > deadline:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                raise Timeout("still running after %.1f s; the screen ends %r"
                              % (timeout, self.screen[-120:]))
            if pumping:
                self.pump(0.02)
            else:
                time.sleep(0.02)

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == pid:
                found.append(int(entry))
    return found


def state(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def gone(pid, timeout=3.0):
    deadline = time.monotonic() + timeout
    while state(pid) not in (None, "Z", "X"):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def game_of(pid, timeout=3.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = children(pid)
        if found:
            return found[0]
        time.sleep(0.02)
    raise Timeout("the console started no game")


def described(status):
    if os.WIFSIGNALED(status):
        return "signal %d%s" % (os.WTERMSIG(status), " (core)" if os.WCOREDUMP(status) else "")
    return "exit %d" % os.WEXITSTATUS(status)


def killed_by(status, number):
    return os.WIFSIGNALED(status) and os.WTERMSIG(status) == number


def ignoring(*numbers):
    return lambda: [signal.signal(n, signal.SIG_IGN) for n in numbers]


def blocking(*numbers):
    return lambda: signal.pthread_sigmask(signal.SIG_BLOCK, numbers)


def run_case(name, case):
    if ONLY and ONLY not in name:
        return
    started = time.monotonic()
    try:
        case()
    except Timeout as timeout:
        check(False, "%s: %s" % (name, timeout))
    print("%-60s %.2f s" % (name, time.monotonic() - started), flush=True)


def with_game(program=CONSOLE, stty=(), **options):
    """The console started on a fresh terminal (after `stty`), its opening
    shown; the terminal, the settings before, and the console's and the
    game's process numbers."""
    term = Terminal()
    if stty:
        term.stty(*stty)
    before = term.settings()
    pid = term.start([program], **options)
    term.shows(OPENING)
    return term, before, pid, game_of(pid)


# ---------------------------------------------------------------------------
# Signals: every one whose default ends a process gives the terminal back and
# ends the console by that signal, the game with it.

def fatal_signals():
    numbers = [signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGILL, signal.SIGTRAP,
               signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGUSR1, signal.SIGSEGV,
               signal.SIGUSR2, signal.SIGPIPE, signal.SIGALRM, signal.SIGTERM, signal.SIGSTKFLT,
               signal.SIGXCPU, signal.SIGXFSZ, signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO,
               signal.SIGPWR, signal.SIGSYS, signal.SIGRTMIN, signal.SIGRTMIN + 5,
               signal.SIGRTMAX]
    return [int(n) for n in numbers]


def signal_ends_both(number):
    def case():
        term, before, pid, game = with_game()
        os.kill(pid, number)
        status = term.wait(pid)
        check(killed_by(status, number), "signal %d: the console ended by %s" % (number, described(status)))
        check(term.settings() == before, "signal %d: the terminal's settings changed" % number)
        check(gone(game), "signal %d: the game is still running" % number)
        term.close()
    return case


def file_limit(limit):
    return lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))


def ended_at_once(number, what, prepare, setup=None, limit=1.5, pumping=False):
    """After `prepare(term, game)` the console, sent the signal, still ends
    by it within `limit` seconds, the game with it, the terminal restored."""
    def case():
        term, before, pid, game = with_game(setup=setup)
        prepare(term, game)
        started = time.monotonic()
        os.kill(pid, number)
        status = term.wait(pid, timeout=5, pumping=pumping)
        took = time.monotonic() - started
        check(killed_by(status, number) and took < limit,
              "%s, signal %d: %s after %.2f s" % (what, number, described(status), took))
        check(term.settings() == before, "%s, signal %d: the settings changed" % (what, number))
        check(gone(game), "%s, signal %d: the game is still running" % (what, number))
        term.close()
    return case


def stalled_screen_signal(number, setup=None):
    """Nobody reads the screen: the console, its writes waiting, still ends
    at once by the signal."""
    return ended_at_once(number, "stalled screen", lambda term, game: term.type("1\n3\n" * 300, pause=0.5),
                         setup=setup)


def settled(term, before, timeout):
    """Whether the terminal's settings are `before` again within `timeout`,
    the screen unread."""
    deadline = time.monotonic() + timeout
    while term.settings() != before:
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def stalled_screen_game_killed(number):
    """Nobody reads the screen and the game is killed: the terminal is the
    player's again at once, what was not shown is dropped, and the console
    ends by the game's signal in a bounded time."""
    def case():
        term, before, pid, game = with_game()
        term.type("1\n3\n" * 300, pause=0.5)
        started = time.monotonic()
        os.kill(game, number)
        check(settled(term, before, 1.0),
              "stalled screen, the game killed by %d: the terminal is still raw after 1 s" % number)
        status = term.wait(pid, timeout=5, pumping=False)
        took = time.monotonic() - started
        check(killed_by(status, number) and took < 3.5,
              "stalled screen, the game killed by %d: %s after %.2f s" % (number, described(status), took))
        term.close()
    return case


def interrupt_is_a_signal_death():
    # A shell shows 130 either way; the wait status tells exit(130) apart.
    term, before, pid, game = with_game()
    term.type("\x03")
    status = term.wait(pid)
    check(killed_by(status, signal.SIGINT), "Ctrl+C: the console ended by %s" % described(status))
    check(term.settings() == before, "Ctrl+C: the settings changed")


def core_is_the_game_s():
    work = tempfile.mkdtemp()
    try:
        term, before, pid, game = with_game(cwd=work, core=True)
        term.type("\x1c")
        status = term.wait(pid)
        check(killed_by(status, signal.SIGQUIT) and not os.WCOREDUMP(status),
              "Ctrl+\\ with cores allowed: the console ended by %s" % described(status))
        check(gone(game), "Ctrl+\\: the game is still running")
        deadline = time.monotonic() + 3
        while not os.listdir(work) and time.monotonic() < deadline:
            time.sleep(0.05)
        cores = os.listdir(work)
        check(len(cores) == 1, "Ctrl+\\ with cores allowed: core files %s, not the game's one" % cores)
    finally:
        shutil.rmtree(work)


def blocked_signal_re_raised(number):
    """The parent blocks the signal; the game dies by it: so must the console."""
    def case():
        term, before, pid, game = with_game(setup=blocking(number))
        os.kill(game, number)
        status = term.wait(pid)
        check(killed_by(status, number), "signal %d blocked at exec, the game killed by it: "
              "the console ended by %s" % (number, described(status)))
        check(term.settings() == before, "signal %d blocked at exec: the settings changed" % number)
    return case


def plays_on(name, act, setup=None, stty=()):
    """After `act(term, pid, game)` the game plays on: an answer reaches it,
    neither process is stopped, and Ctrl+D ends both at once with status 0,
    the terminal as before."""
    def case():
        term, before, pid, game = with_game(setup=setup, stty=stty)
        act(term, before, pid, game)
        check(state(pid) != "T" and state(game) != "T",
              "%s: stopped: the console %s, the game %s" % (name, state(pid), state(game)))
        mark = len(term.screen)
        term.type("3\r")
        term.shows(AFTER_3, since=mark)
        ends_at_once(term, pid, before, lambda: term.type("\x04"), "%s, then Ctrl+D" % name)
        term.close()
    return case


def ends_at_once(term, pid, before, end, what):
    """After `end()` the console ends with 0 within a second, the terminal's
    settings as before."""
    started = time.monotonic()
    end()
    status = term.wait(pid)
    took = time.monotonic() - started
    check(described(status) == "exit 0" and took < 1.0,
          "%s: the console ends with %s after %.2f s" % (what, described(status), took))
    check(term.settings() == before, "%s: the terminal's settings changed" % what)


def sent(number, pause=0.0):
    def act(term, before, pid, game):
        os.kill(pid, number)
        time.sleep(pause)
    return act


def suspend_key_not_ours(term, before, pid, game):
    # The key goes to the game's terminal, which echoes it and stops nothing.
    mark = len(term.screen)
    term.type("\x1a", pause=0.3)
    term.shows("^Z", since=mark, timeout=1.0)


IUTF8 = getattr(termios, "IUTF8", 0o40000)  # Linux's value


def says_utf8(term, timeout=1.0):
    deadline = time.monotonic() + timeout
    while not term.settings()[0] & IUTF8 and time.monotonic() < deadline:
        time.sleep(0.02)
    return bool(term.settings()[0] & IUTF8)


def stopped_then_player_s(term, before, pid, game):
    # On a terminal that does not say iutf8 the console sets it while the
    # game plays. Stopped from outside, as a shell stopping it would, the
    # terminal gets the player's settings back: continued, the console sets
    # iutf8 again.
    check(says_utf8(term), "a terminal without iutf8: the game plays without it")
    os.kill(pid, signal.SIGSTOP)
    time.sleep(0.2)
    termios.tcsetattr(term.slave, termios.TCSANOW, before)
    os.kill(pid, signal.SIGCONT)
    check(says_utf8(term), "STOP, the player's settings, CONT: the terminal stays without iutf8")


def erased_whole(term, before, pid, game):
    # A Cyrillic letter is two bytes of UTF-8: Backspace erases both, and
    # the answer that follows is the game's alone.
    term.type("Ъ\x7f")


def stopped_game_told_to_end(number):
    """The game stopped from outside, the console told to end: the game is
    continued so that the signal ends it at once."""
    def prepare(term, game):
        os.kill(game, signal.SIGSTOP)
        time.sleep(0.2)
    return ended_at_once(number, "the game stopped", prepare, limit=1.0, pumping=True)


def signals():
    # Signals that end nothing, and the console's own signals as the shell
    # may have left them at exec: the game plays on and ends at once.
    for name, act, setup, *stty in (
            ("SIGURG sent, past the grace time", sent(signal.SIGURG, 2.3), None),
            ("SIGWINCH sent", sent(signal.SIGWINCH), None),
            ("SIGCHLD sent", sent(signal.SIGCHLD), None),
            ("SIGCONT sent", sent(signal.SIGCONT), None),
            ("STOP, the player's settings, CONT", stopped_then_player_s, None, ("-iutf8",)),
            ("Ctrl+Z with SIGTSTP blocked at exec", suspend_key_not_ours, blocking(signal.SIGTSTP)),
            ("Ctrl+Z with SIGTSTP ignored at exec", suspend_key_not_ours, ignoring(signal.SIGTSTP)),
            ("SIGCHLD ignored at exec", lambda *_: None, ignoring(signal.SIGCHLD)),
            ("SIGCHLD blocked at exec", lambda *_: None, blocking(signal.SIGCHLD))):
        run_case(name + ": the game plays on", plays_on(name, act, setup, *stty))
    for number in (signal.SIGTERM, signal.SIGHUP):
        run_case("signal %d with the game stopped ends both at once" % number,
                 stopped_game_told_to_end(int(number)))
    for number in fatal_signals():
        run_case("signal %d ends console and game, terminal restored" % number,
                 signal_ends_both(number))
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        run_case("signal %d with a stalled screen" % number, stalled_screen_signal(int(number)))
    # With one descriptor too few to open the screen again non-blocking, the
    # console writes it as it is, blocking: a signal still cuts the write.
    for number in (signal.SIGTERM, signal.SIGHUP):
        run_case("signal %d with a stalled screen, written blocking" % number,
                 stalled_screen_signal(int(number), setup=file_limit(7)))
    for number in (signal.SIGKILL, signal.SIGTERM):
        run_case("the game killed by %d with a stalled screen" % number,
                 stalled_screen_game_killed(int(number)))
    run_case("Ctrl+C: death by SIGINT", interrupt_is_a_signal_death)
    # A sanitized game's run-time turns core files off.
    if os.environ.get("TYRYMBUM_GAME_SANITIZED"):
        print("Ctrl+\\: the core is the game's: not for a sanitized game", flush=True)
    else:
        run_case("Ctrl+\\: the core is the game's", core_is_the_game_s)
    # Fault signals, which the game unblocks for itself.
    for number in (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE):
        run_case("signal %d blocked at exec, re-raised" % number, blocked_signal_re_raised(int(number)))


# ---------------------------------------------------------------------------
# Input: what was typed reaches the game as on the player's own terminal; the
# bare game on the same kind of terminal is the measure.

def bare_and_console(name, act, setup=None, stty=(), controlling=True, timeout=5.0):
    """Runs the bare game and the console, each on a terminal of its own after
    `stty`, does `act(term)` once the opening shows, and asks the same exit."""
    statuses = {}
    for program in (GAME, CONSOLE):
        term = Terminal()
        if stty:
            term.stty(*stty)
        before = term.settings()
        pid = term.start([program], setup=setup, controlling=controlling)
        term.shows(OPENING.encode("cp866") if program == GAME else OPENING)
        act(term)
        statuses[program] = described(term.wait(pid, timeout=timeout))
        if term.master >= 0 and program == CONSOLE:
            try:
                check(term.settings() == before, "%s: the settings changed" % name)
            except termios.error:
                pass
        term.close()
    check(statuses[GAME] == statuses[CONSOLE],
          "%s: the bare game ends with %s, the console with %s" % (name, statuses[GAME], statuses[CONSOLE]))


def hang_up(term):
    os.close(term.master)
    term.master = -1


def type_then_end(text):
    def act(term):
        term.type(text, pause=0.3)
        term.type("\x04")
    return act


def type_ahead():
    # Typed before the console makes the terminal raw: "2", Enter and Ctrl+D
    # are an answer and the end of input, as for the bare game.
    statuses = {}
    for program in (GAME, CONSOLE):
        term = Terminal()
        term.type("2\r\x04", pause=0.1)
        pid = term.start([program])
        statuses[program] = described(term.wait(pid))
        term.close()
    check(statuses[GAME] == statuses[CONSOLE],
          "type-ahead 2 Enter Ctrl+D: the bare game ends with %s, the console with %s"
          % (statuses[GAME], statuses[CONSOLE]))


def count_openings(screen, program):
    return screen.count(OPENING.encode("cp866") if program == GAME else OPENING.encode())


def long_paste(name, lines, setup=None, slow=False):
    """Pastes `lines`, then Ctrl+D; the screen must show every opening the bare
    game writes for it on a pipe, and the status be the bare game's."""
    def case():
        expected = subprocess.run([GAME], input=lines.encode(), capture_output=True)
        openings = expected.stdout.count(OPENING.encode("cp866"))
        term = Terminal()
        pid = term.start([CONSOLE], setup=setup)
        term.shows(OPENING)
        data = (lines + "\x04").encode()
        sent = 0
        deadline = time.monotonic() + 30
        while sent < len(data) and time.monotonic() < deadline:
            _, writable, _ = select.select([], [term.master], [], 0.01)
            if writable:
                try:
                    sent += os.write(term.master, data[sent:sent + 4096])
                except BlockingIOError:
                    pass
            if slow:
                time.sleep(0.001)
            term.pump(0, most=256 if slow else None)
        while slow and time.monotonic() < deadline:
            _, status = os.waitpid(pid, os.WNOHANG)
            if _ == pid:
                break
            time.sleep(0.001)
            term.pump(0, most=256)
        else:
            status = term.wait(pid, timeout=30)
        term.pump(0.1)
        check(count_openings(term.screen, CONSOLE) == openings,
              "%s: %d openings on the screen, the bare game writes %d"
              % (name, count_openings(term.screen, CONSOLE), openings))
        check(described(status) == "exit %d" % expected.returncode,
              "%s: the console ends with %s, the bare game with exit %d"
              % (name, described(status), expected.returncode))
        term.close()
    return case


def non_blocking(fd=0):
    return lambda: fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def closed_terminal_not_controlling():
    # The console's terminal is not its controlling one: no SIGHUP reaches
    # either process when the terminal closes; the game's next read fails
    # there, as the bare game's does.
    bare_and_console("a closed terminal that is not the controlling one", hang_up, controlling=False)


def report_to_a_file():
    with tempfile.TemporaryFile() as errors:
        term = Terminal()
        pid = term.start([CONSOLE], stderr=errors.fileno())
        term.shows(OPENING)
        mark = len(term.screen)
        term.type("abc\r")
        status = term.wait(pid)
        errors.seek(0)
        written = errors.read()
        check(described(status) == "exit 106", "abc: the console ends with %s" % described(status))
        check(b"Runtime error 106" in written, "standard error a file: the file holds %r" % written)
        check(b"Runtime error" not in term.screen[mark:], "standard error a file: the report is on the screen")
        term.close()


def output_to_a_pipe():
    reader, writer = os.pipe()
    term = Terminal()
    pid = term.start([CONSOLE], stdout=writer)
    os.close(writer)
    os.set_blocking(reader, False)
    got = b""
    deadline = time.monotonic() + 5
    while OPENING.encode("cp866") not in got and time.monotonic() < deadline:
        select.select([reader], [], [], 0.1)
        try:
            got += os.read(reader, 65536)
        except BlockingIOError:
            pass
    check(OPENING.encode("cp866") in got, "output a pipe: it gets %r, not code page 866" % got[-100:])
    term.type("\x04")
    term.wait(pid)
    os.close(reader)
    term.close()


def input_cases():
    run_case("type-ahead 2 Enter Ctrl+D before raw mode", type_ahead)
    for name, stty, text in (
            ("Ctrl+C drops the partial line", (), "пр\x033\r"),
            ("Ctrl+\\ drops the partial line", (), "пр\x1c3\r"),
            ("Ctrl+C keeps the partial line with noflsh", ("noflsh",), "пр\x033\r"),
            ("Ctrl+\\ keeps the partial line with noflsh", ("noflsh",), "пр\x1c3\r")):
        run_case(name + " (INT and QUIT ignored)",
                 lambda stty=stty, text=text, name=name: bare_and_console(
                     name, type_then_end(text), setup=ignoring(signal.SIGINT, signal.SIGQUIT),
                     stty=stty))
    nohup = ignoring(signal.SIGINT, signal.SIGQUIT, signal.SIGHUP, signal.SIGTERM)
    run_case("INT QUIT HUP TERM ignored at exec: Ctrl+C, Ctrl+\\ go by",
             lambda: bare_and_console("ignored at exec, Ctrl+C Ctrl+\\", type_then_end("\x03\x1c3\r"),
                                      setup=nohup))
    def sent_from_outside(term):
        # Past the time a game told to end is given.
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            os.kill(term.pid, number)
        time.sleep(2.3)
        term.type("\x04")
    run_case("INT QUIT HUP TERM ignored at exec: sent from outside",
             lambda: bare_and_console("ignored at exec, sent from outside", sent_from_outside, setup=nohup))
    run_case("INT QUIT HUP TERM ignored at exec: a hang-up",
             lambda: bare_and_console("ignored at exec, a hang-up", hang_up, setup=nohup))
    run_case("HUP INT QUIT TERM blocked at exec: a hang-up",
             lambda: bare_and_console("blocked at exec, a hang-up", hang_up,
                                      setup=blocking(signal.SIGHUP, signal.SIGINT, signal.SIGQUIT,
                                                     signal.SIGTERM)))
    run_case("a closed terminal that is not the controlling one", closed_terminal_not_controlling)
    run_case("no iutf8: Backspace erases a Cyrillic letter whole",
             plays_on("no iutf8, Backspace", erased_whole, stty=("-iutf8",)))
    run_case("non-blocking terminal, 300 answers pasted",
             long_paste("non-blocking terminal", "1\n3\n" * 300, setup=non_blocking(), slow=True))
    run_case("100,000 lines pasted", long_paste("100,000 lines", "1\n" * 100000))
    run_case("standard error a file: the report goes there", report_to_a_file)
    run_case("standard output a pipe: the game's own bytes", output_to_a_pipe)


# ---------------------------------------------------------------------------
# Start: arguments, a missing game, and where the console cannot convert.

def console_copy(work, game_mode=None):
    """The console in a tree of its own, with or without a game beside it."""
    os.makedirs(os.path.join(work, "launcher"))
    program = os.path.join(work, "launcher", "tyrymbum")
    shutil.copy(CONSOLE, program)
    if game_mode is not None:
        shutil.copy(GAME, os.path.join(work, "tyrymbum"))
        os.chmod(os.path.join(work, "tyrymbum"), game_mode)
    return program


def exit_of(argv, stdin=None):
    return subprocess.run(argv, stdin=stdin, capture_output=True, timeout=10)


def start_cases():
    def arguments():
        for argv, status in (([CONSOLE, "a"], 2), ([CONSOLE, "a", "b"], 2), ([CONSOLE, "a", "b", "c"], 2),
                             ([CONSOLE, "--help"], 0), ([CONSOLE, "--version"], 0)):
            got = exit_of(argv)
            check(got.returncode == status, "%s: exit %d, not %d" % (argv[1:], got.returncode, status))
        # An argument is echoed with its control characters made visible:
        # an escape sequence must not reach the player's terminal.
        for given, shown in ((b"\x1b]0;title\x07x\x9b2J", b"\\x1b]0;title\\x07x\\x9b2J"),
                             ("\u009b2J\n".encode(), b"\\xc2\\x9b2J\\x0a"),
                             (b"\xff\x7f", b"\\xff\\x7f"), ("тыц".encode(), "тыц".encode())):
            said = exit_of([CONSOLE.encode(), given]).stderr
            check(re.fullmatch(rb"tyrymbum: unknown argument '%s'[^\x00-\x1f\x7f]*\n" % re.escape(shown),
                               said) is not None,
                  "argument %r: standard error says %r" % (given, said))
        helped = exit_of([CONSOLE, "--help"]).stdout
        check(helped.startswith(b"Usage: tyrymbum\n") and b"\0" not in helped,
              "--help writes %r" % helped[-40:])

    def missing_game():
        # In a folder whose name holds an escape sequence, shown visible.
        for mode, status in ((None, 127), (0o644, 126)):
            work = tempfile.mkdtemp(suffix="\x1b[2J\x07")
            try:
                program = console_copy(work, mode)
                with tempfile.TemporaryFile() as errors:
                    term = Terminal()
                    pid = term.start([program], stderr=errors.fileno())
                    got = term.wait(pid)
                    errors.seek(0)
                    said = errors.read()
                what = "missing" if mode is None else "not executable"
                check(described(got) == "exit %d" % status,
                      "game %s: the console ends with %s, not exit %d" % (what, described(got), status))
                check(said.startswith(b"tyrymbum: cannot start ") and b"\\x1b[2J\\x07" in said and
                      re.search(rb"[\x00-\x09\x0b-\x1f]", said) is None,
                      "game %s: standard error says %r" % (what, said))
                term.close()
            finally:
                shutil.rmtree(work)

    def cannot_convert(name, limit=None, wrap=()):
        """Where the console cannot watch the game (no pipe for its signals):
        one line on standard error in both languages, and the game itself on
        the terminal, its status."""
        def case():
            with tempfile.TemporaryFile() as errors:
                term = Terminal()
                setup = None if limit is None else file_limit(limit)
                pid = term.start(list(wrap) + [CONSOLE], stderr=errors.fileno(), setup=setup)
                term.shows(OPENING.encode("cp866"))
                term.type("\x04")
                status = term.wait(pid)
                errors.seek(0)
                said = errors.read().decode(errors="replace")
                check(described(status) == "exit 0", "%s: the console ends with %s" % (name, described(status)))
                check(said.count("\n") == 1 and said.startswith("tyrymbum: ") and
                      "перекодировать нельзя" in said and "cannot convert" in said,
                      "%s: standard error says %r" % (name, said))
                term.close()
        return case

    def converts_with(setup=None, wrap=()):
        """The console converts, and says nothing."""
        with tempfile.TemporaryFile() as errors:
            term = Terminal()
            pid = term.start(list(wrap) + [CONSOLE], stderr=errors.fileno(), setup=setup)
            term.shows(OPENING)
            term.type("\x04")
            status = term.wait(pid)
            errors.seek(0)
            said = errors.read()
            check(described(status) == "exit 0" and said == b"",
                  "converting: the console ends with %s, saying %r" % (described(status), said))
            term.close()

    def named_locale_not_installed():
        for name in ("ru_RU.UTF-8", "xx_YY.utf8", "eo_XX.UTF-8@euro"):
            env = dict(ENV, LANG=name)
            term = Terminal()
            pid = term.start([CONSOLE], env=env)
            term.shows(OPENING)
            term.type("\x04")
            status = term.wait(pid)
            check(described(status) == "exit 0", "LANG=%s: the console ends with %s" % (name, described(status)))
            term.close()

    def locale_against_terminal(name, env, stty, hint, converts):
        """A locale that is not UTF-8 on a terminal that says it is (iutf8):
        one line on standard error, in Russian and English, that says how to
        start it, and the game itself; nothing said where the two agree."""
        def case():
            with tempfile.TemporaryFile() as errors:
                term = Terminal()
                if stty:
                    term.stty(*stty)
                pid = term.start([CONSOLE], env=dict(ENV, **env), stderr=errors.fileno())
                term.shows(OPENING if converts else OPENING.encode("cp866"))
                term.type("\x04")
                status = term.wait(pid)
                errors.seek(0)
                said = errors.read().decode(errors="replace")
                check(described(status) == "exit 0", "%s: the console ends with %s" % (name, described(status)))
                if hint:
                    check(said.count("\n") == 1 and said.startswith("tyrymbum: ") and "локаль" in said and
                          "locale" in said and "LC_ALL=C.UTF-8" in said,
                          "%s: standard error says %r" % (name, said))
                else:
                    check(said == "", "%s: standard error says %r" % (name, said))
                term.close()
        return case

    def game_descriptors():
        # The game holds its terminal and nothing of the console's.
        term, before, pid, game = with_game()
        held = {fd: os.readlink("/proc/%d/fd/%s" % (game, fd)) for fd in os.listdir("/proc/%d/fd" % game)}
        check(sorted(held) == ["0", "1", "2"] and len(set(held.values())) == 1 and
              held["0"].startswith("/dev/pts/"), "the game holds %s" % held)
        term.type("\x04")
        term.wait(pid)
        term.close()

    def kept_open_then_signal(name, env):
        """Started as the menu starts it: after the game the console waits for
        a key; a SIGTERM then ends it at once, the terminal as before, with
        the game's status."""
        def case():
            term = Terminal()
            before = term.settings()
            pid = term.start([CONSOLE, "--keep-open"], env=dict(ENV, **env))
            term.shows(OPENING.encode("cp866") if env else OPENING)
            term.type("\x04")
            term.shows("Press any key to close the window.")
            time.sleep(0.3)
            check(state(pid) not in (None, "Z"), "%s: the console did not wait for a key" % name)
            ends_at_once(term, pid, before, lambda: os.kill(pid, signal.SIGTERM),
                         "%s, SIGTERM while waiting" % name)
            term.close()
        return case

    run_case("arguments, --help", arguments)
    for name, env in (("--keep-open", {}), ("--keep-open, LANG=C", {"LANG": "C"})):
        run_case(name + ": SIGTERM while it waits for a key", kept_open_then_signal(name, env))
    run_case("the game holds only its terminal", game_descriptors)
    for name, env, stty, hint, converts in (
            ("LANG=C on a terminal that says UTF-8", {"LANG": "C"}, (), True, False),
            ("LC_ALL=C LANG=C.UTF-8 on a terminal that says UTF-8", {"LC_ALL": "C"}, (), True, False),
            ("LANG=C on a terminal that does not say UTF-8", {"LANG": "C"}, ("-iutf8",), False, False),
            ("LANG=C.UTF-8 on a terminal that says UTF-8", {}, (), False, True),
            # Locales named but not installed: the first variable set and
            # not empty, in the order LC_ALL, LC_CTYPE, LANG, names it.
            ("LC_ALL=ru_RU.UTF-8 LANG=C", {"LC_ALL": "ru_RU.UTF-8", "LANG": "C"}, (), False, True),
            ("LC_ALL= LC_CTYPE=ru_RU.UTF-8 LANG=C", {"LC_ALL": "", "LC_CTYPE": "ru_RU.UTF-8", "LANG": "C"},
             (), False, True),
            ("LC_CTYPE=ru_RU.UTF-8 LANG=C", {"LC_CTYPE": "ru_RU.UTF-8", "LANG": "C"}, (), False, True),
            ("LC_ALL=xx_YY LC_CTYPE=ru_RU.UTF-8", {"LC_ALL": "xx_YY", "LC_CTYPE": "ru_RU.UTF-8"}, (), True,
             False)):
        run_case(name + (": one line, the game itself" if hint else ": nothing said"),
                 locale_against_terminal(name, env, stty, hint, converts))
    run_case("no game beside it: 127; not executable: 126", missing_game)
    run_case("ulimit -n 4: runs the game itself", cannot_convert("ulimit -n 4", 4))
    # Two descriptors more are all the console needs: no pseudo-terminal.
    for limit in (5, 6):
        run_case("ulimit -n %d: converts" % limit, lambda limit=limit: converts_with(file_limit(limit)))
    if shutil.which("unshare"):
        for name, script in (("/dev/ptmx bound to /dev/null", "mount --bind /dev/null /dev/ptmx"),
                             ("no devpts at /dev/pts", "mount -t tmpfs tmpfs /dev/pts")):
            probe = subprocess.run(["unshare", "-m", "sh", "-c", script], capture_output=True)
            if probe.returncode != 0:
                print("%-60s skipped: %s" % (name, probe.stderr.decode().strip()[:60]))
                continue
            run_case("no usable /dev/ptmx (%s): converts" % name,
                     lambda script=script: converts_with(wrap=("/usr/bin/unshare", "-m", "/bin/sh", "-c",
                                                                script + ' && exec "$0"')))
    run_case("a UTF-8 locale named but not installed converts", named_locale_not_installed)


# ---------------------------------------------------------------------------
# Jobs: the console as a job of an interactive dash, which restores no
# terminal settings of its own (bash would hide a console that leaves them).

DASH = shutil.which("dash") or "/bin/dash"


BASH = shutil.which("bash") or "/bin/bash"


def job_under_dash(program, steps, settings_kept=True):
    """Runs `program` as dash's job and takes the steps: ("type", text),
    ("stopped", yes) for both processes' state, ("fg",), ("bg",), ("tstp",)
    for a SIGTSTP sent from outside, ("stty", words) before the program
    starts, ("sh", command) a command the shell runs before it, ("background",)
    to start it with &; ("bash",)
    makes the shell an interactive bash without line editing. Returns the
    exit status the shell reports."""
    term = Terminal()
    shell_argv = [DASH, "-i"]
    if ("bash",) in steps:
        shell_argv = [BASH, "--norc", "--noprofile", "--noediting", "-i"]
    # (An interactive bash keeps its history in the home folder but for this.)
    shell = term.start(shell_argv, env=dict(ENV, PS1="$ ", HISTFILE="/dev/null"))
    term.shows("$ ")
    for step in steps:
        if step[0] == "stty":
            term.type("stty %s\n" % step[1], pause=0.2)
        elif step[0] == "sh":
            term.type("%s\n" % step[1], pause=0.2)
    before = term.settings()
    if ("background",) in steps:
        # Started with &: whatever it shows before it stops is the shell's.
        term.type("'%s' &\n" % program, pause=0.5)
    else:
        term.type("'%s'\n" % program, pause=0)
        term.shows(OPENING.encode("cp866") if program == GAME else OPENING)
    pid = game_of(shell)
    game = game_of(pid) if program == CONSOLE else None
    mark = len(term.screen)
    for step in steps:
        if step[0] == "type":
            term.type(step[1], pause=0.3)
        elif step[0] == "tstp":
            os.kill(pid, signal.SIGTSTP)
            time.sleep(0.3)
        elif step[0] == "kill":
            os.kill(pid, step[1])
            time.sleep(0.3)
        elif step[0] in ("fg", "bg"):
            term.type(step[0] + "\n", pause=0.5)
        elif step[0] == "stopped":
            term.pump(0.1)
            states = [state(p) for p in (pid, game) if p is not None]
            check(all((s == "T") == step[1] for s in states),
                  "%s: %s stopped: states %s" % (name_of(steps), "" if step[1] else "not", states))
            if step[1] and settings_kept:
                check(term.settings() == before,
                      "%s: the terminal while stopped is not the player's" % name_of(steps))
    check(gone(pid, timeout=5), "%s: still running" % name_of(steps))
    term.pump(0.1)
    shown = bytes(term.screen[mark:])
    term.type('echo "exit=$?="\n', pause=0)
    found = None
    deadline = time.monotonic() + 3
    while found is None and time.monotonic() < deadline:
        term.pump(0.05)
        found = re.search(rb"exit=([0-9]+)=", bytes(term.screen[mark:]))
    tail = found.group(1) if found else b"unknown"
    check(term.settings() == before, "%s: the terminal's settings changed" % name_of(steps))
    term.type("exit\n", pause=0.1)
    try:
        term.wait(shell, timeout=3)
    except Timeout:
        pass
    term.close()
    return tail.decode(), shown


def name_of(steps):
    return " ".join(str(step[1]) if len(step) > 1 else step[0] for step in steps)


def jobs_cases():
    typed_back = ("type", "\x04")
    for name, steps, status, screen_shows in (
            ("Ctrl+Z stops both, fg goes on, the terminal's ^Z shown",
             [("type", "\x1a"), ("stopped", True), ("fg",), ("type", "3\r"), typed_back], "0", b"^Z"),
            ("Ctrl+Z drops the partial line",
             [("type", "пр"), ("type", "\x1a"), ("stopped", True), ("fg",), ("type", "ивет\x7f\x7f\x7f\x7f2\r"),
              typed_back], "0", None),
            # The partial line is the terminal's: the shell reads it, and
            # Ctrl+U there erases it.
            ("Ctrl+Z keeps the partial line with noflsh, for the shell",
             [("stty", "noflsh"), ("type", "пр"), ("type", "\x1a"), ("stopped", True), ("type", "\x15"),
              ("fg",), ("type", "2\r"), typed_back], "0", b"^Z"),
            ("Ctrl+V x, then Ctrl+Z stops both",
             [("type", "\x16x"), ("type", "\x1a"), ("stopped", True), ("fg",), typed_back], "0", None),
            ("stty -isig: Ctrl+Z stops nothing",
             [("stty", "-isig"), ("type", "\x1a"), ("stopped", False), typed_back], "0", None),
            ("stty -iexten: Ctrl+V Ctrl+Z stops both",
             [("stty", "-iexten"), ("type", "\x16\x1a"), ("stopped", True), ("fg",), ("type", "\x15"),
              typed_back], "0", None),
            ("SIGTSTP from another process stops both",
             [("tstp",), ("stopped", True), ("fg",), typed_back], "0", None)) + tuple(
                # With SIGTTOU ignored the terminal's modes could be changed
                # from the background: continued there, the console stops
                # again, the shell's terminal as it was, until fg.
                ("SIGTTOU ignored%s: Ctrl+Z, bg, the terminal stays the shell's" % under,
                 shell + [("sh", "trap '' TTOU")] +
                 [("type", "\x1a"), ("stopped", True), ("bg",), ("stopped", True), ("fg",),
                  ("type", "3\r"), typed_back], "0", b"^Z")
                for under, shell in (("", []), (" under bash", [("bash",)]))) + (
            ("SIGTTOU ignored: started with &, both stop, fg goes on",
             [("sh", "trap '' TTOU"), ("background",), ("stopped", True), ("fg",), ("type", "3\r"),
              typed_back], "0", None),) + tuple(
                ("signal %d under dash: the terminal as before" % number, [("kill", number)],
                 str(128 + number), None)
                for number in (int(signal.SIGUSR1), int(signal.SIGALRM), int(signal.SIGPWR),
                               int(signal.SIGSEGV))):
        def case(steps=steps, status=status, name=name, screen_shows=screen_shows):
            # A SIGTSTP sent from outside has no bare-game twin worth the
            # wait.
            bare = status
            if not any(step[0] == "tstp" for step in steps):
                bare, _ = job_under_dash(GAME, steps, settings_kept=False)
            got, shown = job_under_dash(CONSOLE, steps)
            check(got == status and bare == status,
                  "%s: the console ends with %s, the bare game with %s, not %s" % (name, got, bare, status))
            if screen_shows is not None:
                check(screen_shows in shown, "%s: the screen lacks %r" % (name, screen_shows))
        run_case(name, case)


# ---------------------------------------------------------------------------
# Calls: each system call the console (and the game under it) makes fails in
# turn, at each of its calls, with the errors the kernel documents for it
# (strace's fault injection): every run ends, with a documented status, a
# report on standard error for any other end than the input's, the
# terminal's settings as before, and what the game wrote before shown.

STRACE = shutil.which("strace")
# The errors each call's manual page lists that a call of the console's may
# meet; calls that document none (getpid, getpgrp, exit_group...) are not
# failed, nor brk, whose kernel call fails by returning the old break (its
# ENOMEM is the C library's).
DOCUMENTED = {
    "read": ["EAGAIN", "EBADF", "EFAULT", "EINTR", "EINVAL", "EIO", "EISDIR"],
    "write": ["EAGAIN", "EBADF", "EDQUOT", "EFAULT", "EFBIG", "EINTR", "EINVAL", "EIO", "ENOSPC", "EPERM",
              "EPIPE"],
    "openat": ["EACCES", "EINTR", "EIO", "ELOOP", "EMFILE", "ENFILE", "ENOENT", "ENOMEM", "ENXIO", "EPERM"],
    "close": ["EBADF", "EINTR", "EIO"],
    "ioctl": ["EBADF", "EFAULT", "EINTR", "EINVAL", "EIO", "ENOTTY"],
    "readlink": ["EACCES", "EFAULT", "EINVAL", "EIO", "ELOOP", "ENAMETOOLONG", "ENOENT", "ENOMEM", "ENOTDIR"],
    "readlinkat": ["EACCES", "EBADF", "EFAULT", "EINVAL", "EIO", "ELOOP", "ENAMETOOLONG", "ENOENT", "ENOMEM",
                   "ENOTDIR"],
    "newfstatat": ["EACCES", "EBADF", "EFAULT", "ELOOP", "ENAMETOOLONG", "ENOENT", "ENOMEM", "ENOTDIR",
                   "EOVERFLOW"],
    "fstat": ["EBADF", "EFAULT", "ENOMEM", "EOVERFLOW"],
    "access": ["EACCES", "EIO", "ELOOP", "ENAMETOOLONG", "ENOENT", "ENOMEM", "ENOTDIR"],
    "faccessat": ["EACCES", "EBADF", "EIO", "ELOOP", "ENAMETOOLONG", "ENOENT", "ENOMEM", "ENOTDIR"],
    "pipe2": ["EFAULT", "EINVAL", "EMFILE", "ENFILE"],
    "rt_sigaction": ["EFAULT", "EINVAL"],
    "rt_sigprocmask": ["EFAULT", "EINVAL"],
    # The C library's one futex call is a wake.
    "futex": ["EFAULT", "EINVAL"],
    "sigaltstack": ["EFAULT", "EINVAL", "ENOMEM", "EPERM"],
    "clone": ["EAGAIN", "ENOMEM"],
    "setsid": ["EPERM"],
    "dup2": ["EBADF", "EBUSY", "EINTR", "EMFILE"],
    "dup3": ["EBADF", "EBUSY", "EINTR", "EINVAL", "EMFILE"],
    "execve": ["E2BIG", "EACCES", "EIO", "ELIBBAD", "ELOOP", "EMFILE", "ENAMETOOLONG", "ENFILE", "ENOENT",
               "ENOEXEC", "ENOMEM", "ENOTDIR", "EPERM", "ETXTBSY"],
    "poll": ["EFAULT", "EINTR", "EINVAL", "ENOMEM"],
    "ppoll": ["EFAULT", "EINTR", "EINVAL", "ENOMEM"],
    "getpgid": ["EPERM", "ESRCH"],
    "clock_gettime": ["EFAULT", "EINVAL"],
    "wait4": ["ECHILD", "EINTR", "EINVAL"],
    "kill": ["EINVAL", "EPERM", "ESRCH"],
    "tgkill": ["EAGAIN", "EINVAL", "EPERM", "ESRCH"],
    "fcntl": ["EBADF", "EINVAL", "EPERM"],
    "mmap": ["EACCES", "EAGAIN", "EBADF", "EINVAL", "ENFILE", "ENODEV", "ENOMEM", "EPERM"],
    "mprotect": ["EACCES", "EINVAL", "ENOMEM"],
    "munmap": ["EINVAL"],
    "pread64": ["EBADF", "EFAULT", "EINTR", "EINVAL", "EIO", "EISDIR"],
    "prlimit64": ["EFAULT", "EINVAL", "EPERM", "ESRCH"],
    "getrandom": ["EAGAIN", "EFAULT", "EINTR", "EINVAL", "ENOSYS"],
    "set_robust_list": ["EINVAL"],
    "rseq": ["EBUSY", "EFAULT", "EINVAL", "ENOSYS", "EPERM"],
    "arch_prctl": ["EFAULT", "EINVAL", "EPERM"],
    "clock_nanosleep": ["EFAULT", "EINTR", "EINVAL"],
    # i386's names.
    "fcntl64": ["EBADF", "EINVAL", "EPERM"],
    "mmap2": ["EACCES", "EAGAIN", "EBADF", "EINVAL", "ENFILE", "ENODEV", "ENOMEM", "EPERM"],
    "statx": ["EACCES", "EBADF", "EFAULT", "EINVAL", "ELOOP", "ENAMETOOLONG", "ENOENT", "ENOMEM", "ENOTDIR"],
    "fstat64": ["EBADF", "EFAULT", "ENOMEM", "EOVERFLOW"],
    "_llseek": ["EBADF", "EFAULT", "EINVAL", "ESPIPE"],
    "clock_nanosleep_time64": ["EFAULT", "EINTR", "EINVAL"],
    "ugetrlimit": ["EFAULT", "EINVAL"],
    "set_thread_area": ["EFAULT", "EINVAL", "ESRCH"],
}
# The game's statuses and the console's own (tyrymbum(6), EXIT STATUS).
STATUSES = {0, 1, 2, 5, 6, 87, 101, 106, 126, 127, 201, 255} | set(range(150, 163)) | set(range(200, 219))


def traced_session(inject=None):
    """The console under strace -f on a terminal of its own: the opening,
    then Ctrl+D. The status, the screen, standard error, whether the settings
    were kept, and strace's record when no call is failed."""
    record = tempfile.NamedTemporaryFile(suffix=".strace", delete=False)
    record.close()
    argv = [STRACE, "-f", "-qq", "-o", record.name if inject is None else "/dev/null"]
    if inject is not None:
        argv += ["-e", "inject=%s:error=%s:when=%d" % inject]
    with tempfile.TemporaryFile() as errors:
        term = Terminal()
        before = term.settings()
        pid = term.start(argv + [CONSOLE], stderr=errors.fileno())
        # Converted, or the game's own bytes where the console cannot convert;
        # a run that ends before is not waited for.
        deadline = time.monotonic() + 3.0
        ended = None
        while OPENING.encode() not in term.screen and OPENING.encode("cp866") not in term.screen and \
                time.monotonic() < deadline and ended is None:
            term.pump(0.05)
            got, status = os.waitpid(pid, os.WNOHANG)
            ended = status if got == pid else None
        opened = OPENING.encode() in term.screen or OPENING.encode("cp866") in term.screen
        if ended is None:
            term.type("\x04")
            try:
                status = term.wait(pid, timeout=10.0)
            except Timeout:
                status = None
        else:
            status = ended
        errors.seek(0)
        said = errors.read()
        kept = term.settings() == before
        term.close()
    with open(record.name, errors="replace") as traced:
        calls = traced.read()
    os.unlink(record.name)
    return status, opened, said, kept, calls


def call_counts(record):
    """Each call's most calls by one process (the console, the game's child
    before and after its exec), and the calls the console's C library makes
    before the console's own first (the dynamic loader's, whose failures
    the loader reports itself)."""
    counts = {}
    before_main = {}
    console = None
    started = False
    calls = []
    for line in record.splitlines():
        found = re.match(r"(\d+) +([a-z0-9_]+)\(", line)
        if found:
            calls.append((found.group(1), found.group(2), line))
    # The C library's start ends with its last mprotect (the loader's, or in
    # a static program the start's own, after a readlink of its own file):
    # the console's own first call is its readlink of its file after that
    # (readlinkat where it makes the kernel's calls itself, and no C library
    # starts before it).
    last_protect = -1
    for index, (pid, call, _) in enumerate(calls):
        if pid != calls[0][0] or call in ("clone", "clone3", "fork", "vfork"):
            break
        if call == "mprotect":
            last_protect = index
    for index, (pid, call, line) in enumerate(calls):
        console = console or pid
        if pid == console and call in ("readlink", "readlinkat") and "/proc/self/exe" in line and \
                index > last_protect:
            started = True
        if pid == console and not started:
            before_main[call] = before_main.get(call, 0) + 1
        counts[(pid, call)] = counts.get((pid, call), 0) + 1
    most = {}
    for (_, call), count in counts.items():
        most[call] = max(most.get(call, 0), count)
    return most, before_main


def failed_call(call, error, when):
    name = "%s failing with %s at call %d" % (call, error, when)
    status, opened, said, kept, _ = traced_session((call, error, when))
    if not check(status is not None, "%s: no end within 10 s" % name):
        return
    reported = re.search(rb"^(tyrymbum: |Runtime error )", said, re.M) is not None
    if os.WIFEXITED(status):
        code = os.WEXITSTATUS(status)
        check(code in STATUSES, "%s: exit %d, no documented status" % (name, code))
        check(code == 0 or reported, "%s: exit %d with standard error %r" % (name, code, said[-200:]))
        # The game read its input: what it wrote before is on the screen,
        # or a line says why not.
        check(code not in (0, 5, 6, 87) and code not in range(150, 163) or opened or reported,
              "%s: exit %d, and the opening never shown" % (name, code))
    else:
        # A read that fails as a closed terminal's does ends both as one; a
        # game killed that no signal told to end is said so.
        check(killed_by(status, signal.SIGHUP) or killed_by(status, signal.SIGKILL) and b"was killed" in said,
              "%s: ended by %s, standard error %r" % (name, described(status), said[-200:]))
    check(kept or b"settings back" in said, "%s: the terminal's settings changed" % name)


def calls_cases():
    if STRACE is None:
        print("no strace: the calls are not failed", flush=True)
        return
    if os.environ.get("TYRYMBUM_GAME_SANITIZED"):
        # Their run-time makes calls of its own, and reports in its own way.
        print("sanitized programs: the calls are not failed", flush=True)
        return
    status, opened, _, kept, record = traced_session()
    if not check(status is not None and described(status) == "exit 0" and opened and kept,
                 "under strace without a fault: %s" % (status and described(status))):
        return
    counts, before_main = call_counts(record)
    print("calls made: %s" % ", ".join("%s %d" % item for item in sorted(counts.items())), flush=True)
    print("not failed (no documented error): %s" % ", ".join(sorted(set(counts) - set(DOCUMENTED))),
          flush=True)
    print("not failed, the C library's start before the console's: %s"
          % ", ".join("%s 1-%d" % item for item in sorted(before_main.items())), flush=True)
    rows = []
    for call, most in sorted(counts.items()):
        errors = DOCUMENTED.get(call, [])
        first = before_main.get(call, 0) + 1
        # At each call an error of the list in turn, and every error at the
        # first call.
        rows += [(call, errors[(when - first) % len(errors)], when) for when in range(first, most + 1)
                 if errors]
        rows += [(call, error, first) for error in errors[1:] if first <= most]
    started = time.monotonic()
    import concurrent.futures
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(lambda row: failed_call(*row), rows))
    print("%d calls failed in turn, %.1f s" % (len(rows), time.monotonic() - started), flush=True)


GROUPS = {"signals": signals, "input": input_cases, "start": start_cases, "jobs": jobs_cases,
          "calls": calls_cases}
GROUPS[GROUP]()
if failures:
    print("%d failed" % len(failures))
    sys.exit(1)
print("all passed")
