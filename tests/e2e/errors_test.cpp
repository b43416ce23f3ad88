// Run-time errors of the game executable: exit status, what standard output
// holds up to the failure, the report's shape, and what its addresses name.
#include "built.hpp"
#include "injection.hpp"
#include "places.hpp"
#include "process.hpp"
#include "support/report.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using e2e::input_from;
using e2e::output_to;

std::string lines_of(const std::string& bytes, int count) {
    std::size_t end = 0;
    for (int line = 0; line < count; ++line) {
        end = bytes.find("\r\n", end) + 2;
    }
    return bytes.substr(0, end);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct error_case {
    const char* what;
    e2e::process_setup setup;
    int status;
    int lines_out;         // lines of standard output before the failure; -1: none at all
    const char* detecting; // the routine the report's address names; null: no report
};

TEST(runtime_errors, end_the_process_with_their_number_and_report_where) {
    const std::string full_run = e2e::run_game({"1\n1\n1\n"}).out;
    std::vector<error_case> cases = {
        {"letters", {"abc\n"}, 106, 11, "read_choice"},
        {"a Cyrillic word", {"\xAF\xE0\xA8\xA2\xA5\xE2\n"}, 106, 11, "read_choice"},
        {"256", {"256 more words\n"}, 201, 11, "read_choice"},
        {"4294967295", {"4294967295\n"}, 201, 11, "read_choice"},
        {"4294967296", {"4294967296\n"}, 106, 11, "read_choice"},
        {"256 deep in the story", {"1\n1\n1\n256\n"}, 201, 30, "read_choice"},
        {"standard output full",
         {"1\n", input_from::pipe, output_to::full_device},
         101,
         -1,
         "write_line"},
        {"reader of standard output gone",
         {"1\n", input_from::pipe, output_to::closed_pipe},
         101,
         -1,
         "write_line"},
        {"standard error closed",
         {"abc\n", input_from::file, output_to::pipe, output_to::closed},
         106,
         11,
         nullptr},
        {"standard error full",
         {"abc\n", input_from::file, output_to::pipe, output_to::full_device},
         106,
         11,
         nullptr},
        {"reader of standard error gone",
         {"abc\n", input_from::file, output_to::pipe, output_to::closed_pipe},
         106,
         11,
         nullptr},
    };
    // Wine reads a closed descriptor 0 as ERROR_INVALID_FUNCTION (1);
    // Windows, with no standard input handle, as ERROR_INVALID_HANDLE. (node
    // would open /dev/null in place of a closed standard descriptor, reading
    // an empty input and writing to nowhere: the web runner's start opens it
    // so that reads and writes fail.)
    cases.push_back({"standard input closed",
                     {"", input_from::closed},
                     e2e::testing_windows() ? 1 : 6,
                     11,
                     "read_choice"});
    cases.push_back({"standard output closed",
                     {"1\n", input_from::pipe, output_to::closed},
                     101,
                     -1,
                     "write_line"});
    if (!e2e::testing_windows()) {
        // The signal that the limit raises is ignored: the write fails.
        cases.push_back({"standard output past the file-size limit",
                         {"1\n", input_from::pipe, output_to::past_size_limit},
                         101,
                         -1,
                         "write_line"});
        // The limit ends 3 bytes into the opening's last line, the one before
        // its prompt: the failure is that line's, not the next read's.
        e2e::process_setup inside_last_line{"2\n", input_from::pipe, output_to::past_size_limit};
        inside_last_line.size_limit = static_cast<unsigned>(full_run.find("\r\n3. ") + 2 + 3);
        cases.push_back({"standard output limited inside the line before a prompt",
                         inside_last_line, 101, -1, "write_line"});
        // A failed read, by the meaning of its cause: EBADF, EISDIR, and
        // ENOTCONN and EIO, which have no meaning of their own.
        cases.push_back({"standard input opened for writing only",
                         {"", input_from::write_only},
                         6,
                         11,
                         "read_choice"});
        cases.push_back(
            {"standard input a directory", {"", input_from::directory}, 87, 11, "read_choice"});
        cases.push_back({"standard input a socket never connected",
                         {"", input_from::socket},
                         162,
                         11,
                         "read_choice"});
        // The peer resets the connection while the game throws away the
        // rest of an answer's line: the failure is the answer's read.
        e2e::process_setup reset_in_a_line{"", input_from::socket_reset_by_peer};
        reset_in_a_line.input_pieces = {"1 " + std::string(300, 'a')};
        reset_in_a_line.piece_pause = std::chrono::milliseconds(700);
        cases.push_back({"standard input a connection reset inside an answer's line",
                         reset_in_a_line, 162, 11, "read_choice"});
        cases.push_back({"standard input a terminal that hangs up during the read",
                         {"", input_from::hung_up_terminal},
                         162,
                         11,
                         "read_choice"});
    }
    for (const error_case& c : cases) {
        const auto result = e2e::run_game(c.setup);
        EXPECT_EQ(result.status, c.status) << c.what;
        if (c.lines_out >= 0) {
            EXPECT_EQ(result.out, lines_of(full_run, c.lines_out)) << c.what;
        }
        if (c.setup.out == output_to::past_size_limit) {
            EXPECT_EQ(result.out, full_run.substr(0, c.setup.size_limit)) << c.what;
        }
        if (c.detecting == nullptr) {
            EXPECT_EQ(result.err, "") << c.what;
            continue;
        }
        const report::parsed report =
            report::parse(result.err, e2e::address_digits(c.setup.program));
        ASSERT_TRUE(report.well_formed) << c.what << ": " << report.problem << "\n" << result.err;
        EXPECT_EQ(report.number, static_cast<unsigned>(c.status)) << c.what;
        ASSERT_GE(report.frames.size(), 1u) << c.what;
        ASSERT_LE(report.frames.size(), 9u) << c.what;

        std::vector<std::string> addresses{report.address};
        addresses.insert(addresses.end(), report.frames.begin(), report.frames.end());
        const auto places = e2e::places_of(c.setup.program, addresses);
        ASSERT_EQ(places.size(), addresses.size()) << c.what;
        EXPECT_TRUE(contains(places[0].function, c.detecting))
            << c.what << ": " << places[0].function;
        // The address of an answer's error lies on its line, the range
        // check's too, which is the last call of its routine.
        if (!e2e::sanitized_build && (c.status == 106 || c.status == 201)) {
            EXPECT_EQ(e2e::address_without_line(c.setup.program, report.address), "") << c.what;
        }
        // The game's routine that called the console operation: main, or a
        // routine of the driver that the compiler placed inside it. (Where
        // the line table gives no line for the return address, as clang's
        // does for some on IBM Z, the routine is main by its name alone.)
        const e2e::code_place& caller = places[places.size() - 2];
        EXPECT_TRUE(contains(caller.source, "game/main.cpp") || caller.function == "game_main")
            << c.what << ": " << caller.function << " " << caller.source;
        EXPECT_EQ(places.back().function, "start_main") << c.what;
    }
}

// Each system call of the game fails in turn, at each of its calls, with
// each error its manual page gives: the game ends with a documented status
// and its report, or says in one line what it will not report and plays on.
TEST(runtime_errors, each_failed_system_call_ends_with_a_documented_status_and_its_report) {
    const std::string unavailable = e2e::injection_unavailable();
    if (!unavailable.empty()) {
        GTEST_SKIP() << unavailable;
    }
    e2e::check_every_injected_failure({"abc\n"}, "the game, answered abc");
}

// Every address has the width of the build's own code addresses: 8 digits on
// a 32-bit build, 16 on a 64-bit one.
TEST(runtime_errors, report_addresses_have_the_width_of_the_builds_addresses) {
    const std::string program = e2e::executable();
    if (program == e2e::built::executable) {
        EXPECT_EQ(e2e::address_digits(program), e2e::built::address_digits);
    }
    const auto result = e2e::run_game({"abc\n"});
    const report::parsed report = report::parse(result.err, e2e::address_digits(program));
    EXPECT_TRUE(report.well_formed) << report.problem << "\n" << result.err;
    const std::size_t other = e2e::address_digits(program) == 8 ? 16 : 8;
    EXPECT_FALSE(report::parse(result.err, other).well_formed);
}

// A signal that another process sends ends the game at once, with no report:
// the fault signals as well, which only a fault of the game's own turns into
// a run-time error.
TEST(runtime_errors, signals_from_another_process_end_the_game_with_no_report) {
    if (e2e::testing_windows()) {
        GTEST_SKIP() << "POSIX signals; Windows has console control events instead";
    }
    for (const int signal_number :
         {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGTRAP, SIGSYS}) {
        e2e::process_setup setup;
        setup.signal_after_output = signal_number;
        const auto result = e2e::run_game(setup);
        EXPECT_EQ(result.status, 1000 + signal_number) << signal_number;
        EXPECT_EQ(result.err, "") << signal_number;
    }
}

// The sockets of process `pid` that listen for connections: the inodes of
// its descriptors' sockets that the system's TCP tables list as listening.
std::set<std::string> listening_sockets(int pid) {
    std::set<std::string> listening;
    for (const char* table : {"/net/tcp", "/net/tcp6"}) {
        std::ifstream rows("/proc/" + std::to_string(pid) + table);
        std::string row;
        std::getline(rows, row); // the heading
        while (std::getline(rows, row)) {
            std::istringstream fields(row);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            if (state == "0A") {
                listening.insert("socket:[" + inode + "]");
            }
        }
    }
    std::set<std::string> own;
    const std::string descriptors = "/proc/" + std::to_string(pid) + "/fd";
    DIR* directory = opendir(descriptors.c_str());
    if (directory == nullptr) {
        return own;
    }
    while (const dirent* entry = readdir(directory)) {
        char target[256] = {};
        const std::string link = descriptors + "/" + entry->d_name;
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 && listening.count(target) != 0) {
            own.insert(target);
        }
    }
    closedir(directory);
    return own;
}

