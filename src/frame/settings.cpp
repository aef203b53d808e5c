#include "frame/settings.h"

#include "platform/data_error.h"
#include "platform/data_reader.h"
#include "platform/ini.h"

#include <set>

namespace kv {

Settings Settings::load(const std::string& path) {
    IniFile ini;
    if (!ini.open(path)) throw DataError(path, 0, "cannot read the settings" + (ini.error().empty() ? "" : ": " + ini.error()));
    Settings s;
    s.ad_unit = ini.read_string("advertising", "interstitial", "");
    s.leaderboard = ini.read_string("game_services", "leaderboard", "");
    s.store_link = ini.read_string("share", "store_link", "");
    s.scores_url = ini.read_string("scores", "url", "");
    // A whole number small enough that a total of points less the offset never overflows.
    constexpr long long kMaxOffset = 1'000'000'000'000'000;
    const std::string offset = ini.read_string("save", "integrity_offset", "0");
    const auto whole = parse_whole(offset);
    if (!whole || *whole < -kMaxOffset || *whole > kMaxOffset)
        throw DataError(path, 0, "integrity_offset is a whole number from -" + std::to_string(kMaxOffset) + " to " +
                                     std::to_string(kMaxOffset) + ", not '" + offset + "'");
    s.integrity_offset = *whole;
    std::set<std::string> seen;
    for (int n = 1; n <= 100; ++n) {
        std::string id = ini.read_string("achievements", "level" + std::to_string(n), "");
        if (id.empty()) throw DataError(path, 0, "no achievement for level " + std::to_string(n));
        if (!seen.insert(id).second)
            throw DataError(path, 0, "achievement '" + id + "' is given twice");
        s.achievements[static_cast<std::size_t>(n)] = id;
    }
    return s;
}

} // namespace kv
