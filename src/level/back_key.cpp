// The back-key listener, which the level start creates out of sight. It has no image.
#include "level/level.h"

namespace kv {

// It does nothing yet: the back key's handler (Kind::back_key) comes with the screens it leads back to.
void register_back_key(Game&) {}

} // namespace kv
