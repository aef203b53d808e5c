// Seeded runs dump exactly what they dumped when their reference was written: every frame
// of the game stays what it is through a change that is not meant to change play (a new
// type for a shared variable, a faster lookup). A run meant to play differently writes its
// new reference with KIVARO_WRITE_REFERENCE=1 (then read the difference before committing).
// The references are named .dump, not .json, so that no formatter rewrites them.
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string& path) {
    std::stringstream ss;
    ss << std::ifstream(path, std::ios::binary).rdbuf();
    return ss.str();
}

struct DumpReference : ::testing::Test {
    std::string dir = kv::testing::make_temp_dir();
    ~DumpReference() override { fs::remove_all(dir); }
};

} // namespace

TEST_F(DumpReference, SeededRunsDumpTheirReferenceByteForByte) {
    const std::string references = std::string(KIVARO_SOURCE_DATA_DIR) + "/../tests/frame/dumps/";
    struct Case {
        const char* reference;
        const char* save; // the save file the run starts from ("": none)
        const char* args;
    } cases[] = {
        // A level of jelly, gold and baskets played by itself to its end.
        {"level90_seed1.dump", "", "--seed 1 --level 90 --autoplay --until-end --frames 40000"},
        // A save edited by hand: its values are used as they stand (music off while it is not
        // 1, the highest level read as a whole one) and dumped as they are. From the title
        // menu through help and the map to level 2, won, and on into level 3.
        {"edited_save_seed1.dump", "[data1]\neula=2.5\nnivel=2.5\nhay_musica=2\n", "--seed 1 --autoplay --frames 3000"},
    };
    const bool write = std::getenv("KIVARO_WRITE_REFERENCE") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const std::string save = dir + "/" + c.reference + ".save";
        fs::create_directories(save);
        if (*c.save) std::ofstream(save + "/kivaro.ini") << c.save;
        const std::string dump = dir + "/" + c.reference;
        const std::string cmd =
            std::string(KIVARO_BINARY) + " --headless " + c.args + " --save-dir " + save + " --dump " + dump + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        if (write) fs::copy_file(dump, references + c.reference, fs::copy_options::overwrite_existing);
        const std::string want = slurp(references + c.reference);
        ASSERT_FALSE(want.empty()) << "no reference " << references + c.reference;
        if (slurp(dump) != want) {
            const std::string kept = (fs::temp_directory_path() / c.reference).string();
            fs::copy_file(dump, kept, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << "the dump differs from its reference: diff " << references + c.reference << " " << kept
                          << " (made by " << cmd << ")";
        }
    }
}
