/*
 * Turns a text list of images into records held in memory, each known by an integer id that is its
 * position in the vector. Loading parses and checks one line at a time and passes the finished
 * record to add(), which also enters its name in the map that id() and has() search. The path and
 * line numbers kept from loading let the later check of the files on disk point at the entry at
 * fault.
 */
#include "platform/images.h"

#include "platform/data_reader.h"
#include "platform/entity.h"

#include <algorithm>
#include <filesystem>

namespace kv {

void ImageBank::load(const std::string& path) {
    list_ = path;
    DataReader in = DataReader::open(path, "the image list");
    DataLine w;
    while (in.next(w)) {
        if (w.size() < 6) throw w.error("an image needs NAME FRAMES WIDTH HEIGHT ORIGIN_X ORIGIN_Y");
        ImageInfo info;
        info.name = w[0];
        // Far beyond any image of the game, and safe to draw and to cast.
        constexpr long long kMaxFrames = 1000, kMaxSide = 16384;
        constexpr double kMaxOffset = 1e6;
        info.frames = static_cast<int>(w.whole_in(1, 1, kMaxFrames, "an image's frames"));
        info.width = static_cast<int>(w.whole_in(2, 1, kMaxSide, "an image's width"));
        info.height = static_cast<int>(w.whole_in(3, 1, kMaxSide, "an image's height"));
        info.origin_x = w.number_in(4, -kMaxOffset, kMaxOffset, "an image's origin");
        info.origin_y = w.number_in(5, -kMaxOffset, kMaxOffset, "an image's origin");
        // Unless a box is given, the whole image collides: a 32 by 48 image gets 0, 0, 32, 48.
        info.box = {0, 0, double(info.width), double(info.height)};
        info.file = info.name;
        info.line = w.number;
        for (std::size_t i = 6; i < w.size(); ++i) {
            if (w[i] == "box") {
                // i + 4 is the index of B, so a box at word 6 needs at least 11 words on the line.
                if (i + 4 >= w.size()) throw w.error("box needs L T R B");
                info.box = {
                    w.number_in(i + 1, -kMaxOffset, kMaxOffset, "a box"), w.number_in(i + 2, -kMaxOffset, kMaxOffset, "a box"),
                    w.number_in(i + 3, -kMaxOffset, kMaxOffset, "a box"), w.number_in(i + 4, -kMaxOffset, kMaxOffset, "a box")};
                // The right and bottom edges are excluded, so equal edges would hold no point. The
                // box may still reach outside the image.
                if (info.box.right <= info.box.left || info.box.bottom <= info.box.top) throw w.error("a box must not be empty");
                i += 4;
            } else if (w[i] == "file") {
                if (i + 1 >= w.size()) throw w.error("file needs a path");
                info.file = w[++i];
                if (info.file.find("..") != std::string::npos || info.file.front() == '/')
                    throw w.error("an image file lies under data/images");
            } else if (w[i] == "sheet") {
                info.sheet = true;
            } else {
                throw w.error("unknown word " + excerpt(w[i]));
            }
        }
        // Checked here because add() does not refuse a known name: it would point the name at the
        // new image.
        if (has(info.name)) throw w.error("image '" + info.name + "' is listed twice");
        add(std::move(info));
    }
}

void ImageBank::check_files(const std::string& dir, const std::vector<std::string>& made) const {
    std::error_code ec; // a path that cannot be looked at counts as missing
    for (const ImageInfo& info : images_) {
        if (std::find(made.begin(), made.end(), info.name) != made.end()) continue;
        // Only the first frame is looked for: 4 frames without a sheet give FILE_0, one frame or a
        // sheet gives FILE.
        const std::string base = dir + "/" + info.file + (info.frames > 1 && !info.sheet ? "_0" : "");
        if (std::filesystem::is_regular_file(base + ".svg", ec) || std::filesystem::is_regular_file(base + ".png", ec)) continue;
        throw DataError(list_, info.line, "image '" + info.name + "' has no file " + base + ".svg (or .png)");
    }
}

int ImageBank::add(ImageInfo info) {
    int id = static_cast<int>(images_.size());
    // The name is entered before the move below empties info.
    by_name_[info.name] = id;
    images_.push_back(std::move(info));
    ++box_writes; // an entity's image id may only now name an image with a box
    return id;
}

int ImageBank::id(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    if (it == by_name_.end())
        throw NameError("unknown image '" + std::string(name) + "'" + (list_.empty() ? "" : " (it is not in " + list_ + ")"));
    return it->second;
}

bool ImageBank::has(std::string_view name) const { return by_name_.count(std::string(name)) > 0; }

} // namespace kv
