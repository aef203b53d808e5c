#include "frame/settings.h"

#include "platform/data_error.h"
#include "platform/ini.h"

#include <fstream>
#include <set>

namespace kv {

Settings Settings::load(const std::string& path) {
    if (!std::ifstream(path)) throw DataError(path, 0, "cannot read the settings");
    IniFile ini;
    ini.open(path);
    Settings s;
    s.ad_unit = ini.read_string("advertising", "interstitial", "");
    s.leaderboard = ini.read_string("game_services", "leaderboard", "");
    s.store_link = ini.read_string("share", "store_link", "");
    s.integrity_offset =
        static_cast<long long>(ini.read_real("save", "integrity_offset", 0));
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
