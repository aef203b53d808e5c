// The save written by a thread of its own: the frame never waits for the disk or for another
// copy of the game, reads its own writes at once, and every queued change reaches the disk,
// in order, made on what the file holds when it is written.
#include "frame/save_file.h"
#include "platform/ini.h"
#include "platform/small_file.h"
#include "support/game_fixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Another copy of the game in the middle of a save (or stopped there by a debugger): it holds
// the save folder's lock.
class OtherCopyHolds {
public:
    explicit OtherCopyHolds(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + dir);
    }
    ~OtherCopyHolds() { release(); }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

struct SaveWriter : kv::testing::GameFixture {
    SaveWriter() {
        boot();
        file_troubles().clear(); // what earlier tests in this process met
    }
    // A key as the disk holds it, read without the folder's lock; -1 when missing.
    double on_disk(const std::string& key) const {
        std::string text;
        read_small_file(save_path(), IniFile::kMaxBytes, text);
        IniFile f;
        f.parse(text);
        return f.read_real(kSaveSection, key, -1);
    }
    std::string disk_text() const {
        std::string text;
        read_small_file(save_path(), IniFile::kMaxBytes, text);
        return text;
    }
    void pass(int level, double stars, double score) {
        g->estrellas = stars;
        rt.score = score;
        save_result(*game, level);
    }
};

TEST_F(SaveWriter, ASaveWaitingForTheFolderHoldsUpNoFrameAndIsReadAtOnce) {
    QueuedWrites writes;
    ASSERT_TRUE(writes.running());
    OtherCopyHolds other(save_dir);
    // Were the save made in the frame, this would wait 5 s for the folder and then fail.
    pass(3, 2, 5000);
    step(60);
    EXPECT_EQ(g->nivcookie, 4);
    const MapProgress p = load_map_progress(*game, 1, 35);
    EXPECT_EQ(p.nivel, 4);
    EXPECT_EQ(p.stars[3], 2);
    EXPECT_EQ(load_total_points(*game), 5000);
    EXPECT_EQ(on_disk(stars_key(3)), -1) << "the other copy still holds the folder";
    EXPECT_TRUE(file_troubles().empty());

    other.release();
    flush_queued_writes();
    EXPECT_EQ(on_disk(stars_key(3)), 2);
    EXPECT_EQ(on_disk("nivel"), 4);
    IniFile f;
    f.parse(disk_text());
    EXPECT_EQ(f.read_string(kSaveSection, "md5", ""), save_digest(5000, game->settings.integrity_offset));
    EXPECT_TRUE(file_troubles().empty());
}

TEST_F(SaveWriter, QueuedChangesAreMadeInOrderOnWhatTheFileHoldsWhenWritten) {
    QueuedWrites writes;
    OtherCopyHolds other(save_dir);
    pass(5, 1, 100);
    g->hay_musica = 0;
    save_music_setting(*game);
    pass(5, 3, 200); // the last pass of a level is the one kept
    reset_highest_level(*game);
    g->hay_musica = 1;
    save_music_setting(*game);
    pass(2, 2, 300); // "nivel" 3 after the reset

    // Meanwhile the other copy, which holds the folder, passes level 40 and reaches level 60.
    std::string text = disk_text();
    text += "estrellas_nivel_40=3\nscore_nivel_40=7000\nnivel=60\n";
    std::ofstream(save_path() + ".other") << text;
    fs::rename(save_path() + ".other", save_path());
    // This copy sees it at once, under its own changes.
    const MapProgress p = load_map_progress(*game, 1, 55);
    EXPECT_EQ(p.stars[40], 3);
    EXPECT_EQ(p.stars[5], 3);
    EXPECT_EQ(p.nivel, 3);
    EXPECT_EQ(load_total_points(*game), 7500);

    other.release();
    flush_queued_writes();
    EXPECT_TRUE(file_troubles().empty());
    EXPECT_EQ(on_disk(stars_key(5)), 3);
    EXPECT_EQ(on_disk(score_key(5)), 200);
    EXPECT_EQ(on_disk(score_key(2)), 300);
    EXPECT_EQ(on_disk("hay_musica"), 1);
    EXPECT_EQ(on_disk("nivel"), 3);
    EXPECT_EQ(on_disk(score_key(40)), 7000) << "the other copy's pass stays";
    IniFile f;
    f.parse(disk_text());
    EXPECT_EQ(f.read_string(kSaveSection, "md5", ""), save_digest(7500, game->settings.integrity_offset));
}

