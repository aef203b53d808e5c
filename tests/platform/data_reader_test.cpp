/*
 * Checks how text data files become words and numbers, and how their faults are worded. Single
 * words go through parse_number and parse_whole, which give an empty result on bad input. A
 * DataReader hands out the lines that hold data, and asking a line for a number it does not have
 * throws a DataError naming file and line.
 */
#include "platform/data_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kv;

// The whole word must be a finite decimal number. "1e3" is a number but not a whole one, as that
// form takes only a sign and digits. 99999999999999999999 reads as 1e20 but does not fit a long
// long, and 1e309 is beyond the range of a double.
TEST(DataReader, NumbersAreWholeWordsOrNothing) {
    struct Case {
        const char* word;
        std::optional<double> number;
        std::optional<long long> whole;
    } cases[] = {
        {"64", 64, 64},
        {"-7", -7, -7},
        {"+3", 3, 3},
        {"0.25", 0.25, {}},
        {"1e3", 1000, {}},
        {"12abc", {}, {}},
        {"", {}, {}},
        {"+", {}, {}},
        {"+-1", {}, {}},
        {" 5", {}, {}},
        {"0x10", {}, {}},
        {"1e309", {}, {}},
        {"99999999999999999999", 1e20, {}},
        {"nan", {}, {}},
        {"inf", {}, {}},
        {"-infinity", {}, {}},
        {"1e308", 1e308, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_number(c.word), c.number) << c.word;
        EXPECT_EQ(parse_whole(c.word), c.whole) << c.word;
    }
}

TEST(DataReader, LinesKeepTheirNumbersAndFaultsNameFileAndLine) {
    // Comment lines and blank lines are skipped but still counted, so the two data lines are
    // numbers 3 and 5. "#a5a5a5" stays a word, while a # standing alone starts a comment that
    // drops the rest. The carriage return goes too, and the last line needs no newline.
    DataReader in("list.txt", "# a comment\n\nfruit 1 #a5a5a5 # the rest\r\n  \t\nlast 2.5");
    DataLine line;
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line.number, 3);
    EXPECT_EQ(line.words, (std::vector<std::string>{"fruit", "1", "#a5a5a5"}));
    EXPECT_EQ(line.number_at(1), 1);
    try {
        (void)line.number_at(0);
        ADD_FAILURE() << "a word is not a number";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "list.txt:3: 'fruit' is not a number");
    }
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line.number, 5);
    EXPECT_EQ(line.number_at(1), 2.5);
    EXPECT_FALSE(in.next(line));
    try {
        DataReader::open("/nonexistent/list.txt", "the list");
        ADD_FAILURE() << "a missing file is a fault";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/list.txt:0: cannot read the list (no such file)");
    }
    // A folder, a device or a pipe is no data file: refused at once, never read as empty
    // or for ever.
    for (const char* path : {"/", "/dev/zero"}) {
        try {
            DataReader::open(path, "the list");
            ADD_FAILURE() << path;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot read the list (it is"), std::string::npos) << e.what();
        }
    }
}

TEST(DataReader, NumbersInARangeSayWhatIsWrong) {
    // Word 0 is "size", so the values start at index 1 and 70 is word 5.
    DataReader in("s.scene", "size 1e300 nan 2.5 -3 70");
    DataLine line;
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line.whole_in(5, 1, 100, "a width"), 70);
    EXPECT_EQ(line.number_in(3, 0, 10, "a frame"), 2.5);
    const std::pair<std::size_t, const char*> faults[] = {
        {1, "s.scene:1: a width is a whole number from 1 to 100, not '1e300'"},
        {2, "s.scene:1: a width is a whole number from 1 to 100, not 'nan'"},
        {3, "s.scene:1: a width is a whole number from 1 to 100, not '2.5'"},
        {4, "s.scene:1: a width is a whole number from 1 to 100, not '-3'"},
    };
    // A word that is not whole and a whole number outside the range get the same message, which
    // quotes the word as written: 2.5 fails the first way, -3 the second.
    for (const auto& [i, says] : faults) {
        try {
            (void)line.whole_in(i, 1, 100, "a width");
            ADD_FAILURE() << i;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), says);
        }
    }
    // 1e300 is a valid number but far outside the limits, whereas nan is no number at all. Both
    // end in a DataError.
    EXPECT_THROW((void)line.number_in(1, -1e6, 1e6, "x"), DataError);
    EXPECT_THROW((void)line.number_in(2, -1e6, 1e6, "x"), DataError);
}
