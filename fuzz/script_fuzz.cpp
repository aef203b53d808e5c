// The script reader on any text: it reads the script or refuses it with its file and line,
// and never crashes.
#include "platform/cli.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        kv::parse_script("fuzz.txt", text);
    } catch (const kv::UsageError& e) {
        if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
    }
    return 0;
}
