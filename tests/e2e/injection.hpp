// Every system call that a run makes, failed in turn at each of its calls
// with each error that its manual page gives (strace's injection), and what
// the program must do then: end with a documented status, its report where
// standard error stands, nothing lost of what it wrote before, no hang.
#pragma once

#include "places.hpp"
#include "process.hpp"
#include "support/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct documented_failures {
    const char* call;
    std::vector<const char*> errors;
    // Made only after the call that fails with this one (e.g. the wait after
    // a read found nothing to read): failed together with it.
    const char* after = nullptr;
};

// The calls of the platform layer that can fail (getpid and gettid cannot,
// and exit_group does not return), with their manual pages' errors.
inline const std::vector<documented_failures> documented_call_failures = {
    {"read", {"EAGAIN", "EBADF", "EFAULT", "EINTR", "EINVAL", "EIO", "EISDIR"}},
    {"write",
     {"EAGAIN", "EBADF", "EDESTADDRREQ", "EDQUOT", "EFAULT", "EFBIG", "EINTR", "EINVAL", "EIO",
      "ENOSPC", "EPERM", "EPIPE"}},
    {"rt_sigaction", {"EFAULT", "EINVAL"}},
    {"sigaltstack", {"EFAULT", "EINVAL", "ENOMEM", "EPERM"}},
    {"rt_sigprocmask", {"EFAULT", "EINVAL"}},
    {"tgkill", {"EAGAIN", "EINVAL", "EPERM", "ESRCH"}},
    {"ppoll", {"EFAULT", "EINTR", "EINVAL", "ENOMEM"}, "read:error=EAGAIN:when=1"},
    {"ppoll", {"EFAULT", "EINTR", "EINVAL", "ENOMEM"}, "write:error=EAGAIN:when=1"},
};

// The calls that set up what a failure or a fault is reported by: a failure
// of one of them is said in one line on standard error before the game
// begins. (rt_sigaction's first eight calls; its later ones restore a
// signal's default action.)
inline bool setup_call(const std::string& call, int at) {
    return (call == "rt_sigaction" && at <= 8) || call == "sigaltstack" || call == "rt_sigprocmask";
}

// The lines that say what will not be reported, taken off the front of `err`.
inline std::vector<std::string> take_unreported_lines(std::string& err) {
    std::vector<std::string> lines;
    for (const char* subject :
         {"Failed writes will not be reported: ", "Faults will not be reported: "}) {
        if (err.rfind(subject, 0) == 0) {
            const std::size_t end = err.find("\r\n");
            lines.push_back(err.substr(0, end));
            err.erase(0, end == std::string::npos ? err.size() : end + 2);
        }
    }
    return lines;
}

// A report with its addresses blotted out: where a stack overflow faults
// differs from run to run.
inline std::string without_addresses(const std::string& report) {
    std::string masked;
    for (std::size_t at = 0; at < report.size(); ++at) {
        masked += report[at];
        if (report[at] == '$') {
            while (at + 1 < report.size() &&
                   std::isxdigit(static_cast<unsigned char>(report[at + 1]))) {
                ++at;
            }
        }
    }
    return masked;
}

