/*
 * Exercises IniFile's cycle of open, read, write and close against real files, and its parsing and
 * text output in memory. It checks which values come back, which bytes a rewrite leaves alone, and
 * what happens when a file cannot be read or replaced. A test typically lays down raw bytes, edits
 * them through one IniFile, closes it, and only then looks at the result, either as bytes or
 * through a second IniFile. Checks that need a file size limit or a non-root user run in a forked
 * child, whose exit code carries the verdict. The list behind file_troubles() outlives a single
 * IniFile, so tests that count its entries clear it first.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees another's files. The
// folder is made and removed in the constructor and destructor, which also run around a test that
// an ASSERT ends early.
struct IniTest : ::testing::Test {
    fs::path dir;
    IniTest() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer that ends in
        // them, hence the local string. The folder it makes is open to its owner only, which
        // matters to the test that reads as another user.
        std::string tmpl = (fs::temp_directory_path() / "kivaro-ini-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    ~IniTest() override { fs::remove_all(dir); }
    std::string path(const std::string& name = "save.ini") const { return (dir / name).string(); }
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // closed before the next line of a test opens the file.
    void write(const std::string& text) const { std::ofstream(path()) << text; }
    // Gives the raw bytes, unparsed, so tests can check spacing and quotes that IniFile would
    // hide. A missing file reads as an empty string, the same as an empty one.
    std::string read() const {
        std::stringstream ss;
        ss << std::ifstream(path()).rdbuf();
        return ss.str();
    }
};

} // namespace

TEST_F(IniTest, MissingFileReadsDefaultsAndComesIntoBeingAtTheFirstWrite) {
    IniFile f;
    // False here means only that there was nothing to read: the object stays usable and close()
    // still succeeds, unlike the refused files further down.
    EXPECT_FALSE(f.open(path()));
    EXPECT_EQ(f.read_real("data1", "nivel", 1), 1);
    EXPECT_EQ(f.read_string("data1", "md5", "nah"), "nah");
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(fs::exists(path())); // nothing written, nothing made

    // The same object is opened a second time after close(), and this time one write is enough to
    // make the file, its section header included.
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
    // Negative zero is the odd case: its sign is dropped and the file holds a plain 0, as the last
    // check shows.
    f.write_real("data1", "neg", -0.0);
    f.write_string("data1", "md5", "9f86d081884c7d659a2feaa0c55ad015");
    f.close();

    IniFile g;
    ASSERT_TRUE(g.open(path()));
    EXPECT_EQ(g.read_string("other", "keep", ""), "yes");
    EXPECT_EQ(g.read_real("data1", "nivel", 0), 7);
    EXPECT_EQ(g.read_real("data1", "score_nivel_3", 0), 12300);
    // An exact comparison of doubles, so the text written for 0.1 must carry enough digits to read
    // back as the very same value.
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
    EXPECT_EQ(f.read_real("data1", "eula", 5), 5);          // empty value: the default
    EXPECT_EQ(f.read_real("data1", "score_nivel_1", 0), 0); // not a number: the default
    // This key stands after the unclosed [broken line and is still found in data1: a bad section
    // line does not end the section before it.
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
    // The value comes from the save itself; the torn .tmp beside it is not taken up as a newer
    // save.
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
    // The result is kept and checked only after the permissions are back. Without write permission
    // on the folder its entries cannot be deleted, and the fixture's destructor has to delete
    // them.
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
    // Each line break character becomes one space, so the CR LF pair gives two. Left in, the
    // breaks would split the value over three lines, and its tail would read as a section header.
    f.write_string("data1", "name", "two\nlines\r\n[data1]");
    f.close();
    IniFile g;
    g.open(path());
    EXPECT_EQ(g.read_string("data1", "name", ""), "two lines  [data1]");
}

namespace {

// Runs `body` in a child process, as an ordinary user when the tests run as root (root
// reads and writes through permissions); returns the child's exit code.
int in_child(const std::function<int()>& body, bool as_nobody) {
    // The child inherits a copy of any output still buffered; emptied before the fork, it cannot
    // come out twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Code 99 marks a failed switch. The child leaves through _exit so that it neither runs on
        // into the remaining tests nor destroys the fixture, which would delete the folder under
        // the parent.
        if (as_nobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal is moved above 100, so SIGKILL, 9, gives 109 and cannot pass for one of
    // the small codes the bodies return. Only this number comes back: a failed EXPECT inside the
    // body would be lost with the child.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The value every key reads as.
std::map<std::pair<std::string, std::string>, std::string> values(const std::string& text, const std::vector<std::string>& keys) {
    IniFile f;
    f.parse(text);
    std::map<std::pair<std::string, std::string>, std::string> out;
    // The default marks an absent key, which an empty default would confuse with a key that holds
    // an empty text.
    for (const std::string& k : keys) out[{"data1", k}] = f.read_string("data1", k, "<none>");
    return out;
}

} // namespace

// Refusal differs from absence: open() is false in both cases, but here refused() is true, reads
// give their defaults, and close() fails rather than replace what stands at the path.
TEST_F(IniTest, AFileThatCannotBeReadIsNeverWrittenOverAndSaidOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;         // makes the file at the path
        std::function<std::string(const std::string&)> state; // what must not change
    };
    auto content = [](const std::string& p) {
        std::stringstream ss;
        ss << std::ifstream(p).rdbuf();
        return ss.str();
    };
    // Opening a pipe without a writer would normally block, and the zero device never ends, so
    // these cases also show that open() comes back at all. Each state function looks at what would
    // be lost if a new file took the path's place.
    const std::vector<Case> cases = {
        {"a folder",
         [](const std::string& p) {
             fs::create_directory(p);
             std::ofstream(p + "/inside") << "x";
         },
         [](const std::string& p) { return std::to_string(fs::is_directory(p)) + std::to_string(fs::exists(p + "/inside")); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const std::string& p) { return std::to_string(fs::is_fifo(p)); }},
        {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         [](const std::string& p) { return fs::read_symlink(p).string(); }},
        {"too large",
         [](const std::string& p) {
             std::ofstream o(p);
             // The filler alone is as long as the limit, so the lines before it push the file
             // over. The good key at the top must not be read either: nivel gives its default 1
             // below, not 40.
             o << "[data1]\nnivel=40\n" << std::string(IniFile::kMaxBytes, '#') << "\n";
         },
         [](const std::string& p) { return std::to_string(fs::file_size(p)); }},
        {"a link loop", [](const std::string& p) { fs::create_symlink(p, p); },
         [](const std::string& p) { return fs::read_symlink(p).string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index comes from the element's address, which works only because c is a reference
        // into the vector. Each case thus has its own path, save-0.ini to save-4.ini.
        const std::string p = path(std::string("save-") + std::to_string(&c - cases.data()) + ".ini");
        c.make(p);
        const std::string before = c.state(p);
        file_troubles().clear();
        // The second pass meets the same fault on the same path, yet the list must still hold a
        // single entry afterwards.
        for (int twice = 0; twice < 2; ++twice) {
            IniFile f;
            EXPECT_FALSE(f.open(p));
            EXPECT_TRUE(f.refused());
            EXPECT_EQ(f.read_real("data1", "nivel", 1), 1);
            f.write_string("data1", "md5", "fresh");
            EXPECT_FALSE(f.close());
        }
        EXPECT_EQ(c.state(p), before);
        ASSERT_EQ(file_troubles().size(), 1u);
        EXPECT_NE(file_troubles()[0].find(p), std::string::npos);
        // symlink_status looks at the name itself, so a dangling link left there would be noticed
        // too.
        EXPECT_FALSE(fs::exists(fs::symlink_status(p + ".tmp")));
    }

    // No permission to read it.
    const std::string p = path("locked.ini");
    std::ofstream(p) << "[data1]\nnivel=55\n";
    fs::permissions(p, fs::perms::none);
    // The child may run as another user, who could not even enter the folder as mkdtemp made it.
    // With writing allowed as well, a missing folder permission cannot be what keeps the file
    // unchanged.
    fs::permissions(dir, fs::perms::all);
    EXPECT_EQ(in_child(
                  [&] {
                      IniFile f;
                      // Exit code 1 means the file was opened or not counted as refused, 2 that
                      // close() claimed success, 0 that all went as it should.
                      if (f.open(p) || !f.refused()) return 1;
                      f.write_real("data1", "nivel", 2);
                      return f.close() ? 2 : 0;
                  },
                  true),
              0);
    // Without this the parent, when it is not root, could not read the file back for the
    // comparison.
    fs::permissions(p, fs::perms::owner_read);
    EXPECT_EQ(content(p), "[data1]\nnivel=55\n");
}

TEST_F(IniTest, ReadingThenWritingKeepsEveryKeyAsItWas) {
    const std::string x194(194, 'x');
    struct Case {
        // The literals with an embedded NUL carry the s suffix; without it the text would be cut
        // at the first NUL.
        std::string text;
        std::vector<std::pair<std::string, std::string>> reads; // key in data1, value read
    };
    const std::vector<Case> cases = {
        // A line longer than any buffer is one line.
        {"[data1]\njunk=" + x194 + "nivel=42\n", {{"junk", x194 + "nivel=42"}, {"nivel", "<none>"}}},
        {"[data1]\nmd5=\"" + std::string(5000, 'a') + "\"\nnivel=3\n", {{"md5", std::string(5000, 'a')}, {"nivel", "3"}}},
        // A NUL byte loses its own line, not the rest of the file.
        {"[data1]\nnivel=5\nbad\0line=1\nhay_musica=0\n"s, {{"nivel", "5"}, {"hay_musica", "0"}, {"bad", "<none>"}}},
        {"[data1]\nmd5=ab\0cd\r\neula=1\n"s, {{"md5", "<none>"}, {"eula", "1"}}},
        // A run of NULs (what a crash leaves) ends a line; the text cut in front of it is lost.
        {std::string(64, '\0') + "[data1]\nnivel=7\nscore_nivel_1=500\n", {{"nivel", "7"}, {"score_nivel_1", "500"}}},
        {"[data1]\nni\0vel=5\nnivel=5\n"s, {{"nivel", "5"}, {"ni", "<none>"}}},
        {"[data1]\0\0\0\0nivel=7\nscore_nivel_1=5\0\0\0\0"s, {{"nivel", "7"}, {"score_nivel_1", "<none>"}}},
        {"[data1]\nmd5=\"\"\n", {{"md5", ""}}},
        {"[data1]\nname=\"a ;b # c\"\nother=x ; y\n", {{"name", "a ;b # c"}, {"other", "x ; y"}}},
        {"[data1]\nname=\"  two spaces  \"\nq=\"\"x\"\"\n", {{"name", "  two spaces  "}, {"q", "\"x\""}}},
        // A section line without its end is skipped; the keys after it stay where they were.
        {"[data1]\nnivel=9\n[broken\nhay_musica=0\n[ok\r[data1]\neula=1\n", {{"nivel", "9"}, {"hay_musica", "0"}, {"eula", "1"}}},
        // A key repeated: the last one holds.
        {"[data1]\nnivel=2\nnivel=7\n[other]\nnivel=1\n[data1]\nnivel=8\n", {{"nivel", "8"}}},
        {"top=1\n[data1]\nnivel=4\n", {{"nivel", "4"}}},
        // A first key that begins with the bytes of a byte order mark keeps them.
        {"\n\xEF\xBB\xBFp=1\n[data1]\nnivel=4\n", {{"nivel", "4"}}},
        {"\xEF\xBB\xBF[data1\n[data1]\nmd5=\"\"\r\tjunk\n", {{"md5", ""}}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[d\nx=1\n[data1]\nnivel=3\n", {{"nivel", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        std::vector<std::string> keys;
        for (const auto& [k, v] : c.reads) keys.push_back(k);
        IniFile f;
        f.parse(c.text);
        for (const auto& [k, v] : c.reads) EXPECT_EQ(f.read_string("data1", k, "<none>"), v) << k;
        // Written back and read again: the same values, and the same text from then on.
        const std::string once = f.text();
        IniFile g;
        g.parse(once);
        // One pass through parse() and text() must settle the text: a second pass may change
        // nothing, or a file would drift with each save.
        EXPECT_EQ(g.text(), once);
        EXPECT_EQ(values(once, keys), values(c.text, keys));
    }
    // A text written with spaces or quotes at its ends reads back as it was, after any
    // number of rewrites of the file.
    IniFile f;
    f.open(path());
    // Texts that a bare key=value line could not keep: outer spaces would be trimmed, and reading
    // takes one pair of quotes off, so a quoted text needs a second pair around it.
    const std::vector<std::string> texts = {"  lead", "trail  ", "\"quoted\"", "", " ; not a comment", "=", "a\"b"};
    for (std::size_t i = 0; i < texts.size(); ++i) f.write_string("data1", "k" + std::to_string(i), texts[i]);
    f.write_string("data1", "md5", "");
    ASSERT_TRUE(f.close());
    const std::string first = read();
    EXPECT_NE(first.find("md5=\"\"\n"), std::string::npos);
    for (int round = 0; round < 2; ++round) {
        IniFile g;
        g.open(path());
        // The value is new in each round, 0 and then 1, so the file really is rewritten: writing
        // what a key already holds would leave it untouched.
        g.write_real("data1", "nivel", round);
        ASSERT_TRUE(g.close());
    }
    IniFile h;
    h.open(path());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(h.read_string("data1", "k" + std::to_string(i), "<none>"), texts[i]);
    // An empty text is a value of its own; taken for a missing key, it would read as nah.
    EXPECT_EQ(h.read_string("data1", "md5", "nah"), "");
}

TEST_F(IniTest, TheTemporaryFileNeverFollowsALinkAndALeftoverIsCleanedUp) {
    // A link planted where the temporary file goes: its target is left alone.
    const std::string victim = path("victim");
    std::ofstream(victim) << "precious";
    // A writer that opened this name in the ordinary way would follow the link and truncate the
    // victim.
    fs::create_symlink(victim, path() + ".tmp");
    IniFile f;
    f.open(path());
    f.write_real("data1", "nivel", 6);
    ASSERT_TRUE(f.close()) << f.error();
    EXPECT_EQ(read(), "[data1]\nnivel=6\n");
    std::stringstream ss;
    ss << std::ifstream(victim).rdbuf();
    EXPECT_EQ(ss.str(), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(path() + ".tmp")));

    // A save that is a link is written through to the file it points to.
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "save.ini") << "[data1]\nnivel=2\n";
    const std::string link = path("link.ini");
    // A relative target is resolved from the link's own folder, not from the working directory of
    // the tests.
    fs::create_symlink("real/save.ini", link);
    IniFile g;
    ASSERT_TRUE(g.open(link));
    EXPECT_EQ(g.read_real("data1", "nivel", 0), 2);
    g.write_real("data1", "nivel", 3);
    ASSERT_TRUE(g.close()) << g.error();
    // Renaming a new file onto the link's own name would have turned it into an ordinary file and
    // left the real save at level 2.
    EXPECT_TRUE(fs::is_symlink(link));
    IniFile h;
    h.open((dir / "real" / "save.ini").string());
    EXPECT_EQ(h.read_real("data1", "nivel", 0), 3);
    EXPECT_FALSE(fs::exists(dir / "real" / "save.ini.tmp"));
}

TEST_F(IniTest, ARewriteKeepsEveryLineItDoesNotWriteByteForByte) {
    // The cases also fix where new lines go: a new key follows the last key of its section, ahead
    // of a trailing comment, and takes the file's own line break. A last line without a break gets
    // one before a new section starts.
    struct Case {
        const char* name;
        std::string before;
        std::function<void(IniFile&)> writes;
        std::string after;
    } cases[] = {
        {"comments and blank lines", "; my notes\n[data1]\n# more\nnivel=3\n\nhay_musica=1\n",
         [](IniFile& f) { f.write_real("data1", "nivel", 4); }, "; my notes\n[data1]\n# more\nnivel=4\n\nhay_musica=1\n"},
        {"spacing of a line not written", "[data1]\n  eula = 1  \t\nnivel=3\n",
         [](IniFile& f) { f.write_real("data1", "nivel", 4); }, "[data1]\n  eula = 1  \t\nnivel=4\n"},
        {"the spacing of a line written", "[data1]\n\tnivel = 3   \n", [](IniFile& f) { f.write_real("data1", "nivel", 4); },
         "[data1]\n\tnivel = 4\n"},
        {"two keys of one name: the one read is written", "[data1]\nnivel=2\nnivel=3\n",
         [](IniFile& f) { f.write_real("data1", "nivel", 4); }, "[data1]\nnivel=2\nnivel=4\n"},
        {"a spaced section and a quoted text", "[ data1 ]\nskin = \"banana\"\nnivel=3\n",
         [](IniFile& f) { f.write_real("data1", "nivel", 4); }, "[ data1 ]\nskin = \"banana\"\nnivel=4\n"},
        {"a new key at the end of its section", "[data1]\nnivel=3\n; tail\n[other]\nx=1\n",
         [](IniFile& f) { f.write_real("data1", "score_nivel_1", 5); },
         "[data1]\nnivel=3\nscore_nivel_1=5\n; tail\n[other]\nx=1\n"},
        {"Windows line breaks", "[data1]\r\nnivel=3\r\n", [](IniFile& f) { f.write_real("data1", "eula", 1); },
         "[data1]\r\nnivel=3\r\neula=1\r\n"},
        {"a new section after a last line without its break", "[other]\nx=1",
         [](IniFile& f) { f.write_real("data1", "nivel", 2); }, "[other]\nx=1\n[data1]\nnivel=2\n"},
        {"a byte order mark", "\xEF\xBB\xBF[data1]\nnivel=3\n", [](IniFile& f) { f.write_real("data1", "nivel", 4); },
         "\xEF\xBB\xBF[data1]\nnivel=4\n"},
    };
    for (const Case& c : cases) {
        write(c.before);
        IniFile f;
        ASSERT_TRUE(f.open(path())) << c.name;
        c.writes(f);
        ASSERT_TRUE(f.close()) << c.name;
        // Compared as raw bytes, since reading through IniFile would not show a change in spacing,
        // comments or line breaks.
        EXPECT_EQ(read(), c.after) << c.name;
    }
}

TEST_F(IniTest, WritingWhatAKeyHoldsAlreadyLeavesTheFileUntouched) {
    write("[data1]\neula=1\nmd5=\"abc\"\n");
    const auto before = fs::last_write_time(path());
    // A file replaced by rename gets another inode, while one rewritten in place keeps its inode
    // but gets a new time. Checking both rules out either kind of write.
    const auto inode = [&] {
        struct stat st {};
        ::stat(path().c_str(), &st);
        return st.st_ino;
    };
    const auto ino = inode();
    IniFile f;
    f.open(path());
    f.write_real("data1", "eula", 1);
    // The comparison is by value: abc matches the quoted text in the file.
    f.write_string("data1", "md5", "abc");
    EXPECT_FALSE(f.changed());
    ASSERT_TRUE(f.close());
    EXPECT_EQ(inode(), ino) << "not replaced";
    EXPECT_EQ(fs::last_write_time(path()), before);
    IniFile g;
    g.open(path());
    g.write_real("data1", "eula", 2);
    EXPECT_TRUE(g.changed());
    ASSERT_TRUE(g.close());
    EXPECT_EQ(read(), "[data1]\neula=2\nmd5=\"abc\"\n");
}

TEST_F(IniTest, AFolderLeftWhereTheTemporaryFileGoesIsRemovedOrSteppedAround) {
    write("[data1]\nnivel=2\n");
    // The order matters: the full folder stays behind after its pass, so the empty one has to come
    // first.
    for (bool full : {false, true}) {
        fs::create_directory(path() + ".tmp");
        if (full) std::ofstream(path() + ".tmp/inside") << "x";
        IniFile f;
        f.open(path());
        // Each pass writes a number the file does not hold yet, 3 over 2 and then 4 over 3, so
        // close() has to make a new file.
        f.write_real("data1", "nivel", full ? 4 : 3);
        ASSERT_TRUE(f.close()) << f.error();
        EXPECT_EQ(read(), full ? "[data1]\nnivel=4\n" : "[data1]\nnivel=3\n");
        EXPECT_EQ(fs::exists(path() + ".tmp"), full) << "an empty folder is removed, a full one left alone";
        EXPECT_FALSE(fs::exists(path() + ".tmp2"));
    }
    // With both names taken, the fault names the temporary file, not the save as a folder.
    fs::create_directory(path() + ".tmp2");
    std::ofstream(path() + ".tmp2/inside") << "x";
    IniFile g;
    g.open(path());
    g.write_real("data1", "nivel", 5);
    EXPECT_FALSE(g.close());
    EXPECT_NE(g.error().find("temporary file '" + path() + ".tmp'"), std::string::npos) << g.error();
}

TEST_F(IniTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    // No folder to write in.
    file_troubles().clear();
    IniFile f;
    // A missing folder looks like a missing file at this point; the fault shows only when close()
    // tries to write.
    f.open((dir / "gone" / "save.ini").string());
    f.write_real("data1", "nivel", 2);
    EXPECT_FALSE(f.close());
    EXPECT_NE(f.error().find("No such file"), std::string::npos) << f.error();
    EXPECT_EQ(file_troubles().size(), 1u);

    // A full disk, as a file size limit: the old file stands and no temporary is left.
    write("[data1]\nnivel=4\n");
    EXPECT_EQ(in_child(
                  [&] {
                      ::signal(SIGXFSZ, SIG_IGN);
                      // Eight bytes is just the length of the section line with its break, so the
                      // new text cannot fit. With SIGXFSZ ignored, the write fails with an error
                      // instead of killing the process. The limit stays with a process, which is
                      // why this runs in a child.
                      rlimit lim{8, 8};
                      ::setrlimit(RLIMIT_FSIZE, &lim);
                      IniFile g;
                      g.open(path());
                      g.write_string("data1", "md5", std::string(100, 'f'));
                      // The error text is checked here because g exists only in the child: 1 means
                      // close() claimed success, 2 that it failed with another message.
                      return g.close() ? 1 : g.error().find("File too large") == std::string::npos ? 2 : 0;
                  },
                  false),
              0);
    EXPECT_EQ(read(), "[data1]\nnivel=4\n");
    EXPECT_FALSE(fs::exists(path() + ".tmp"));

    // A file that would be too large to be read again is not written.
    IniFile big;
    big.open(path());
    // The value alone is as long as the limit; its key, quotes and section line take the file past
    // it.
    big.write_string("data1", "md5", std::string(IniFile::kMaxBytes, 'f'));
    EXPECT_FALSE(big.close());
    EXPECT_NE(big.error().find("larger than"), std::string::npos) << big.error();
    EXPECT_EQ(read(), "[data1]\nnivel=4\n");
}
