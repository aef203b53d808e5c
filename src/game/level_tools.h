#pragma once
// The level designer's tools on the command line.
#include <string>

namespace kv {

// --validate-levels: checks room1 to room100 of the data folder, prints every fault and a
// summary; 0 when every level is sound, 1 otherwise.
int run_validate_levels(const std::string& data_dir);

} // namespace kv
