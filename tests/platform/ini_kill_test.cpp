// A save stopped dead at any moment (SIGKILL, a power cut) leaves a file that reads whole
// and holds every save that had finished before it.
#include "frame/save_file.h"
#include "platform/digest.h"
#include "platform/ini.h"
#include "support/game_fixture.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;

namespace {

int level_of(long long save) { return static_cast<int>(save % 100) + 1; }

} // namespace

struct SaveKill : kv::testing::GameFixture {};

TEST_F(SaveKill, EveryFinishedSaveSurvivesAKillAtAnyMoment) {
    boot();
    const std::string path = game->save_path();
    std::mt19937 gen(77);
    long long done = 0; // saves finished over all the runs
    const int kKills = 300;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const long long first = done + 1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            file_troubles().clear(); // what earlier tests in this process met
            for (long long save = first;; ++save) {
                // The result save of a passed level, as the level-passed sign makes it.
                g->estrellas = static_cast<int>(1 + save % 3);
                rt.score = static_cast<double>(save);
                save_result(*game, level_of(save));
                if (!file_troubles().empty()) ::_exit(3);
                if (::write(fds[1], &save, sizeof save) != sizeof save) ::_exit(4);
            }
        }
        ::close(fds[1]);
        // One save first, however slow the machine, then the kill at a random moment.
        long long finished = 0;
        ASSERT_EQ(::read(fds[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished));
        done = finished;
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 6000)(gen)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself: " << status;
        while (::read(fds[0], &finished, sizeof finished) == sizeof finished) done = std::max(done, finished);
        ::close(fds[0]);

        // The file reads whole; every level holds its last finished save, or the one that
        // was under way when the kill came, which may have reached the disk unreported.
        IniFile f;
        ASSERT_TRUE(done == 0 || f.open(path)) << "kill " << kill;
        ASSERT_FALSE(f.refused());
        const long long under_way = done + 1;
        long long total = 0;
        bool newest = false;
        for (int n = 1; n <= 100; ++n) {
            const double score = f.read_real("data1", "score_nivel_" + std::to_string(n), 0);
            long long expected = 0;
            for (long long s = done; s >= 1 && s > done - 100; --s)
                if (level_of(s) == n) {
                    expected = s;
                    break;
                }
            if (level_of(under_way) == n && score == static_cast<double>(under_way)) newest = true;
            else ASSERT_EQ(score, static_cast<double>(expected)) << "kill " << kill << ", level " << n;
            total += static_cast<long long>(score);
        }
        if (done > 0 || newest) {
            EXPECT_EQ(f.read_string("data1", "md5", ""), save_digest(total, game->settings.integrity_offset)) << "kill " << kill;
        }
        if (newest) done = under_way;
    }
    std::cout << "[ figures  ] " << kKills << " kills, " << done << " saves finished, none lost\n";
}
