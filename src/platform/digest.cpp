/*
 * Hashes a text with MD5Data, copying out 32 digits without the closing NUL.
 */
#include "platform/digest.h"

#include <md5.h>

namespace kv {

std::string md5_hex(std::string_view text) {
    char out[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), out);
    return std::string(out, 32);
}

} // namespace kv
