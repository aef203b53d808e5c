// Damaged and hostile save files, each met by the whole program: it starts, plays level 1
// to its end and saves its result, and afterwards the file reads whole and holds what it must, or,
// where it could not be read, is left exactly as it was.
#include "frame/save_file.h"
#include "frame/settings.h"
#include "platform/ini.h"
#include "support/game_fixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A path that cannot be opened gives an empty string, not an error: nothing is inserted into the
// stream and str() stays empty. The temporary ifstream lives until the end of the statement, so
// its buffer is still valid while it is copied.
std::string slurp(const std::string& path) {
    std::stringstream ss;
    ss << std::ifstream(path, std::ios::binary).rdbuf();
    return ss.str();
}

// What a path is, for a file that must be left as it was: its type, its link, its bytes.
std::string state(const std::string& p) {
    // symlink_status looks at the path itself, so a dangling or looping link is still seen as a
    // link. The special kinds return before slurp is reached: reading through a link to /dev/zero
    // would never end, and opening a fifo would wait for a writer.
    const auto st = fs::symlink_status(p);
    if (fs::is_symlink(st)) return "link " + fs::read_symlink(p).string();
    if (fs::is_directory(st)) return "folder";
    if (fs::is_fifo(st)) return "fifo";
    return "file " + slurp(p);
}

// GoogleTest builds a new fixture for each TEST_F, so tests never share a folder. The cases inside
// one test do, and have to clear it themselves.
struct HostileSaves : ::testing::Test {
    std::string dir = kv::testing::make_temp_dir();
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string save = dir + "/kivaro.ini";
    ~HostileSaves() override { fs::remove_all(dir); }

    // The prefix is pasted directly in front of the program's path, so one that is not empty must
    // end in a space. Each run truncates out.txt, so output() shows the latest run alone. A shell
    // that did not exit normally gives -1, which no test expects.
    int play(const std::string& prefix = "") {
        const std::string cmd = prefix + std::string(KIVARO_BINARY) + " --headless --seed 3 --level 1 --autoplay" +
                                " --frames 2500 --save-dir " + dir + " --dump " + dir + "/d.json >" + dir + "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const { return slurp(dir + "/out.txt"); }
};

} // namespace

