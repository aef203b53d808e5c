/*
 * Turns the line-based text of a scene into a SceneData. Both entry points at the end build a
 * DataReader, one from text in memory and one from a path, and hand it to the same loop, which
 * picks a branch by the first word of each line. Legend lines fill a table of placement templates
 * that later grid blocks copy from, while a line with no known keyword is a single placement.
 * Placements of both sorts go through one function that holds the limit on their number. A
 * malformed line throws, so a caller gets a complete scene or none.
 */
#include "platform/scene_data.h"

#include "platform/data_reader.h"

#include <charconv>
#include <cmath>
#include <map>

namespace kv {

namespace {

// What a scene may hold, far beyond any scene of the game: a number past these is a fault
// of the file, never a reason for frames that take seconds or for a cast out of range.
constexpr double kMaxCoordinate = 1e6; // positions, the camera, a grid's origin
constexpr long long kMaxSize = 100000; // a scene's width and height
constexpr double kMaxFrame = 1000;
constexpr long long kMaxDepth = 1000000;
constexpr double kMaxScale = 1000;
constexpr double kMaxAngle = 1e6;
constexpr double kMaxCell = 1024;
constexpr int kMaxGridRows = 256;
constexpr std::size_t kMaxGridColumns = 256;
constexpr std::size_t kMaxPlacements = 20000;

void add(const DataLine& line, SceneData& s, Placement p) {
    // Tested before the push, so the 20000th placement is accepted and the next one throws. Direct
    // placements and grid cells count together.
    if (s.placements.size() >= kMaxPlacements)
        throw line.error("a scene places at most " + std::to_string(kMaxPlacements) + " entities");
    s.placements.push_back(std::move(p));
}

Colour colour(const DataLine& line, const std::string& w) {
    unsigned v = 0;
    const char* end = w.data() + w.size();
    // The length is tested first, which makes w[0] valid. from_chars stops at the first character
    // that is not a hex digit, so "#12G456" ends short of `end` and is refused instead of being
    // read as 0x12.
    if (w.size() != 7 || w[0] != '#' || std::from_chars(w.data() + 1, end, v, 16).ptr != end)
        throw line.error("a colour is #RRGGBB");
    return Colour::hex(v);
}

// Reads the words from index `from` on as settings, left to right, a later one overwriting an
// earlier: "scale=2 xscale=3" gives 3 by 2, the reverse order 2 by 2.
void options(const DataLine& line, std::size_t from, Placement& p) {
    for (std::size_t i = from; i < line.size(); ++i) {
        const std::string& w = line[i];
        auto eq = w.find('=');
        if (eq == std::string::npos) throw line.error("expected NAME=VALUE, found " + excerpt(w));
        std::string key = w.substr(0, eq), val = w.substr(eq + 1);
        const auto parsed = parse_number(val);
        if (!parsed) throw line.error(excerpt(val) + " is not a number");
        const double v = *parsed;
        auto within = [&](double lo, double hi) {
            if (v < lo || v > hi)
                throw line.error(key + " is " + std::to_string(static_cast<long long>(lo)) + " to " +
                                 std::to_string(static_cast<long long>(hi)) + ", not " + val);
            return v;
        };
        // The has_ flags record that a value was written, which the value alone could not show
        // when it equals the default.
        if (key == "frame") p.has_frame = true, p.frame = within(0, kMaxFrame);
        else if (key == "xscale") p.xscale = within(-kMaxScale, kMaxScale);
        else if (key == "yscale") p.yscale = within(-kMaxScale, kMaxScale);
        else if (key == "scale") p.xscale = p.yscale = within(-kMaxScale, kMaxScale);
        else if (key == "angle") p.angle = within(-kMaxAngle, kMaxAngle);
        else if (key == "depth") {
            // Refuses 2.5, which the cast below would cut to 2. The range test also runs before
            // that cast, so the value fits an int.
            if (v != std::floor(v)) throw line.error("depth is a whole number, not " + val);
            p.has_depth = true, p.depth = static_cast<int>(within(-double(kMaxDepth), double(kMaxDepth)));
        } else if (key == "visible") {
            if (v != 0 && v != 1) throw line.error("visible is 0 or 1");
            p.has_visible = true, p.visible = v == 1;
        } else throw line.error("unknown setting " + excerpt(key));
    }
}

// The rows of a grid, up to its "end" line.
void read_grid(DataReader& in, const DataLine& head, const std::map<char, Placement>& legend, SceneData& s) {
    if (head.size() != 3 && head.size() != 4) throw head.error("grid X0 Y0 [CELL]");
    const double x0 = head.number_in(1, -kMaxCoordinate, kMaxCoordinate, "a grid's X0");
    const double y0 = head.number_in(2, -kMaxCoordinate, kMaxCoordinate, "a grid's Y0");
    const double cell = head.size() == 4 ? head.number_in(3, 1, kMaxCell, "a grid's cell") : 64;
    int row = 0;
    DataLine line;
    while (in.next(line)) {
        // Tested before the row limit, so a grid of exactly 256 rows can still be closed.
        if (line.size() == 1 && line[0] == "end") return;
        if (row == kMaxGridRows) throw line.error("a grid has at most " + std::to_string(kMaxGridRows) + " rows");
        if (line.size() > kMaxGridColumns)
            throw line.error("a grid row has at most " + std::to_string(kMaxGridColumns) + " cells");
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (line[c] == ".") continue;
            // Each character of a cell places its own entity at the same position, in the order
            // written: "ab" stacks two. A '.' inside a longer word is looked up like any other
            // character and fails, since no legend may define it.
            for (char ch : line[c]) {
                auto it = legend.find(ch);
                // With X0 32, Y0 0 and cell 64, the third word of the second row lands at (160,
                // 64).
                const double x = x0 + cell * double(c), y = y0 + cell * double(row);
                if (it == legend.end()) throw UnknownCharacter(in.file(), line.number, ch, x, y);
                // A copy, so the template stays usable for further cells; position and line number
                // are the cell's own.
                Placement p = it->second;
                p.x = x;
                p.y = y;
                p.line = line.number;
                add(line, s, std::move(p));
            }
        }
        // A row of only '.' counts too, which keeps the rows below it at their height.
        ++row;
    }
    throw DataError(in.file(), in.line_number(), "a grid ends with a line 'end'");
}

SceneData read_scene(const std::string& name, DataReader& in) {
    SceneData s;
    s.name = name;
    s.file = in.file();
    std::map<char, Placement> legend;
    DataLine w;
    // The legend outlives a grid block, so several grids can share it, but an entry must stand
    // above the grid that uses it.
    while (in.next(w)) {
        const std::string& head = w[0];
        if (head == "size") {
            if (w.size() != 3) throw w.error("size W H");
            s.width = static_cast<int>(w.whole_in(1, 1, kMaxSize, "a scene's width"));
            s.height = static_cast<int>(w.whole_in(2, 1, kMaxSize, "a scene's height"));
        } else if (head == "camera") {
            if (w.size() != 3) throw w.error("camera X Y");
            s.camera_x = w.number_in(1, -kMaxCoordinate, kMaxCoordinate, "the camera's X");
            s.camera_y = w.number_in(2, -kMaxCoordinate, kMaxCoordinate, "the camera's Y");
        } else if (head == "background") {
            if (w.size() != 2) throw w.error("background #RRGGBB");
            s.background = colour(w, w[1]);
        } else if (head == "backdrop") {
            if (w.size() != 2) throw w.error("backdrop IMAGE");
            s.backdrop = w[1];
            s.backdrop_line = w.number;
        } else if (head == "legend") {
            if (w.size() < 3 || w[1].size() != 1) throw w.error("legend C KIND [SETTINGS]");
            // read_grid skips a lone '.', so an entry for it could not be placed that way.
            if (w[1] == ".") throw w.error("'.' is the empty cell");
            Placement p;
            p.kind = w[2];
            options(w, 3, p);
            // Defining a character again replaces its template for later grids; entities already
            // placed keep their copies.
            legend[w[1][0]] = p;
        } else if (head == "grid") {
            read_grid(in, w, legend, s);
        } else {
            // A misspelt keyword ends up here too and is taken for a kind's name, as kinds are not
            // looked up while reading.
            if (w.size() < 3) throw w.error("a placement is KIND X Y");
            Placement p;
            p.kind = head;
            p.x = w.number_in(1, -kMaxCoordinate, kMaxCoordinate, "X");
            p.y = w.number_in(2, -kMaxCoordinate, kMaxCoordinate, "Y");
            p.line = w.number;
            options(w, 3, p);
            add(w, s, std::move(p));
        }
    }
    return s;
}

} // namespace

SceneData parse_scene(const std::string& name, const std::string& file, const std::string& text) {
    DataReader in(file, text);
    return read_scene(name, in);
}

SceneData load_scene_file(const std::string& name, const std::string& path, const DataLine* listed_at) {
    DataReader in = DataReader::open(path, "scene '" + name + "'", listed_at);
    return read_scene(name, in);
}

} // namespace kv
