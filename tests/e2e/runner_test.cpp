// The web build's command-line runner and its start: how it may be started
// and what it says when it cannot play, the name it is started by, and the
// environment node is not to take.
#include "process.hpp"
#include "support/story_paths.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using started = e2e::process_result;

// Runs `arguments` (the program first, as given to execve) in `folder`
// with `environment`, `input` on standard input (through a pipe), and
// collects standard output and error.
started run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& input, const fs::path& folder = fs::current_path()) {
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (const int descriptor : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        posix_spawn_file_actions_addclose(&actions, descriptor);
    }
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    started result;
    if (failed == 0) {
        if (write(in[1], input.data(), input.size()) < 0) {
            // The program did not read its input: what it did is the result.
        }
    }
    close(in[1]);
    pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* collected[2] = {&result.out, &result.err};
    for (int open_ends = 2; open_ends > 0;) {
        if (poll(ends, 2, 20000) <= 0) {
            break;
        }
        for (int end = 0; end < 2; ++end) {
            if (ends[end].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(ends[end].fd, buffer, sizeof buffer);
            if (got > 0) {
                collected[end]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ends[end].fd = -1;
                --open_ends;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    if (failed == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    return result;
}

// The runner's folder, and a new temporary folder of the test's own.
fs::path runner_folder() {
    return fs::absolute(e2e::executable()).parent_path();
}
fs::path fresh_folder(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("tyrymbum-" + name + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

bool one_line_of_its_own(const std::string& said) {
    return said.rfind("tyrymbum: ", 0) == 0 && said.find('\n') == said.size() - 1;
}

// How the runner and its start end where they cannot or must not play: each
// with one line on standard error and a status of its own, and nothing
// played.
TEST(web_runner, refuses_what_it_cannot_play_in_one_line_with_a_status_of_its_own) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "the web build's runner";
    }
    const fs::path folder = runner_folder();
    const std::string runner = fs::absolute(e2e::executable());
    const fs::path alone = fresh_folder("alone");
    ASSERT_FALSE(alone.empty());
    fs::copy_file(runner, alone / "tyrymbum.mjs");
    // The folder's program under another name, with no runner of that name.
    fs::copy_file(folder / "tyrymbum", alone / "play");
    struct refusal {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        const char* line_begins; // its one line on standard error
    };
    const refusal cases[] = {
        // node itself has been open to a debugger since it started.
        {"started by node itself", {TYRYMBUM_NODE_PROGRAM, runner}, 2, "tyrymbum: start the "},
        {"the runner without its module",
         {alone / "tyrymbum.mjs"},
         3,
         "tyrymbum: the game's module "},
        {"its start with no runner", {folder / "runner_start"}, 2, "usage: runner_start "},
        {"the folder's program with no runner beside it",
         {alone / "play"},
         3,
         "tyrymbum: the runner beside this program "},
        {"its start where node is not there",
         {folder / "tests/runner_start_without_node", runner},
         127,
         "tyrymbum: cannot start node ("},
        {"its start where node cannot be run",
         {folder / "tests/runner_start_with_a_folder_for_node", runner},
         126,
         "tyrymbum: cannot start node ("},
    };
    for (const refusal& c : cases) {
        const started result = run(c.arguments, {"PATH=/usr/bin:/bin"}, "1\n");
        EXPECT_EQ(result.status, c.status) << c.what << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err.rfind(c.line_begins, 0), 0u) << c.what << ": " << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << c.what << ": " << result.err;
    }
    fs::remove_all(alone);
}

// --help answers with how to start the runner, and plays nothing, started
// as the folder's program or as the runner itself.
TEST(web_runner, answers_help_with_how_to_start_it) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "the web build's runner";
    }
    for (const std::string& program :
         {(runner_folder() / "tyrymbum").string(), e2e::executable()}) {
        const started result = run({program, "--help"}, {}, "1\n");
        EXPECT_EQ(result.status, 0) << program << ": " << result.err;
        EXPECT_EQ(result.err, "") << program;
        EXPECT_EQ(result.out.rfind("Usage: tyrymbum\n", 0), 0u) << result.out;
        EXPECT_NE(result.out.find("build-web/tyrymbum "), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find('\r'), std::string::npos)
            << "the game's own text: " << result.out;
    }
}

// The folder's own program (build-web/tyrymbum) plays the runner beside it
// wherever the folder is: copied into a folder whose name holds a blank,
// quotes and $(...) (nothing of the name run), moved so that its old path
// is gone (the copy's runner naming, in its first line, the start where it
// was), and started through a link of another name in another folder. Each
// plays an ending as the runner does in place.
TEST(web_runner, the_folders_program_plays_wherever_the_folder_is_copied_or_moved) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "the web build's runner";
    }
    const std::string input = story_paths::transcript_sessions().front().input;
    const started original = run({e2e::executable()}, {}, input);
    ASSERT_EQ(original.status, 0) << original.err;
    ASSERT_FALSE(original.out.empty());
    const fs::path parent = fresh_folder("folders");
    ASSERT_FALSE(parent.empty());
    const auto copy_of_the_folder = [](const fs::path& to) {
        fs::copy(runner_folder(), to, fs::copy_options::recursive);
    };

    const fs::path named = parent / "web 'copy' \"of\" $(touch made-by-the-name)";
    copy_of_the_folder(named);

    const fs::path before = parent / "before";
    const fs::path moved = parent / "moved";
    copy_of_the_folder(before);
    const fs::path runner = before / "tyrymbum.mjs";
    std::ifstream old_runner(runner, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(old_runner)),
                     std::istreambuf_iterator<char>());
    old_runner.close();
    text.replace(0, text.find('\n'), "#!" + (before / "runner_start").string());
    std::ofstream(runner, std::ios::binary | std::ios::trunc) << text;
    fs::rename(before, moved);
    ASSERT_FALSE(fs::exists(before));

    const fs::path links = parent / "links";
    fs::create_directory(links);
    fs::create_symlink(named / "tyrymbum", links / "play");

    struct place {
        const char* what;
        fs::path program;
    };
    const place cases[] = {
        {"a copy in a folder of an odd name", named / "tyrymbum"},
        {"a moved folder", moved / "tyrymbum"},
        {"a link of another name", links / "play"},
    };
    for (const place& c : cases) {
        const started result = run({c.program}, {"PATH=/usr/bin:/bin"}, input, parent);
        EXPECT_EQ(result.status, 0) << c.what << ": " << result.err;
        EXPECT_EQ(result.err, "") << c.what;
        EXPECT_EQ(result.out, original.out) << c.what;
    }
    EXPECT_FALSE(fs::exists(parent / "made-by-the-name"));
    fs::remove_all(parent);
}

