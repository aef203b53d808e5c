#pragma once
// The one reader of the game's text data (image list, sound list, scene order, scenes,
// scripts): lines split into words, comments and blank lines skipped, numbers read with
// std::from_chars, and every fault named by its file and line.
#include "platform/data_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Splits a data line into words. A '#' standing alone as a word starts a comment; "#RRGGBB"
// is a word.
std::vector<std::string> split_words(std::string_view line);

// A whole word as a decimal number, or nothing: no space, no trailing text ("12abc"), no
// "0x", no infinity or NaN, nothing out of the range of a double. A leading '+' is allowed.
std::optional<double> parse_number(std::string_view word);
// A whole word as a whole number (no fraction, no exponent), or nothing.
std::optional<long long> parse_whole(std::string_view word);

// A word of a data file as a message shows it: quoted, non-printable bytes as \xNN and cut
// to about 60 characters, so that a binary file gives a readable message.
std::string excerpt(std::string_view word);

// One line of words, where it stands, and its own way of naming a fault.
struct DataLine {
    std::string file;
    int number = 0; // counted from 1
    std::string text;
    std::vector<std::string> words;

    std::size_t size() const { return words.size(); }
    const std::string& operator[](std::size_t i) const { return words.at(i); }
    DataError error(const std::string& what) const { return DataError(file, number, what); }
    // words[i] as a number; DataError "'w' is not a number" otherwise.
    double number_at(std::size_t i) const;
    // words[i] as a number from `lo` to `hi`, or a whole number; DataError otherwise, naming
    // what the word stands for and its range.
    double number_in(std::size_t i, double lo, double hi, const std::string& what) const;
    long long whole_in(std::size_t i, long long lo, long long hi, const std::string& what) const;
};

class DataReader {
public:
    // The text of a file named `file` (for messages).
    DataReader(std::string file, std::string text);
    // The largest data file read: far above any file of the game's, far below a runaway.
    static constexpr std::size_t kMaxBytes = 16u << 20;
    // Reads the file; DataError (line 0) "cannot read WHAT (why)" when it cannot be read,
    // is a folder, a pipe or a device, or is larger than kMaxBytes. With `listed_at`, the
    // line of another file that names this one, the fault is that line's, with the path.
    static DataReader open(const std::string& path, const std::string& what, const DataLine* listed_at = nullptr);

    // The next line with words in it; false at the end.
    bool next(DataLine& line);
    const std::string& file() const { return file_; }
    int line_number() const { return number_; } // of the last line read

private:
    std::string file_, text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

} // namespace kv
