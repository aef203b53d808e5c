#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

// A fault in one of the game's data files, named by file and line.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what),
          file_(file), line_(line) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }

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
