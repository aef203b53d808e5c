#pragma once
#include "platform/colour.h"
#include "platform/data_error.h"

#include <string>
#include <vector>

namespace kv {

struct DataLine;

// One entity that a scene places, in placement order.
struct Placement {
    std::string kind;
    double x = 0, y = 0;
    int line = 0; // where it stands in the scene file, for messages
    // Optional settings, applied before the creation handlers run.
    bool has_frame = false;
    double frame = 0;
    double xscale = 1, yscale = 1, angle = 0;
    bool has_depth = false;
    int depth = 0;
    bool has_visible = false;
    bool visible = true;
};

// The text form of a scene:
//   size W H                 the scene's size (default 512 910)
//   camera X Y               the camera's top-left corner (default 0 0)
//   background #RRGGBB       the colour behind everything
//   backdrop IMAGE           an image drawn behind every entity at (0, 0)
//   KIND X Y [frame=F] [scale=S] [xscale=S] [yscale=S] [angle=A] [depth=D] [visible=0|1]
//   legend C KIND [SETTINGS] a character of the grid blocks that stands for a kind, placed
//                            with the settings that follow (as on a placement line)
//   grid X0 Y0 [CELL]        then rows of cells up to "end": one word per cell, "." for an
//                            empty cell, otherwise legend characters placed in that order
// A lone '#' starts a comment. Every fault is reported with its file and line.
struct SceneData {
    std::string name;
    std::string file;
    int width = 512, height = 910;
    double camera_x = 0, camera_y = 0;
    Colour background = Colour::hex(0x000000);
    std::string backdrop;
    int backdrop_line = 0;
    std::vector<Placement> placements;
};

// A grid character that no legend line names, with the place it stands at.
class UnknownCharacter : public DataError {
public:
    UnknownCharacter(const std::string& file, int line, char ch, double at_x, double at_y)
        : DataError(file, line, std::string("'") + ch + "' has no legend line"), character(ch), x(at_x), y(at_y) {}
    char character;
    double x, y;
};

SceneData parse_scene(const std::string& name, const std::string& file, const std::string& text);
// A file that cannot be read is named at `listed_at` when given: the line that asked for it.
SceneData load_scene_file(const std::string& name, const std::string& path, const DataLine* listed_at = nullptr);

} // namespace kv
