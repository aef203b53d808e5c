#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

// A box: the area a collision test uses, relative to an entity's position, half-open:
// x from left (included) to right (excluded), y from top to bottom.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// What the runtime knows of an image without loading it: its frames, size, origin and box.
// The pixels belong to the drawing backend, which loads `file` (an SVG or PNG under
// data/images; a multi-frame image is one file per frame, file_0.svg, file_1.svg, ...,
// or one sheet with the frames side by side).
struct ImageInfo {
    std::string name;
    int frames = 1;
    int width = 64, height = 64;
    double origin_x = 0, origin_y = 0; // the point of the image that stands on the position
    Box box{0, 0, 64, 64};             // relative to the image's top-left corner
    std::string file;                  // relative to data/images, without the frame suffix
    bool sheet = false;                // frames side by side in one file
    int line = 0;                      // of the image list, for messages
};

class ImageBank {
public:
    // Reads an image list: one image a line,
    //   NAME FRAMES WIDTH HEIGHT ORIGIN_X ORIGIN_Y [box L T R B] [file PATH] [sheet]
    // Throws DataError naming the line of any fault.
    void load(const std::string& path);
    // Throws DataError, with the line of the image, for a listed image none of whose files
    // (FILE.svg or .png, FILE_0.svg for frames) is under `dir`; the images in `made` are
    // made by the game (the image fonts) and have none.
    void check_files(const std::string& dir, const std::vector<std::string>& made) const;
    int add(ImageInfo info);
    int id(std::string_view name) const; // NameError when there is none
    bool has(std::string_view name) const;
    const ImageInfo& get(int id) const { return images_.at(static_cast<std::size_t>(id)); }
    int size() const { return static_cast<int>(images_.size()); }

private:
    std::vector<ImageInfo> images_;
    std::unordered_map<std::string, int> by_name_;
    std::string list_; // the file the images were listed in
};

} // namespace kv
