/*
 * Checks the MD5 digest against known answers and the random numbers for their ranges, their
 * spread and their replay. The random tests fix the seed first, so they give the same result on
 * every run.
 */
#include "platform/digest.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kv;

TEST(Digest, Md5MatchesThePublishedTestVectors) {
    // RFC 1321, appendix A.5.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The lengths matter as well as the texts: MD5 works in 64-byte blocks that must also hold the
    // padding and the length, so the 62 and 80 character texts each need a second block.
    for (const auto& [text, hex] : vectors) EXPECT_EQ(md5_hex(text), hex) << '"' << text << '"';
}

TEST(RandomNumbers, RangesAreInclusiveForWholeNumbersAndHalfOpenForReals) {
    Random r;
    r.fix_seed(7);
    std::map<long long, int> seen;
    for (int i = 0; i < 7000; ++i) ++seen[r.integer(1, 7)];
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 7);
    // The limit of 800 lies nearly seven standard deviations (about 29 each) below the mean of
    // 1000, so an even spread clears it easily.
    for (const auto& [v, n] : seen) EXPECT_GT(n, 800) << v; // about 1000 each
    EXPECT_EQ(r.integer(5, 5), 5);
    // Bounds given in the wrong order must still return, with a value not below the smaller one.
    EXPECT_EQ(r.integer(3, 1) >= 1, true);
    for (int i = 0; i < 10000; ++i) {
        double d = r.real(0, 6.28);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, 6.28);
    }
    std::set<int> choices;
    for (int i = 0; i < 100; ++i) choices.insert(r.choose(0, 1));
    EXPECT_EQ(choices.size(), 2u);
}

// Once a seed is fixed, seed_from_clock must not replace it, or the two runs would part.
TEST(RandomNumbers, AFixedSeedReplaysEvenAcrossClockReseeds) {
    auto run = [] {
        Random r;
        r.fix_seed(42);
        std::vector<long long> out;
        for (int level = 0; level < 3; ++level) {
            r.seed_from_clock(); // what every level start does
            for (int i = 0; i < 5; ++i) out.push_back(r.integer(0, 1000000));
        }
        return out;
    };
    auto a = run(), b = run();
    EXPECT_EQ(a, b);
    // The reseed must not rewind to the fixed seed either, or each level would repeat the same
    // five numbers.
    EXPECT_NE(std::vector<long long>(a.begin(), a.begin() + 5), std::vector<long long>(a.begin() + 5, a.begin() + 10));
}