inline bool names(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines) {
        if (line.find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// One row: `injections` into a run of `setup`, against the run without them.
inline void check_injected_failure(const process_setup& setup, const process_result& plain,
                                   const std::vector<std::string>& injections, bool setup_failure,
                                   bool write_failure, const std::string& what) {
    const process_result result = run_with_failures(setup, injections);
    ASSERT_NE(result.status, 1000 + SIGKILL) << what << ": still running at the time limit";
    // What went out before the failure is all there, and nothing else.
    EXPECT_EQ(plain.out.compare(0, result.out.size(), result.out), 0) << what << ":\n"
                                                                      << result.out;
    std::string err = result.err;
    const std::vector<std::string> unreported = take_unreported_lines(err);
    EXPECT_EQ(!unreported.empty(), setup_failure) << what << ":\n" << result.err;
    if (result.status == plain.status) {
        // A failed write to standard error cuts its report short; else the
        // run is the same as without the failure.
        const std::string plain_report = without_addresses(plain.err);
        const std::string report = without_addresses(err);
        if (write_failure) {
            EXPECT_EQ(plain_report.compare(0, report.size(), report), 0) << what << ":\n"
                                                                         << result.err;
        } else {
            EXPECT_EQ(report, plain_report) << what << ":\n" << result.err;
            EXPECT_EQ(result.out, plain.out) << what;
        }
        return;
    }
    if (result.status > 1000) {
        // A fault whose handler could not be set up ends the program by its
        // signal: the line said so.
        const int signal_number = result.status - 1000;
        const std::string name = sigabbrev_np(signal_number) == nullptr
                                     ? std::to_string(signal_number)
                                     : "SIG" + std::string(sigabbrev_np(signal_number));
        EXPECT_TRUE(names(unreported, name) ||
                    (signal_number == SIGSEGV && names(unreported, "stack overflow")))
            << what << ": ended by " << name << "\n"
            << result.err;
        return;
    }
    if (plain.status > 1000 && result.status == 128 + plain.status - 1000) {
        // The default action could not be restored: the signal's end as the
        // shell gives it.
        return;
    }
    // A run-time error of its own, reported.
    const report::parsed report = report::parse(err, address_digits(setup.program));
    ASSERT_TRUE(report.well_formed) << what << ": " << report.problem << "\n" << result.err;
    EXPECT_EQ(static_cast<int>(report.number), result.status) << what;
    if (write_failure) {
        EXPECT_EQ(result.status, 101) << what;
    }
}

// The calls of a program with no C library; one with it makes others of its
// own (memory maps, its locks), which the table does not cover.
inline bool only_platform_calls(const std::map<std::string, int>& calls) {
    for (const auto& [call, count] : calls) {
        static const std::vector<std::string> platform_calls = {
            "execve",     "read",         "write",       "ppoll",          "ioctl",
            "exit_group", "rt_sigaction", "sigaltstack", "rt_sigprocmask", "rt_sigreturn",
            "getpid",     "gettid",       "tgkill"};
        if (std::find(platform_calls.begin(), platform_calls.end(), call) == platform_calls.end()) {
            return false;
        }
    }
    return true;
}

// The reason the table cannot run here, or "".
inline std::string injection_unavailable() {
    if (testing_windows() || testing_web() || testing_with_launcher()) {
        return "strace injects into a program that runs as it is on this machine only";
    }
    return "";
}

// Every row of the table over a run of `setup`.
inline void check_every_injected_failure(const process_setup& setup, const std::string& what) {
    const process_result plain = run_game(setup);
    const auto calls = system_calls_of(setup);
    ASSERT_NE(calls.count("execve"), 0u) << "strace ran nothing: " << what;
    if (!only_platform_calls(calls)) {
        GTEST_SKIP() << what << " has the C library, whose own calls the table does not cover";
    }
    for (const documented_failures& failing : documented_call_failures) {
        const auto made = calls.find(failing.call);
        if (failing.after != nullptr) {
            // Once, after the call before it failed as it says.
            const std::string before = std::string(failing.after).substr(0, 5);
            if (calls.count(before == "read:" ? "read" : "write") == 0) {
                continue;
            }
        }
        const int count = failing.after != nullptr ? 1 : made == calls.end() ? 0 : made->second;
        if (count == 0) {
            continue;
        }
        // Each call on its own; and the last one and every later one, as a
        // kernel that keeps refusing the call would.
        for (int at = 1; at <= count + 1; ++at) {
            const bool from_then_on = at == count + 1;
            const std::string when =
                from_then_on ? std::to_string(count) + "+" : std::to_string(at);
            for (const char* error : failing.errors) {
                // (Those that say "try again" are tried again as long as the
                // kernel says so.)
                if (from_then_on &&
                    (std::strcmp(error, "EINTR") == 0 || std::strcmp(error, "EAGAIN") == 0)) {
                    continue;
                }
                std::vector<std::string> injections;
                if (failing.after != nullptr) {
                    injections.emplace_back(failing.after);
                }
                injections.push_back(std::string(failing.call) + ":error=" + error +
                                     ":when=" + when);
                std::string row = what;
                row += ", ";
                row += failing.call;
                row += " failing with ";
                row += error;
                row += from_then_on ? " from its call " : " at its call ";
                row += when;
                if (failing.after != nullptr) {
                    row += " after ";
                    row += failing.after;
                }
                const bool writes =
                    std::strcmp(failing.call, "write") == 0 ||
                    (failing.after != nullptr && std::string(failing.after).rfind("write", 0) == 0);
                check_injected_failure(setup, plain, injections,
                                       setup_call(failing.call, from_then_on ? count : at), writes,
                                       row);
            }
        }
    }
}

} // namespace e2e