// Started by the folder's program, the runner meets a closed standard input
// or output as when started itself: the game's read or write fails, with
// its status and report.
TEST(web_runner, the_folders_program_leaves_a_closed_descriptor_closed) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "the web build's runner";
    }
    struct closed_case {
        const char* what;
        e2e::process_setup setup;
        int status;
    };
    const closed_case cases[] = {
        {"standard input closed", {"", e2e::input_from::closed}, 6},
        {"standard output closed", {"1\n", e2e::input_from::pipe, e2e::output_to::closed}, 101},
    };
    for (const closed_case& c : cases) {
        const e2e::process_result itself = e2e::run_game(c.setup);
        ASSERT_EQ(itself.status, c.status) << c.what << ": " << itself.err;
        e2e::process_setup through_the_program = c.setup;
        through_the_program.program = (runner_folder() / "tyrymbum").string();
        const e2e::process_result result = e2e::run_game(through_the_program);
        EXPECT_EQ(result.status, c.status) << c.what << ": " << result.err;
        EXPECT_EQ(result.out, itself.out) << c.what;
        EXPECT_EQ(result.err, itself.err) << c.what;
    }
}

// A copy of the runner whose name looks like one of node's options, started
// by that bare name, is the runner all the same: named *.mjs, it plays as
// the runner does; named otherwise, its start refuses it, having run
// nothing. (A name that node took as an option evaluated the runner's first
// argument, preloaded a file, or ran the input as a script.)
TEST(web_runner, a_copy_named_like_an_option_is_a_path_never_an_option) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "the web build's runner";
    }
    const fs::path folder = fresh_folder("names");
    ASSERT_FALSE(folder.empty());
    // What node would run of the arguments or the input, taken as code; to
    // the game, an answer that is no number.
    const std::string code = "console.log('code ran')";
    const started original = run({e2e::executable(), code}, {}, code + "\n");
    ASSERT_EQ(original.status, 106) << original.err;
    const fs::path module = runner_folder() / "tyrymbum.wasm";
    struct name_case {
        const char* name;
        bool plays;
    };
    const name_case cases[] = {
        {"-p.mjs", true},
        {"-r.mjs", true},
        {"--inspect=127.0.0.1:0.mjs", true},
        {"--eval.mjs", true},
        {"-p", false},
        {"-r", false},
        {"--inspect=127.0.0.1:0", false},
    };
    for (const name_case& c : cases) {
        const std::string name = c.name;
        fs::copy_file(e2e::executable(), folder / name);
        if (c.plays) {
            fs::copy_file(module, folder / (name.substr(0, name.size() - 4) + ".wasm"));
        }
        // Started by the bare name, in its folder: execve gets the name as
        // given, and so does the start.
        const started result = run({name, code}, {"PATH=/usr/bin:/bin"}, code + "\n", folder);
        if (c.plays) {
            EXPECT_EQ(result.status, original.status) << name << ": " << result.err;
            EXPECT_EQ(result.err, original.err) << name;
            EXPECT_EQ(result.out, original.out) << name;
        } else {
            EXPECT_EQ(result.status, 2) << name << ": " << result.err;
            EXPECT_TRUE(one_line_of_its_own(result.err)) << name << ": " << result.err;
            EXPECT_EQ(result.out, "") << name;
        }
    }
    fs::remove_all(folder);
}

