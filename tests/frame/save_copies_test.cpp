// Two or more copies of the game saving into one folder at the same moment: every result
// is kept, and the highest level is the highest any copy reached.
#include "frame/save_file.h"
#include "platform/digest.h"
#include "platform/ini.h"
#include "support/game_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kv;
namespace fs = std::filesystem;

struct SaveCopies : kv::testing::GameFixture {};

TEST_F(SaveCopies, ResultSavesOfTenCopiesAtOnceAreAllKept) {
    boot();
    const std::string path = game->save_path();
    constexpr int kCopies = 10, kRounds = 30;
    // Each copy saving in its frame, then each with its own save writer, as the program runs.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const bool writer = attempt >= 3;
        fs::remove(path);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> copies;
        for (int c = 0; c < kCopies; ++c) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char byte;
                if (::read(go[0], &byte, 1) != 0) ::_exit(5); // all start at the pipe's close
                file_troubles().clear();                      // what earlier tests in this process met
                std::optional<QueuedWrites> writes;
                if (writer) writes.emplace();
                // Each copy read "nivel" = 1 at its boot and passes ten levels of its own, over
                // and over: its last pass of each is the one that must stand.
                for (int round = 1; round <= kRounds; ++round) {
                    const int level = c * 10 + 1 + round % 10;
                    g->nivcookie = 1;
                    g->estrellas = 1 + round % 3;
                    rt.score = 1000.0 * c + round;
                    save_result(*game, level);
                    if (!file_troubles().empty()) ::_exit(3);
                }
                flush_queued_writes();
                ::_exit(file_troubles().empty() ? 0 : 3);
            }
            copies.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t pid : copies) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a copy failed to save: " << status << (writer ? " (with its writer)" : "");
        }
        IniFile f;
        ASSERT_TRUE(f.open(path));
        long long total = 0;
        for (int c = 0; c < kCopies; ++c)
            for (int k = 0; k < 10; ++k) {
                const int level = c * 10 + 1 + k;
                // The last round of this copy that passed `level`.
                int last = kRounds;
                while (last % 10 != k) --last;
                EXPECT_EQ(read_score(f, level), 1000.0 * c + last) << "level " << level << (writer ? " (with writers)" : "");
                EXPECT_EQ(read_stars(f, level), 1 + last % 3) << "level " << level;
                total += static_cast<long long>(1000.0 * c + last);
            }
        EXPECT_EQ(read_highest_level(f), 100);
        EXPECT_EQ(f.read_string(kSaveSection, "md5", ""), save_digest(total, game->settings.integrity_offset));
    }
}

TEST(SaveCopiesOfTheProgram, CopiesPassingLevelsIntoOneFolderKeepEveryResult) {
    const std::string dir = kv::testing::make_temp_dir();
    for (int round = 0; round < 3; ++round) {
        const std::string save = dir + "/save" + std::to_string(round);
        // A player's earlier progress, which no copy may lower or lose.
        fs::create_directories(save);
        std::ofstream(save + "/kivaro.ini") << "; my own note\n[data1]\nnivel=3\nestrellas_nivel_40=2\nscore_nivel_40=11000\n";
        std::string cmd;
        for (int level = 1; level <= 8; ++level)
            cmd += std::string(KIVARO_BINARY) + " --headless --seed 1 --level " + std::to_string(level + round) +
                   " --autoplay --frames 30000 --save-dir " + save + " >/dev/null 2>&1 & ";
        cmd += "wait";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        IniFile f;
        ASSERT_TRUE(f.open(save + "/kivaro.ini"));
        for (int level = 1; level <= 8; ++level)
            EXPECT_GE(read_stars(f, level + round), 1) << "level " << level + round << " in round " << round;
        EXPECT_EQ(read_stars(f, 40), 2);
        EXPECT_EQ(read_highest_level(f), 9 + round);
        std::ifstream in(save + "/kivaro.ini");
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, "; my own note");
    }
    fs::remove_all(dir);
}