// node opens a debugger port to anyone on the machine on SIGUSR1; the runner
// takes the signal itself, and the game goes on as if none had come.
TEST(runtime_errors, the_runners_debugger_signal_opens_no_port) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "node's own signal; the game itself ends on it";
    }
    e2e::process_setup setup{"2\n"};
    setup.signal_after_output = SIGUSR1;
    std::set<std::string> opened;
    bool looked = false;
    setup.after_signal = [&](int pid) {
        // The debugger starts a few milliseconds after the signal: look for
        // a second.
        for (int round = 0; round < 20 && opened.empty(); ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            opened = listening_sockets(pid);
            looked = true;
        }
    };
    const auto result = e2e::run_game(setup);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(opened.empty()) << *opened.begin() << " listens";
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto unsignalled = e2e::run_game({"2\n"});
    EXPECT_EQ(result.out, unsignalled.out);
}

// Under a stack or address-space limit that leaves node too little, the
// runner says so in one line on standard error and ends with 1, where node
// would crash with no word or write its own trace: too little stack, too
// little address space for node itself, and too little for the module's
// memory, which the engine finds out only once the runner runs. At 8 KiB of
// stack no dynamically linked program starts (the runner's start is static
// and needs less). The kernel puts the start-up stack at a random offset of
// up to 8 KiB, which alone leaves no room at such a limit in a share of
// starts, killing the exec before any instruction: the cases start without
// that offset, and with an environment of about 4 KB, which takes stack
// too. That leaves a dynamically linked program too little (with 2 KB it
// still starts, with 7.5 KB nothing does). The folder's program, which
// starts the runner, says the same.
TEST(runtime_errors, the_runner_under_limits_too_low_for_node_says_so_in_one_line) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "node's own limits";
    }
    struct limit_case {
        const char* name;
        int resource;
        rlim_t kib;
        // Only the soft limit, the one that holds, set; the hard one left as
        // it is, which may be no limit.
        bool soft_only;
    };
    const limit_case cases[] = {
        {"stack 8 KiB", RLIMIT_STACK, 8, false},
        {"stack 512 KiB", RLIMIT_STACK, 512, false},
        {"stack 512 KiB, the soft limit only", RLIMIT_STACK, 512, true},
        {"address space 500,000 KiB", RLIMIT_AS, 500000, false},
        {"address space 4,000,000 KiB", RLIMIT_AS, 4000000, false},
    };
    const std::string runner = e2e::executable();
    // The runner, and the folder's program that starts it.
    const std::string programs[] = {runner, runner.substr(0, runner.size() - 4)};
    std::string filler = "TYRYMBUM_FILLER=" + std::string(4000, 'x');
    for (const std::string& program : programs) {
        for (const limit_case& c : cases) {
            int err[2];
            ASSERT_EQ(pipe(err), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const int null = open("/dev/null", O_RDWR);
                dup2(null, 0);
                dup2(null, 1);
                dup2(err[1], 2);
                close(err[0]);
                close(err[1]);
                rlimit limit{};
                getrlimit(c.resource, &limit);
                limit.rlim_cur = c.kib * 1024;
                if (!c.soft_only) {
                    limit.rlim_max = c.kib * 1024;
                }
                setrlimit(c.resource, &limit);
                personality(ADDR_NO_RANDOMIZE);
                char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
                char* const environment[] = {const_cast<char*>("PATH=/usr/bin:/bin"), filler.data(),
                                             nullptr};
                execve(program.c_str(), arguments, environment);
                _exit(127);
            }
            close(err[1]);
            std::string said;
            char buffer[4096];
            for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;) {
                said.append(buffer, static_cast<std::size_t>(got));
            }
            close(err[0]);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
                << program << ", " << c.name << ": status " << status;
            EXPECT_EQ(said.rfind("tyrymbum: ", 0), 0u) << program << ", " << c.name << ": " << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1)
                << program << ", " << c.name << ": " << said;
        }
    }
}