TEST_F(HostileSaves, AReadableFileIsKeptAndWrittenWhole) {
    // A fixed seed makes the noise the same bytes on each run, so a failure can be repeated. The
    // cast keeps the low 8 bits of each draw, so NUL bytes and line ends can turn up in it.
    std::mt19937 gen(99);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(gen());
    std::string many = "[data1]\n";
    for (int i = 0; i < 60000; ++i) many += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::string text;
        // Compared as text, not as numbers: 1e999 has to come back spelled as it was.
        std::vector<std::pair<std::string, std::string>> keeps; // key of data1, value read after
    };
    // Winning level 1 raises nivel to 2 where it read lower, and leaves a higher one as written: 0
    // becomes 2, 101 stays 101. In the line longer than a buffer, nivel=42 begins after 5 + 194 =
    // 199 characters of junk's value; a reader that cut the line there would take it for a key,
    // hence the expected 2. The NUL case needs its s suffix, or the text would end at the NUL.
    const std::vector<Case> cases = {
        {"binary garbage", noise, {}},
        {"garbage around keys",
         noise.substr(0, 300) + "\n[data1]\nscore_nivel_4=900\n" + noise.substr(300, 300),
         {{"score_nivel_4", "900"}}},
        {"keys repeated", "[data1]\nscore_nivel_2=5\nscore_nivel_2=700\n", {{"score_nivel_2", "700"}}},
        {"a NUL byte", "[data1]\nscore_nivel_1=1\x00x=1\nscore_nivel_3=300\n"s, {{"score_nivel_3", "300"}}},
        {"crash padding in front",
         std::string(64, '\0') + "[data1]\nnivel=7\nscore_nivel_3=500\n",
         {{"nivel", "7"}, {"score_nivel_3", "500"}}},
        {"a line longer than a buffer",
         "[data1]\njunk=" + std::string(194, 'x') + "nivel=42\nscore_nivel_5=50\n",
         {{"score_nivel_5", "50"}, {"nivel", "2"}}},
        {"a very long line", "[data1]\nname=\"" + std::string(kv::IniFile::kMaxBytes / 2, 'y') + "\"\n", {}},
        {"CRLF ends of lines", "[data1]\r\nscore_nivel_6=60\r\n", {{"score_nivel_6", "60"}}},
        {"a byte order mark", "\xEF\xBB\xBF[data1]\nscore_nivel_7=70\n", {{"score_nivel_7", "70"}}},
        {"a torn last line", "[data1]\nscore_nivel_8=80\nmd5=\"abc", {{"score_nivel_8", "80"}}},
        {"a section never closed", "[data1\nscore_nivel_9=90\n", {}},
        {"another section only", "[other]\nkeep=1\n", {}},
        {"scores not numbers",
         "[data1]\nscore_nivel_1=abc\nscore_nivel_2=1e999\nscore_nivel_3=nan\n",
         {{"score_nivel_2", "1e999"}, {"score_nivel_3", "nan"}}},
        {"texts with spaces and quotes", "[data1]\nname=\"  a ;b  \"\n", {{"name", "  a ;b  "}}},
        {"60 000 keys", many, {{"key59999", "59999"}}},
        // Levels that no table holds: read as a level from 1 to 100, so level 1 still ends.
        {"nivel 0", "[data1]\nnivel=0\n", {{"nivel", "2"}}},
        {"nivel -5", "[data1]\nnivel=-5\n", {{"nivel", "2"}}},
        {"nivel 2.5", "[data1]\nnivel=2.5\n", {}},
        {"nivel 101", "[data1]\nnivel=101\n", {{"nivel", "101"}}},
        {"nivel 1e308", "[data1]\nnivel=1e308\n", {{"nivel", "1e308"}}},
        {"nivel not a number", "[data1]\nnivel=nan\nscore_nivel_1=inf\n", {{"nivel", "2"}}},
        {"a score out of reason", "[data1]\nscore_nivel_2=1e300\nestrellas_nivel_1=99\n", {{"score_nivel_2", "1e300"}}},
    };
    // Taken from the settings file, so that the digest expected below follows the value set there.
    const long long offset = kv::Settings::load(std::string(KIVARO_SOURCE_DATA_DIR) + "/settings.ini").integrity_offset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a run that failed before its dump would be judged by the d.json of the
        // case before.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the program starts.
        std::ofstream(save, std::ios::binary) << c.text;
        EXPECT_EQ(play(), 0) << output();
        // Level 1 was played to its end and its result saved.
        EXPECT_EQ(nlohmann::json::parse(std::ifstream(dir + "/d.json"))["scene"], "room_mapa1");
        kv::IniFile f;
        ASSERT_TRUE(f.open(save));
        EXPECT_FALSE(f.refused());
        // At least 2 and not exactly 2, since some cases start higher: nivel=7 must not be lowered
        // by a win at level 1.
        EXPECT_GE(kv::read_highest_level(f), 2);
        EXPECT_GE(kv::read_stars(f, 1), 1);
        EXPECT_GE(kv::read_score(f, 1), 10000);
        // The expected digest is worked out from the points read back from this same file, so a
        // save that changed the scores and kept an old md5 fails here. A missing md5 reads as
        // "nah".
        EXPECT_EQ(f.read_string("data1", "md5", "nah"), kv::save_digest(kv::total_points(f), offset));
        for (const auto& [k, v] : c.keeps) EXPECT_EQ(f.read_string("data1", k, "<none>"), v) << k;
        // The s suffix makes this a comparison of text; two plain char pointers would be compared
        // by address. keeps covers data1 alone, so the other section is checked here.
        if (c.name == "another section only"s) {
            EXPECT_EQ(f.read_string("other", "keep", ""), "1");
        }
        // Read and written again, it stays as it is.
        const std::string once = f.text();
        kv::IniFile g;
        g.parse(once);
        EXPECT_EQ(g.text(), once);
        EXPECT_FALSE(fs::exists(save + ".tmp"));
    }
}

