#include "platform/images.h"

#include "platform/data_error.h"
#include "platform/entity.h"

#include <fstream>
#include <sstream>

namespace kv {

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A comment is '#' standing alone as a word ("# text"); "#RRGGBB" is a word.
        if (c == '#' && cur.empty() &&
            (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' || line[i + 1] == '\r'))
            break;
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!cur.empty()) words.push_back(std::move(cur)), cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(std::move(cur));
    return words;
}

namespace {

double number(const std::string& file, int line, const std::string& w) {
    try {
        std::size_t used = 0;
        double v = std::stod(w, &used);
        if (used != w.size()) throw std::invalid_argument(w);
        return v;
    } catch (const std::exception&) {
        throw DataError(file, line, "'" + w + "' is not a number");
    }
}

} // namespace

void ImageBank::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw DataError(path, 0, "cannot read the image list");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        auto w = split_words(line);
        if (w.empty()) continue;
        if (w.size() < 6) throw DataError(path, n, "an image needs NAME FRAMES WIDTH HEIGHT ORIGIN_X ORIGIN_Y");
        ImageInfo info;
        info.name = w[0];
        info.frames = static_cast<int>(number(path, n, w[1]));
        info.width = static_cast<int>(number(path, n, w[2]));
        info.height = static_cast<int>(number(path, n, w[3]));
        info.origin_x = number(path, n, w[4]);
        info.origin_y = number(path, n, w[5]);
        if (info.frames < 1) throw DataError(path, n, "an image has at least one frame");
        if (info.width < 1 || info.height < 1) throw DataError(path, n, "an image has a size");
        info.box = {0, 0, double(info.width), double(info.height)};
        info.file = info.name;
        for (std::size_t i = 6; i < w.size(); ++i) {
            if (w[i] == "box") {
                if (i + 4 >= w.size()) throw DataError(path, n, "box needs L T R B");
                info.box = {number(path, n, w[i + 1]), number(path, n, w[i + 2]),
                            number(path, n, w[i + 3]), number(path, n, w[i + 4])};
                if (info.box.right <= info.box.left || info.box.bottom <= info.box.top)
                    throw DataError(path, n, "a box must not be empty");
                i += 4;
            } else if (w[i] == "file") {
                if (i + 1 >= w.size()) throw DataError(path, n, "file needs a path");
                info.file = w[++i];
                if (info.file.find("..") != std::string::npos || info.file.front() == '/')
                    throw DataError(path, n, "an image file lies under data/images");
            } else if (w[i] == "sheet") {
                info.sheet = true;
            } else {
                throw DataError(path, n, "unknown word '" + w[i] + "'");
            }
        }
        if (has(info.name)) throw DataError(path, n, "image '" + info.name + "' is listed twice");
        add(std::move(info));
    }
}

int ImageBank::add(ImageInfo info) {
    int id = static_cast<int>(images_.size());
    by_name_[info.name] = id;
    images_.push_back(std::move(info));
    ++box_writes; // an entity's image id may only now name an image with a box
    return id;
}

int ImageBank::id(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    if (it == by_name_.end()) throw NameError("unknown image '" + std::string(name) + "'");
    return it->second;
}

bool ImageBank::has(std::string_view name) const { return by_name_.count(std::string(name)) > 0; }

} // namespace kv
