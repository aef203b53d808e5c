/*
 * Turns the text of a data file into lines of words and checked numbers. DataReader::open loads
 * the whole file, and each call of next then moves a position and a line count through it, filling
 * the caller's DataLine with the next line that has words. The number parsers return nothing for a
 * bad word, and the DataLine methods turn that into a DataError carrying the line's own file and
 * number.
 */
#include "platform/data_reader.h"

#include "platform/small_file.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace kv {

std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::string cur;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // The '#' must begin a word and have a blank or the line's end after it: "5 # note" gives
        // one word, while "a#b" and "#FF0000" stay whole.
        if (c == '#' && cur.empty() && (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' || line[i + 1] == '\r'))
            break;
        // Counting '\r' as a blank keeps it out of the last word when lines end in "\r\n".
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
// from_chars takes no '+': one is allowed in front of a number that has no other sign.
std::string_view without_plus(std::string_view w) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep their sign, so the parse refuses them.
    if (w.size() > 1 && w.front() == '+' && w[1] != '-' && w[1] != '+') w.remove_prefix(1);
    return w;
}
} // namespace

std::optional<double> parse_number(std::string_view w) {
    w = without_plus(w);
    double v = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    // libc++ before 17 (emscripten's, for the web build) reads no floating point with
    // from_chars: strtod in the C locale reads the same words, but also hexadecimal ones.
    const std::string text(w);
    // strtod would skip leading blanks and accept hexadecimal, so both are refused first to match
    // from_chars.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text.find_first_of("xX") != std::string::npos)
        return {};
    char* end = nullptr;
    errno = 0;
    v = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v)) return {};
#else
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars stops at the first character it can't use, so "12abc" parses as 12 with end short
    // of the word's end. It also accepts "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return {};
#endif
    return v;
}

std::optional<long long> parse_whole(std::string_view w) {
    w = without_plus(w);
    long long v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return {};
    return v;
}

std::string excerpt(std::string_view word) {
    constexpr std::size_t kLongest = 60;
    const std::string shown = DataError::printable(std::string(word));
    if (shown.size() <= kLongest) return "'" + shown + "'";
    std::size_t cut = kLongest;
    // Never cut an escape in two.
    const std::size_t esc = shown.rfind("\\x", cut);
    // An escape takes four characters: one starting at 58 would end at 62, past the cut at 60, so
    // the cut moves back to 58.
    if (esc != std::string::npos && esc + 4 > cut) cut = esc;
    return "'" + shown.substr(0, cut) + "...'";
}

double DataLine::number_at(std::size_t i) const {
    const std::string& w = words.at(i);
    if (auto v = parse_number(w)) return *v;
    throw error(excerpt(w) + " is not a number");
}

namespace {
std::string shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

double DataLine::number_in(std::size_t i, double lo, double hi, const std::string& what) const {
    const double v = number_at(i);
    // Plain comparisons are enough, as parse_number never yields a NaN that would slip past both.
    if (v < lo || v > hi) throw error(what + " is " + shown(lo) + " to " + shown(hi) + ", not " + words.at(i));
    return v;
}

long long DataLine::whole_in(std::size_t i, long long lo, long long hi, const std::string& what) const {
    const std::string& w = words.at(i);
    const auto v = parse_whole(w);
    if (!v || *v < lo || *v > hi)
        throw error(what + " is a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + excerpt(w));
    return *v;
}

DataReader::DataReader(std::string file, std::string text) : file_(std::move(file)), text_(std::move(text)) {}

DataReader DataReader::open(const std::string& path, const std::string& what, const DataLine* listed_at) {
    std::string text;
    const std::string why = read_small_file(path, kMaxBytes, text);
    // This test comes first, so that a file named by another file is reported at the line that
    // lists it.
    if (!why.empty() && listed_at) throw listed_at->error("cannot read " + what + ", " + path + " (" + why + ")");
    if (!why.empty()) throw DataError(path, 0, "cannot read " + what + " (" + why + ")");
    return DataReader(path, std::move(text));
}

bool DataReader::next(DataLine& line) {
    while (pos_ < text_.size()) {
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        line.text = text_.substr(pos_, end - pos_);
        // On a last line without '\n' this lands one past the text's size, which ends the loop on
        // the next call.
        pos_ = end + 1;
        ++number_;
        line.words = split_words(line.text);
        if (line.words.empty()) continue;
        line.file = file_;
        line.number = number_;
        return true;
    }
    return false;
}

} // namespace kv