TEST_F(SaveWriter, AStaleCopysQueuedResultNeverLowersTheHighestLevel) {
    QueuedWrites writes;
    OtherCopyHolds other(save_dir);
    pass(1, 3, 900); // this copy read "nivel" 1 at its boot
    std::ofstream(save_path() + ".other") << "[data1]\nnivel=27\n";
    fs::rename(save_path() + ".other", save_path());
    other.release();
    flush_queued_writes();
    EXPECT_EQ(on_disk("nivel"), 27);
    EXPECT_EQ(on_disk(stars_key(1)), 3);
}

TEST_F(SaveWriter, TheWritersEndWaitsForEverySave) {
    OtherCopyHolds other(save_dir);
    std::thread later;
    {
        QueuedWrites writes;
        pass(7, 2, 4200);
        later = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.release();
        });
    } // as the program ends
    later.join();
    EXPECT_EQ(on_disk(score_key(7)), 4200);
    EXPECT_EQ(on_disk("nivel"), 8);
    EXPECT_TRUE(file_troubles().empty());
}

TEST_F(SaveWriter, AWriteThatFailsIsSaidAndTheFileStaysAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil; // done while the save waits
        const char* said;
    };
    const Case cases[] = {
        {"grown to the limit by another copy",
         [](const std::string& path) {
             std::ofstream(path + ".other") << "; " << std::string(IniFile::kMaxBytes - 40, 'x') << "\n[data1]\nnivel=2\n";
             fs::rename(path + ".other", path);
         },
         "larger than"},
        {"made a folder",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "it is a folder"},
    };
    for (const Case& c : cases) {
        fs::remove_all(save_path());
        file_troubles().clear();
        QueuedWrites writes;
        OtherCopyHolds other(save_dir);
        pass(4, 1, 1234);
        c.spoil(save_path());
        const std::string before = fs::is_regular_file(save_path()) ? disk_text() : "";
        other.release();
        flush_queued_writes();
        ASSERT_EQ(file_troubles().size(), 1u) << c.name;
        EXPECT_NE(file_troubles()[0].find(c.said), std::string::npos) << c.name << ": " << file_troubles()[0];
        EXPECT_NE(file_troubles()[0].find(save_path()), std::string::npos) << c.name;
        if (!before.empty()) EXPECT_EQ(disk_text(), before) << c.name;
        else EXPECT_TRUE(fs::is_directory(save_path())) << c.name;
    }
    fs::remove_all(save_path());
}

// The folder a process has open, from its table of files: the writer opens the save's folder
// to lock it.
bool has_open(pid_t pid, const std::string& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code lec;
        if (fs::read_symlink(e.path(), lec) == fs::path(dir)) return true;
    }
    return false;
}

TEST(SaveWriterOfTheProgram, SigtermEndsAHeadlessRunOnlyOnceItsSavesAreWritten) {
    const std::string dir = kv::testing::make_temp_dir();
    OtherCopyHolds other(dir);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(KIVARO_BINARY, KIVARO_BINARY, "--headless", "--seed", "1", "--level", "1", "--autoplay", "--frames", "10000000",
                "--save-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Boot's save (the first digest) waits for the folder; before the program starts, the
    // child still has the test's own lock open.
    const fs::path program = fs::canonical(KIVARO_BINARY);
    for (int waited = 0; waited < 30000; waited += 10) {
        std::error_code ec;
        if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == program && has_open(pid, dir)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(has_open(pid, dir)) << "the run's save never came";
    ::kill(pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    EXPECT_EQ(ended, 0) << "the run ended with its save unwritten: " << status;
    other.release();
    if (ended == 0) {
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    IniFile f;
    EXPECT_TRUE(f.open(dir + "/kivaro.ini"));
    EXPECT_TRUE(f.has(kSaveSection, "md5"));
    f.close();
    fs::remove_all(dir);
}

} // namespace
