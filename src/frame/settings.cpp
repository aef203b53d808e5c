/*
 * Reads the settings from an INI file and refuses a faulty one with a DataError that names the
 * file and, where it can, the line. Settings::load takes the values from IniFile; only when one is
 * wrong does line_of go through the file a second time to find where it stands.
 */
#include "frame/settings.h"

#include "platform/data_error.h"
#include "platform/data_reader.h"
#include "platform/ini.h"

#include <set>
#include <string_view>

namespace kv {

namespace {

// The line of `key` in `section` (the last, when it is given twice: the value read), or of
// the section itself when the key is missing, for a fault to name; 0 when neither is there.
int line_of(const std::string& path, std::string_view section, std::string_view key) {
    auto trimmed = [](std::string_view t) {
        const auto b = t.find_first_not_of(" \t\r"), e = t.find_last_not_of(" \t\r");
        return b == std::string_view::npos ? std::string_view{} : t.substr(b, e - b + 1);
    };
    int section_line = 0, key_line = 0;
    bool inside = false;
    DataReader in = DataReader::open(path, "the settings");
    for (DataLine w; in.next(w);) {
        const std::string_view t = trimmed(w.text);
        if (t.front() == '[') {
            // Each header line decides anew whether the wanted section is open; spaces inside the
            // brackets are ignored, so "[ save ]" opens "save".
            inside = t.back() == ']' && trimmed(t.substr(1, t.size() - 2)) == section;
            if (inside) section_line = w.number;
        } else if (inside && t.front() != ';' && t.front() != '#' && trimmed(t.substr(0, t.find('='))) == key) {
            // No break here: a later line with the same key replaces the earlier number.
            key_line = w.number;
        }
    }
    return key_line > 0 ? key_line : section_line;
}

} // namespace

// The strings read first may be missing and are then empty, but the offset must be valid and all
// 100 achievements present. The values gather in a local object, so a throw leaves no half-filled
// settings behind.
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
    // Read as text so that the message can quote what was written; a missing key counts as 0.
    const std::string offset = ini.read_string("save", "integrity_offset", "0");
    const auto whole = parse_whole(offset);
    if (!whole || *whole < -kMaxOffset || *whole > kMaxOffset)
        throw DataError(path, line_of(path, "save", "integrity_offset"),
                        "integrity_offset is a whole number from -" + std::to_string(kMaxOffset) + " to " +
                            std::to_string(kMaxOffset) + ", not " + excerpt(offset));
    s.integrity_offset = *whole;
    std::set<std::string> seen;
    for (int n = 1; n <= 100; ++n) {
        const std::string key = "level" + std::to_string(n);
        const std::string id = ini.read_string("achievements", key, "");
        if (id.empty())
            throw DataError(path, line_of(path, "achievements", key), "no achievement for level " + std::to_string(n));
        // insert reports false for an id already seen. If level3 and level9 share one, the fault
        // names the line of level9, as the loop runs upwards.
        if (!seen.insert(id).second)
            throw DataError(path, line_of(path, "achievements", key), "achievement " + excerpt(id) + " is given twice");
        s.achievements[static_cast<std::size_t>(n)] = id;
    }
    return s;
}

} // namespace kv
