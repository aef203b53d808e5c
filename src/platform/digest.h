#pragma once
#include <string>
#include <string_view>

namespace kv {

// MD5 of the bytes of a text, as 32 lower-case hexadecimal digits.
std::string md5_hex(std::string_view text);

} // namespace kv
