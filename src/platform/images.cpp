#include "platform/images.h"

#include "platform/data_reader.h"

namespace kv {

void ImageBank::load(const std::string& path) {
    DataReader in = DataReader::open(path, "the image list");
    DataLine w;
    while (in.next(w)) {
        if (w.size() < 6) throw w.error("an image needs NAME FRAMES WIDTH HEIGHT ORIGIN_X ORIGIN_Y");
        ImageInfo info;
        info.name = w[0];
        info.frames = static_cast<int>(w.number_at(1));
        info.width = static_cast<int>(w.number_at(2));
        info.height = static_cast<int>(w.number_at(3));
        info.origin_x = w.number_at(4);
        info.origin_y = w.number_at(5);
        if (info.frames < 1) throw w.error("an image has at least one frame");
        if (info.width < 1 || info.height < 1) throw w.error("an image has a size");
        info.box = {0, 0, double(info.width), double(info.height)};
        info.file = info.name;
        for (std::size_t i = 6; i < w.size(); ++i) {
            if (w[i] == "box") {
                if (i + 4 >= w.size()) throw w.error("box needs L T R B");
                info.box = {w.number_at(i + 1), w.number_at(i + 2), w.number_at(i + 3), w.number_at(i + 4)};
                if (info.box.right <= info.box.left || info.box.bottom <= info.box.top)
                    throw w.error("a box must not be empty");
                i += 4;
            } else if (w[i] == "file") {
                if (i + 1 >= w.size()) throw w.error("file needs a path");
                info.file = w[++i];
                if (info.file.find("..") != std::string::npos || info.file.front() == '/')
                    throw w.error("an image file lies under data/images");
            } else if (w[i] == "sheet") {
                info.sheet = true;
            } else {
                throw w.error("unknown word '" + w[i] + "'");
            }
        }
        if (has(info.name)) throw w.error("image '" + info.name + "' is listed twice");
        add(std::move(info));
    }
}

int ImageBank::add(ImageInfo info) {
    int id = static_cast<int>(images_.size());
    by_name_[info.name] = id;
    images_.push_back(std::move(info));
    return id;
}

int ImageBank::id(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    if (it == by_name_.end()) throw NameError("unknown image '" + std::string(name) + "'");
    return it->second;
}

bool ImageBank::has(std::string_view name) const { return by_name_.count(std::string(name)) > 0; }

} // namespace kv
