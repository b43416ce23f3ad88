// Writes again, from the story table and the built game, what a story edit
// changes in the tests: the session that plays every ending
// (tests/sessions/every_ending.txt) and the transcripts of
// tests/e2e/transcripts/, each the game's output for its session, as
// readable UTF-8 lines. The diff then shows a reviewer what the edit does.
//   story_transcripts <game executable> <source directory>
#include "console/code_page.hpp"
#include "support/story_paths.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "story_transcripts: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

// An open file of no name, holding `bytes`, read from its start.
int file_holding(const std::string& bytes) {
    char name[] = "/tmp/tyrymbum-refresh-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        fail("mkstemp");
    }
    unlink(name);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        fail("write the session");
    }
    return fd;
}

// The game's standard output for `input` on its standard input; it must end
// normally.
std::string output_of(const std::string& game, const std::string& input) {
    const int in = file_holding(input);
    const int out = file_holding("");
    const pid_t child = fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        dup2(in, 0);
        dup2(out, 1);
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        fail("waitpid");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        errno = 0;
        fail(game + " did not end normally (status " + std::to_string(status) + ")");
    }
    std::string bytes;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = pread(out, chunk, sizeof chunk, static_cast<off_t>(bytes.size()))) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    close(in);
    close(out);
    return bytes;
}

// The game's bytes, code page 866 with CR LF line ends, as a transcript
// holds them: UTF-8 with LF line ends.
std::string transcript_text(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        const auto& character = console::code_page::utf8_of[byte];
        text.append(reinterpret_cast<const char*>(character.units), character.length);
    }
    return text;
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
        fail("write " + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: story_transcripts <game executable> <source directory>\n");
        return 2;
    }
    const std::string game = argv[1];
    const std::string source = argv[2];
    write_file(source + "/tests/sessions/every_ending.txt", story_paths::every_ending_session());

    const std::string transcripts = source + "/tests/e2e/transcripts/";
    std::set<std::string> written;
    for (const story_paths::transcript_session& session : story_paths::transcript_sessions()) {
        write_file(transcripts + session.name + ".txt",
                   transcript_text(output_of(game, session.input)));
        written.insert(session.name + ".txt");
    }
    // A transcript of no session left: an ending the story no longer has.
    if (DIR* directory = opendir(transcripts.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 &&
                written.count(name) == 0) {
                std::fprintf(stderr,
                             "story_transcripts: %s%s is no transcript of the story's; "
                             "remove it if its ending is gone\n",
                             transcripts.c_str(), name.c_str());
            }
        }
        closedir(directory);
    }
    std::printf("story_transcripts: the session and %zu transcripts written\n", written.size());
    return 0;
}
