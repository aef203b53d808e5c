#include "platform/scene_data.h"

#include "platform/data_error.h"

#include <fstream>
#include <map>
#include <sstream>

namespace kv {

namespace {

double num(const std::string& file, int line, const std::string& w) {
    try {
        std::size_t used = 0;
        double v = std::stod(w, &used);
        if (used != w.size()) throw std::invalid_argument(w);
        return v;
    } catch (const std::exception&) {
        throw DataError(file, line, "'" + w + "' is not a number");
    }
}

Colour colour(const std::string& file, int line, const std::string& w) {
    if (w.size() != 7 || w[0] != '#') throw DataError(file, line, "a colour is #RRGGBB");
    try {
        return Colour::hex(static_cast<std::uint32_t>(std::stoul(w.substr(1), nullptr, 16)));
    } catch (const std::exception&) {
        throw DataError(file, line, "a colour is #RRGGBB");
    }
}

void options(const std::string& file, int line, const std::vector<std::string>& w,
             std::size_t from, Placement& p) {
    for (std::size_t i = from; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) throw DataError(file, line, "expected NAME=VALUE, found '" + w[i] + "'");
        std::string key = w[i].substr(0, eq), val = w[i].substr(eq + 1);
        double v = num(file, line, val);
        if (key == "frame") p.has_frame = true, p.frame = v;
        else if (key == "xscale") p.xscale = v;
        else if (key == "yscale") p.yscale = v;
        else if (key == "scale") p.xscale = p.yscale = v;
        else if (key == "angle") p.angle = v;
        else if (key == "depth") p.has_depth = true, p.depth = static_cast<int>(v);
        else if (key == "visible") {
            if (v != 0 && v != 1) throw DataError(file, line, "visible is 0 or 1");
            p.has_visible = true, p.visible = v == 1;
        }
        else throw DataError(file, line, "unknown setting '" + key + "'");
    }
}

} // namespace

SceneData parse_scene(const std::string& name, const std::string& file, const std::string& text) {
    SceneData s;
    s.name = name;
    s.file = file;
    std::map<char, Placement> legend;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        auto w = split_words(line);
        if (w.empty()) continue;
        const std::string& head = w[0];
        if (head == "size") {
            if (w.size() != 3) throw DataError(file, n, "size W H");
            s.width = static_cast<int>(num(file, n, w[1]));
            s.height = static_cast<int>(num(file, n, w[2]));
            if (s.width < 1 || s.height < 1) throw DataError(file, n, "a scene has a size");
        } else if (head == "camera") {
            if (w.size() != 3) throw DataError(file, n, "camera X Y");
            s.camera_x = num(file, n, w[1]);
            s.camera_y = num(file, n, w[2]);
        } else if (head == "background") {
            if (w.size() != 2) throw DataError(file, n, "background #RRGGBB");
            s.background = colour(file, n, w[1]);
        } else if (head == "backdrop") {
            if (w.size() != 2) throw DataError(file, n, "backdrop IMAGE");
            s.backdrop = w[1];
        } else if (head == "legend") {
            if (w.size() < 3 || w[1].size() != 1) throw DataError(file, n, "legend C KIND [SETTINGS]");
            if (w[1] == ".") throw DataError(file, n, "'.' is the empty cell");
            Placement p;
            p.kind = w[2];
            options(file, n, w, 3, p);
            legend[w[1][0]] = p;
        } else if (head == "grid") {
            if (w.size() != 3 && w.size() != 4) throw DataError(file, n, "grid X0 Y0 [CELL]");
            double x0 = num(file, n, w[1]), y0 = num(file, n, w[2]);
            double cell = w.size() == 4 ? num(file, n, w[3]) : 64;
            int row = 0;
            bool ended = false;
            while (std::getline(in, line)) {
                ++n;
                auto cells = split_words(line);
                if (cells.empty()) continue;
                if (cells.size() == 1 && cells[0] == "end") {
                    ended = true;
                    break;
                }
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    if (cells[c] == ".") continue;
                    for (char ch : cells[c]) {
                        auto it = legend.find(ch);
                        const double x = x0 + cell * double(c), y = y0 + cell * double(row);
                        if (it == legend.end()) throw UnknownCharacter(file, n, ch, x, y);
                        Placement p = it->second;
                        p.x = x;
                        p.y = y;
                        p.line = n;
                        s.placements.push_back(p);
                    }
                }
                ++row;
            }
            if (!ended) throw DataError(file, n, "a grid ends with a line 'end'");
        } else {
            if (w.size() < 3) throw DataError(file, n, "a placement is KIND X Y");
            Placement p;
            p.kind = head;
            p.x = num(file, n, w[1]);
            p.y = num(file, n, w[2]);
            p.line = n;
            options(file, n, w, 3, p);
            s.placements.push_back(p);
        }
    }
    return s;
}

SceneData load_scene_file(const std::string& name, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw DataError(path, 0, "cannot read scene '" + name + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_scene(name, path, ss.str());
}

} // namespace kv