// node's own environment variables change nothing: not what it runs before
// the runner, not the permission model (reading files only, where a probe
// run first wrote a file), not what it says. The runner plays as with no
// environment at all.
TEST(web_runner, takes_none_of_nodes_environment_options) {
    if (!e2e::testing_web()) {
        GTEST_SKIP() << "the web build's runner";
    }
    const fs::path folder = fresh_folder("environment");
    ASSERT_FALSE(folder.empty());
    const fs::path written = folder / "written";
    const fs::path probe = folder / "probe.cjs";
    std::ofstream(probe) << "process.stderr.write('probe ran\\n');\n"
                         << "require('fs').writeFileSync('" << written.string() << "', '');\n";
    const std::string input = "1\n1\n";
    const started plain = run({e2e::executable()}, {}, input);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::vector<std::string> cases = {
        "NODE_OPTIONS=--require=" + probe.string(),
        "NODE_OPTIONS=--allow-fs-write=* --allow-child-process --require=" + probe.string(),
        "NODE_DEBUG=module,esm,fs",
    };
    // The runner, and the folder's program that starts it.
    for (const std::string& program :
         {e2e::executable(), (runner_folder() / "tyrymbum").string()}) {
        for (const std::string& variable : cases) {
            const started result = run({program}, {"PATH=/usr/bin:/bin", variable}, input);
            EXPECT_EQ(result.status, 0) << program << ", " << variable << ": " << result.err;
            EXPECT_EQ(result.err, "") << program << ", " << variable;
            EXPECT_EQ(result.out, plain.out) << program << ", " << variable;
            EXPECT_FALSE(fs::exists(written)) << program << ", " << variable;
            fs::remove(written);
        }
    }
    fs::remove_all(folder);
}

} // namespace
