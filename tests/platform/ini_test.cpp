#include "platform/ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kv;
namespace fs = std::filesystem;

namespace {

struct IniTest : ::testing::Test {
    fs::path dir;
    IniTest() {
        std::string tmpl = (fs::temp_directory_path() / "kivaro-ini-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    ~IniTest() override { fs::remove_all(dir); }
    std::string path(const std::string& name = "save.ini") const { return (dir / name).string(); }
    void write(const std::string& text) const { std::ofstream(path()) << text; }
    std::string read() const {
        std::stringstream ss;
        ss << std::ifstream(path()).rdbuf();
        return ss.str();
    }
};

} // namespace

TEST_F(IniTest, MissingFileReadsDefaultsAndComesIntoBeingAtTheFirstWrite) {
    IniFile f;
    EXPECT_FALSE(f.open(path()));
    EXPECT_EQ(f.read_real("data1", "nivel", 1), 1);
    EXPECT_EQ(f.read_string("data1", "md5", "nah"), "nah");
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(fs::exists(path())); // nothing written, nothing made

    f.open(path());
    f.write_string("data1", "md5", "abc");
    EXPECT_TRUE(f.close());
    EXPECT_EQ(read(), "[data1]\nmd5=\"abc\"\n");
}

TEST_F(IniTest, RoundTripKeepsNumbersTextsAndOtherSections) {
    write("[other]\nkeep=yes\n[data1]\nnivel=7\n");
    IniFile f;
    ASSERT_TRUE(f.open(path()));
    f.write_real("data1", "score_nivel_3", 12300);
    f.write_real("data1", "ratio", 0.1);
    f.write_real("data1", "neg", -0.0);
    f.write_string("data1", "md5", "9f86d081884c7d659a2feaa0c55ad015");
    f.close();

    IniFile g;
    ASSERT_TRUE(g.open(path()));
    EXPECT_EQ(g.read_string("other", "keep", ""), "yes");
    EXPECT_EQ(g.read_real("data1", "nivel", 0), 7);
    EXPECT_EQ(g.read_real("data1", "score_nivel_3", 0), 12300);
    EXPECT_EQ(g.read_real("data1", "ratio", 0), 0.1);
    EXPECT_EQ(g.read_string("data1", "md5", ""), "9f86d081884c7d659a2feaa0c55ad015");
    EXPECT_NE(read().find("score_nivel_3=12300\n"), std::string::npos); // whole numbers stay whole
    EXPECT_NE(read().find("neg=0\n"), std::string::npos);
}

TEST_F(IniTest, DamagedFileIsReadAroundItsBadLines) {
    // Garbage, a torn line, a section that never closes and binary noise around good keys.
    write("\x01\x02garbage without equals\n[data1]\nnivel=12\n[broken\nhay_musica=0\n"
          "eula=\nscore_nivel_1=notanumber\nstrange line\n\xff\xfe=\x80\nmd5=\"ok\"\n");
    IniFile f;
    ASSERT_TRUE(f.open(path()));
    EXPECT_EQ(f.read_real("data1", "nivel", 1), 12);
    EXPECT_EQ(f.read_real("data1", "eula", 5), 5);           // empty value: the default
    EXPECT_EQ(f.read_real("data1", "score_nivel_1", 0), 0);  // not a number: the default
    EXPECT_EQ(f.read_string("data1", "md5", "nah"), "ok");
    f.write_real("data1", "nivel", 13);
    EXPECT_TRUE(f.close());
    IniFile g;
    g.open(path());
    EXPECT_EQ(g.read_real("data1", "nivel", 1), 13);
}

TEST_F(IniTest, WritesReplaceTheFileInOneStep) {
    write("[data1]\nnivel=3\n");
    // A crash between writing the temporary file and renaming it leaves the old file whole.
    std::ofstream(path() + ".tmp") << "[data1]\nniv"; // a torn temporary from an earlier crash
    IniFile f;
    f.open(path());
    EXPECT_EQ(f.read_real("data1", "nivel", 0), 3);
    f.write_real("data1", "nivel", 4);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(read(), "[data1]\nnivel=4\n");
    EXPECT_FALSE(fs::exists(path() + ".tmp"));

    // When the new file cannot be made, the old one stands as it was.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    IniFile g;
    g.open(path());
    g.write_real("data1", "nivel", 5);
    bool wrote = g.close();
    fs::permissions(dir, fs::perms::owner_all);
    if (::geteuid() != 0) { // root writes through permissions
        EXPECT_FALSE(wrote);
        EXPECT_EQ(read(), "[data1]\nnivel=4\n");
    }
}

TEST_F(IniTest, TextsStayOnOneLine) {
    IniFile f;
    f.open(path());
    f.write_string("data1", "name", "two\nlines\r\n[data1]");
    f.close();
    IniFile g;
    g.open(path());
    EXPECT_EQ(g.read_string("data1", "name", ""), "two lines  [data1]");
}
