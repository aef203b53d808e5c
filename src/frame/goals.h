#pragma once
#include "frame/shared.h"

namespace kv {

// The goals table, which boot fills and the level reads.
// Fills the goals of levels 1 to 100: points, jelly and gold.
void fill_goals(Shared& g);

} // namespace kv
