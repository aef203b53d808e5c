// The settings fixed with the build, and the digest of the save file made with them.
#include "frame/game.h"
#include "frame/save_file.h"
#include "frame/settings.h"
#include "platform/data_error.h"
#include "platform/digest.h"
#include "support/game_fixture.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace kv;

namespace {

// The settings with another value for the integrity offset.
std::string with_offset(const std::string& settings, const std::string& offset) {
    // Swaps what stands between the equals sign and the end of the line. The tail starts at the
    // newline itself, so the next setting keeps its own line. The key must be there with a newline
    // after it: otherwise end is npos and the second substr throws.
    const std::size_t at = settings.find("integrity_offset=");
    const std::size_t end = settings.find('\n', at);
    return settings.substr(0, at) + "integrity_offset=" + offset + settings.substr(end);
}

} // namespace

TEST(Settings, TheIntegrityOffsetIsAWholeNumberThatCannotOverflow) {
    const std::string dir = kv::testing::make_temp_dir();
    std::stringstream ss;
    ss << std::ifstream(std::string(KIVARO_SOURCE_DATA_DIR) + "/settings.ini").rdbuf();
    const std::string original = ss.str();
    ASSERT_NE(original.find("integrity_offset="), std::string::npos);
    // The last value is one above 10^15; further down, -10^15 itself still loads.
    for (const char* offset : {"1e300", "-9223372036854775808", "nan", "0x10", "2.5", "", "1000000000000001"}) {
        std::ofstream(dir + "/settings.ini") << with_offset(original, offset);
        try {
            (void)Settings::load(dir + "/settings.ini");
            // Reached only when the load did not throw, which is the failure here.
            ADD_FAILURE() << offset;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("integrity_offset is a whole number"), std::string::npos) << e.what();
        }
    }
    std::ofstream(dir + "/settings.ini") << with_offset(original, "-1000000000000000");
    EXPECT_EQ(Settings::load(dir + "/settings.ini").integrity_offset, -1000000000000000);
    std::filesystem::remove_all(dir);
}

TEST(Settings, TheDigestIsThatOfTheDecimalDifferenceWhateverTheNumbers) {
    constexpr long long kMin = std::numeric_limits<long long>::min(), kMax = std::numeric_limits<long long>::max();
    EXPECT_EQ(save_digest(100, 7919), md5_hex("-7819"));
    // 0 less the minimum is 2^63, one more than a long long holds, so a plain subtraction would
    // overflow. The next two go further: -5 - (2^63 - 1) = -(2^63 + 4), and the maximum less the
    // minimum is 2^64 - 1.
    EXPECT_EQ(save_digest(0, kMin), md5_hex("9223372036854775808"));
    EXPECT_EQ(save_digest(-5, kMax), md5_hex("-9223372036854775812"));
    EXPECT_EQ(save_digest(kMax, kMin), md5_hex("18446744073709551615"));
}
