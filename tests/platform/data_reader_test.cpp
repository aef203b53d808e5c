#include "platform/data_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kv;

TEST(DataReader, NumbersAreWholeWordsOrNothing) {
    struct Case {
        const char* word;
        std::optional<double> number;
        std::optional<long long> whole;
    } cases[] = {
        {"64", 64, 64},        {"-7", -7, -7},        {"+3", 3, 3},           {"0.25", 0.25, {}},
        {"1e3", 1000, {}},     {"12abc", {}, {}},     {"", {}, {}},           {"+", {}, {}},
        {"+-1", {}, {}},       {" 5", {}, {}},        {"0x10", {}, {}},        {"1e309", {}, {}},
        {"99999999999999999999", 1e20, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_number(c.word), c.number) << c.word;
        EXPECT_EQ(parse_whole(c.word), c.whole) << c.word;
    }
}

TEST(DataReader, LinesKeepTheirNumbersAndFaultsNameFileAndLine) {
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
        EXPECT_STREQ(e.what(), "/nonexistent/list.txt:0: cannot read the list");
    }
}
