#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

// A fault in one of the game's data files, named by file and line.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + printable(what)), file_(file), line_(line) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }

    // A damaged file's bytes in a message: other than printable ASCII shown as \xNN, so
    // that a binary file never prints raw bytes to a terminal.
    static std::string printable(const std::string& text) {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string out;
        for (char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F) {
                out += c;
            } else {
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 15];
            }
        }
        return out;
    }

private:
    std::string file_;
    int line_;
};

// A name that code asks for and nothing defined: a misspelt kind, image or sound. A fault
// of the program, not of its data; a name from a data file is checked as a DataError.
class NameError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace kv
