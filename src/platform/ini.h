#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// One INI file, opened, read and written, and closed within a handler.
//
// A file that does not exist opens as empty and comes into being at the first write.
// A damaged file never stops the game: lines that cannot be read are skipped and the rest
// is kept. Closing a file that was written replaces it in one step (a temporary file is
// written, flushed to the disk and renamed over the old one), so a crash or a power cut
// in the middle of a save leaves either the old file or the new one, never a broken one.
class IniFile {
public:
    // Reads the file at `path`. Returns false when it could not be read (it then opens empty).
    bool open(std::string path);

    double read_real(std::string_view section, std::string_view key, double def) const;
    std::string read_string(std::string_view section, std::string_view key,
                            std::string_view def) const;
    bool has(std::string_view section, std::string_view key) const;

    void write_real(std::string_view section, std::string_view key, double value);
    void write_string(std::string_view section, std::string_view key, std::string_view value);

    // Writes the file if anything was written since it was opened, then forgets it.
    // Returns false when the file could not be written (the old file then stands as it was).
    bool close();

    // The text as it would be written now.
    std::string text() const;

    // The decimal text in which numbers are written: whole numbers without a decimal point.
    static std::string number_text(double v);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    const std::string* find(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string value);

    std::string path_;
    std::vector<Section> sections_;
    bool open_ = false;
    bool dirty_ = false;
};

// Writes `text` to `path` so that the file is either fully old or fully new at any moment.
bool write_file_atomically(const std::string& path, std::string_view text);

} // namespace kv
