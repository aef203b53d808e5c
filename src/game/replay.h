#pragma once
// A passed level played again without a window, as the score server checks it.
#include "frame/run_record.h"

#include <string>

namespace kv {

// Plays the run headless from a fresh save, straight into its level scene, up to the run's
// claimed frames (never beyond kMaxRunFrames). Throws DataError when the data is faulty.
ReplayOutcome replay_run(const std::string& data_dir, const RunRecord& run);

} // namespace kv