TEST_F(HostileSaves, LinksAndLeftoversAroundTheFile) {
    // A temporary file left by a killed run, and a link planted where the next one goes.
    const std::string victim = dir + "/victim";
    std::ofstream(victim) << "precious";
    // Opening the temporary file by name and writing would follow this link and overwrite the
    // victim.
    fs::create_symlink(victim, save + ".tmp");
    EXPECT_EQ(play(), 0) << output();
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
    // Asks about the link itself; exists() on the bare path would answer for its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(save + ".tmp")));

    // A save that is a link, whole or dangling, is written through to its target.
    for (bool dangling : {false, true}) {
        // remove takes away the link and not its target, so the real file of the round before is
        // removed separately below.
        fs::remove(save);
        fs::create_directories(dir + "/real");
        fs::remove(dir + "/real/kivaro.ini");
        if (!dangling) std::ofstream(dir + "/real/kivaro.ini") << "[data1]\nscore_nivel_2=10\n";
        // A relative target is resolved from the folder that holds the link, not from where the
        // program is started.
        fs::create_symlink("real/kivaro.ini", save);
        EXPECT_EQ(play(), 0) << output();
        EXPECT_TRUE(fs::is_symlink(save));
        kv::IniFile f;
        ASSERT_TRUE(f.open(dir + "/real/kivaro.ini")) << dangling;
        EXPECT_NE(f.read_string("data1", "md5", "nah"), "nah");
        // The old score of 10 must survive beside the new result; with a dangling link there was
        // no score, so the default 0 comes back.
        EXPECT_EQ(f.read_real("data1", "score_nivel_2", 0), dangling ? 0 : 10);
        EXPECT_GE(f.read_real("data1", "score_nivel_1", 0), 10000);
    }
}

TEST_F(HostileSaves, AFileThatCannotBeReadIsLeftAsItWas) {
    struct Case {
        const char* name;
        // Run only after the folder has been emptied, since most of these are more than bytes in a
        // file. The oversized one is valid text, 8 + 9 = 17 bytes of keys and then kMaxBytes of
        // semicolons, so its size alone is the reason to refuse it.
        std::function<void()> make;
        std::string prefix; // how the program is run
    };
    const std::vector<Case> cases = {
        {"a folder", [&] { fs::create_directory(save); }, ""},
        {"a pipe", [&] { ::mkfifo(save.c_str(), 0644); }, ""},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", save); }, ""},
        {"a link loop", [&] { fs::create_symlink(save, save); }, ""},
        {"larger than a save can be",
         [&] { std::ofstream(save) << "[data1]\nnivel=40\n"
                                   << std::string(kv::IniFile::kMaxBytes, ';'); }, ""},
        {"no permission to read",
         [&] {
             std::ofstream(save) << "[data1]\nnivel=40\n";
             // Root reads a file whatever its mode, so under root the prefix runs the program as
             // user 65534. The folder is opened to everyone so that this user can still write
             // there, which leaves the unreadable save as the only obstacle.
             fs::permissions(save, fs::perms::none);
             fs::permissions(dir, fs::perms::all);
         },
         ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes links without following them, so /dev/zero is not touched.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        const std::string before = state(save);
        EXPECT_EQ(play(c.prefix), 3) << output();
        EXPECT_EQ(state(save), before);
        EXPECT_NE(output().find("cannot read '" + save + "'"), std::string::npos) << output();
        EXPECT_FALSE(fs::exists(fs::symlink_status(save + ".tmp")));
    }
}
