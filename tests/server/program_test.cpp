// kivaro-scores as it is started: on a port of its own choosing, answering, stopping on
// SIGTERM; and the faults of its command line and its store, each with its exit code.
#include "support/game_fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The child's process id and the read end of the pipe carrying its output. Both stay -1 when
// pipe() fails. The test reads out, closes it and reaps pid.
struct Started {
    pid_t pid = -1;
    int out = -1;
};

// Stdout and stderr go into one pipe, so a message is found whichever of the two the program
// writes to.
Started start(const std::vector<std::string>& args) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], 1);
        dup2(pipe_fds[1], 2);
        close(pipe_fds[0]);
        std::vector<char*> argv{const_cast<char*>(KIVARO_SCORES_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KIVARO_SCORES_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers inherited from the test
        // program, and 127 is none of the codes expected below.
        _exit(127);
    }
    // Without this close, read() would never report end of file, because the parent itself would
    // still hold a write end.
    close(pipe_fds[1]);
    return {pid, pipe_fds[0]};
}

std::string first_line(int fd) {
    std::string line;
    for (char c; read(fd, &c, 1) == 1 && c != '\n';) line += c;
    return line;
}

int exit_code(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ScoresProgram, ServesOnLoopbackAndStopsOnSigterm) {
    const std::string dir = kv::testing::make_temp_dir();
    const Started s = start({"--db", dir + "/scores.db", "--listen", "127.0.0.1:0", "--data-dir", KIVARO_SOURCE_DATA_DIR});
    const std::string line = first_line(s.out);
    const auto colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const int port = std::atoi(line.c_str() + colon + 1);
    ASSERT_GT(port, 0) << line;
    httplib::Client c("127.0.0.1", port);
    const auto r = c.Get("/v1/health");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(nlohmann::json::parse(r->body)["schema"], 2);
    kill(s.pid, SIGTERM);
    // exit_code() gives -1 for a child killed by a signal, so 0 means SIGTERM led to a normal
    // exit.
    EXPECT_EQ(exit_code(s.pid), 0);
    close(s.out);
    EXPECT_TRUE(std::filesystem::exists(dir + "/scores.db"));
    std::filesystem::remove_all(dir);
}

TEST(ScoresProgram, FaultsOfTheCommandLineAndTheStore) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--bogus"}, 2, "unknown option"},
        {{"--listen", "8787"}, 2, "HOST:PORT"},
        {{"--threads", "many"}, 2, "needs a number"},
        {{"--db"}, 2, "needs a value"},
        {{"--db", "/nonexistent/folder/scores.db", "--listen", "127.0.0.1:0"}, 1, "cannot open"},
    };
    for (const auto& c : cases) {
        const Started s = start(c.args);
        std::string text;
        char buf[512];
        // The output is drained before waiting: a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = read(s.out, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        close(s.out);
        EXPECT_EQ(exit_code(s.pid), c.code) << c.args[0] << ": " << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.args[0] << ": " << text;
    }
}
