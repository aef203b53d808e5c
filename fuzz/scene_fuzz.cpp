// The scene reader on any text: it reads the scene or refuses it with its file and line,
// and never crashes, overflows or holds more than a scene may.
#include "platform/data_error.h"
#include "platform/scene_data.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        kv::parse_scene("fuzz", "fuzz.scene", text);
    } catch (const kv::DataError& e) {
        if (std::string(e.what()).rfind("fuzz.scene:", 0) != 0) std::abort();
    }
    return 0;
}
