#pragma once
#include <cstddef>
#include <string>

namespace kv {

// Reads a whole regular file of at most `max_bytes` into `out`. Returns "" or what went
// wrong ("no such file" when there is none, "it is a folder", ...): it never blocks on a
// pipe, reads a device without end or takes in more than it was asked to.
std::string read_small_file(const std::string& path, std::size_t max_bytes, std::string& out);

} // namespace kv