// What /proc says of process `pid` while it starts: whether its program is
// still the runner's start, and whether it holds `signal_number` back or
// ignores it.
struct start_state {
    bool in_the_start = false;
    bool holds_the_signal = false;
};
start_state state_of(int pid, int signal_number) {
    start_state state;
    char program[4096] = {};
    const std::string proc = "/proc/" + std::to_string(pid);
    if (readlink((proc + "/exe").c_str(), program, sizeof program - 1) > 0) {
        const std::string name = program;
        const auto ends_in = [&name](const std::string& end) {
            return name.size() >= end.size() &&
                   name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        state.in_the_start = ends_in("/runner_start") || ends_in("/tyrymbum");
    }
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) {
            const unsigned long long signals = std::stoull(line.substr(7), nullptr, 16);
            state.holds_the_signal |= (signals >> (signal_number - 1) & 1) != 0;
        }
    }
    return state;
}

// Nor at any moment of its start, before the runner could take the signal
// itself: SIGUSR1 from 0 to 300 ms after the exec opens no port and ends
// nothing, nor do SIGPIPE and SIGXFSZ, the signals of a failed write that the
// runner ignores too, started in place, as a copy named like an option, by
// that bare name, or by the folder's own program. The start holds SIGUSR1
// back and ignores the others from its first instruction on; a signal that
// comes before it, while the kernel still makes the process, ends it as it
// would end any program, and is seen as such (the start's program, not yet
// holding the signal).
TEST(runtime_errors, the_runners_debugger_signal_opens_no_port_while_it_starts) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "node's own signal; the game itself ends on it";
    }
    const std::string program = e2e::executable();
    char folder[] = "/tmp/tyrymbum-signal-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string copy = std::string(folder) + "/-p.mjs";
    std::ifstream original(program, std::ios::binary);
    std::ofstream(copy, std::ios::binary) << original.rdbuf();
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    std::ifstream module(program.substr(0, program.size() - 4) + ".wasm", std::ios::binary);
    std::ofstream(std::string(folder) + "/-p.wasm", std::ios::binary) << module.rdbuf();
    struct start {
        const char* what;
        std::string path; // as given to execve
        const char* folder;
    };
    const std::string folders_program = program.substr(0, program.size() - 4);
    const start starts[] = {{"in place", program, "."},
                            {"a copy named -p.mjs", "-p.mjs", folder},
                            {"the folder's program", folders_program, "."}};
    const int delays_us[] = {0,    100,   200,   500,   1000,   1500,   2000,  3000,
                             5000, 10000, 20000, 50000, 100000, 200000, 300000};
    for (const int signal_number : {SIGUSR1, SIGPIPE, SIGXFSZ}) {
        int excused = 0;
        for (const start& s : starts) {
            for (const int delay : delays_us) {
                int in[2], started[2];
                ASSERT_EQ(pipe(in), 0);
                ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    dup2(in[0], 0);
                    close(in[0]);
                    close(in[1]);
                    close(started[0]);
                    const int null = open("/dev/null", O_WRONLY);
                    dup2(null, 1);
                    dup2(null, 2);
                    if (chdir(s.folder) == 0) {
                        execl(s.path.c_str(), s.path.c_str(), static_cast<char*>(nullptr));
                    }
                    _exit(127);
                }
                close(in[0]);
                close(started[1]);
                char byte;
                ASSERT_EQ(read(started[0], &byte, 1), 0); // closed by the exec
                close(started[0]);
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
                const start_state state = state_of(child, signal_number);
                kill(child, signal_number);
                // The debugger starts a few milliseconds after the signal.
                std::set<std::string> opened;
                for (int round = 0; round < 8 && opened.empty() && signal_number == SIGUSR1;
                     ++round) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    opened = listening_sockets(child);
                }
                close(in[1]); // the end of input: the game ends
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                const std::string when = std::string(s.what) + ", signal " +
                                         std::to_string(signal_number) + " at " +
                                         std::to_string(delay) + " us";
                EXPECT_TRUE(opened.empty()) << when << ": " << *opened.begin() << " listens";
                const bool before_the_start = state.in_the_start && !state.holds_the_signal;
                const bool signalled = WIFSIGNALED(status) && WTERMSIG(status) == signal_number;
                if (signalled && before_the_start) {
                    ++excused;
                    continue;
                }
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << when << ": status " << status;
            }
        }
        // Most signals come once the start holds them back (a loaded machine
        // may keep the new process from its first instruction for a while).
        EXPECT_LT(excused, static_cast<int>(std::size(starts) * std::size(delays_us) / 2))
            << "signal " << signal_number;
    }
    std::remove(copy.c_str());
    std::remove((std::string(folder) + "/-p.wasm").c_str());
    rmdir(folder);
}

} // namespace
