// The INI reader on any bytes: it never crashes, and a file written from what it read reads
// back the same, key for key, and is written again byte for byte.
#include "platform/ini.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A few of the keys the game keeps; the rest follows from the texts being equal, since a
// text names every key and its value as written.
const char* const kKeys[] = {"eula", "nivel", "hay_musica", "md5", "score_nivel_1", "estrellas_nivel_1", "achiv1", "a", ""};

void same(const kv::IniFile& a, const kv::IniFile& b) {
    for (const char* section : {"data1", "", "a"})
        for (const char* k : kKeys) {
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
    kv::IniFile copy;
    copy.parse(text);
    if (copy.text() != once) std::abort(); // the same text reads the same every time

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
