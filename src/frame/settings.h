#pragma once
#include <array>
#include <string>

namespace kv {

// The identifiers and constants fixed with the build, read from data/settings.ini.
struct Settings {
    std::string ad_unit;
    std::string leaderboard;
    std::string store_link;
    std::string scores_url;                      // the score server; "" for none (KIVARO_SCORES_URL overrides it)
    std::array<std::string, 101> achievements{}; // entries 1..100
    long long integrity_offset = 0;

    // Reads the file; a missing key keeps the value above. Throws DataError when the file
    // cannot be read or an achievement is missing or repeated.
    static Settings load(const std::string& path);
};

} // namespace kv
