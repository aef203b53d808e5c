// The INI reader on any bytes: it never crashes, and a file written from what it read reads
// back the same, key for key, and is written again byte for byte.
#include "platform/ini.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The keys the game keeps, and a few more names that fuzzed files tend to hold.
const std::string& key_name(int i) {
    static const auto names = [] {
        std::vector<std::string> v = {"eula", "nivel", "hay_musica", "md5", "a", "k", ""};
        for (int n = 1; n <= 100; ++n) {
            v.push_back("score_nivel_" + std::to_string(n));
            v.push_back("estrellas_nivel_" + std::to_string(n));
            v.push_back("achiv" + std::to_string(n));
        }
        return v;
    }();
    return names[static_cast<std::size_t>(i) % names.size()];
}

void same(const kv::IniFile& a, const kv::IniFile& b) {
    for (const char* section : {"data1", "", "a"})
        for (int i = 0; i < 307; ++i) {
            const std::string& k = key_name(i);
            if (a.read_string(section, k, "\x01") != b.read_string(section, k, "\x01")) std::abort();
            const double x = a.read_real(section, k, -1), y = b.read_real(section, k, -1);
            if (!(x == y)) std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kv::IniFile first;
    first.parse(text);
    const std::string once = first.text();
    kv::IniFile second;
    second.parse(once);
    same(first, second);
    if (second.text() != once) std::abort();

    // A text the game writes reads back as it was, whatever it holds.
    const std::string value = text.substr(0, text.size() / 2);
    second.write_string("data1", "md5", value);
    second.write_real("data1", "nivel", static_cast<double>(size));
    kv::IniFile third;
    third.parse(second.text());
    std::string expected = value;
    for (char& c : expected)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    if (third.read_string("data1", "md5", "") != expected) std::abort();
    if (third.read_real("data1", "nivel", -1) != static_cast<double>(size)) std::abort();
    return 0;
}
