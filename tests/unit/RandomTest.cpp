// The seeded generator: the numbers of a seed are fixed for good (the
// golden values were worked out apart from this code, by a second
// implementation of the same generator), and every draw stays in its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

#include <korvane/Random.h>

namespace {

TEST(Random, EachSeedGivesItsKnownSequence) {
  const struct {
    std::uint64_t seed;
    std::uint32_t first[5];
  } cases[] = {
      {0, {0x7fa8e5d1, 0x99fda600, 0xed8b47b2, 0x0997dec8, 0xcee5161c}},
      {1, {0x36fe39c3, 0xeb6b7f5b, 0x02715681, 0x43ec80ed, 0x327b5071}},
      {42, {0x7db87d22, 0x98ea01cb, 0x81749376, 0xd4b4beb9, 0xd3ebf7a0}},
      {UINT64_MAX, {0x440d48a2, 0xf1f8bc55, 0xe2b08092, 0x193d058c, 0x3c76a272}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    ko::Random random(c.seed);
    // next() gives 32-bit values, and each seed must reproduce its first five exactly.
    for (std::uint32_t expected : c.first) EXPECT_EQ(random.next(), expected);
    random.setSeed(c.seed);
    // setSeed restarts the sequence and getSeed gives back the seed.
    EXPECT_EQ(random.next(), c.first[0]) << "setSeed starts the sequence again";
    EXPECT_EQ(random.getSeed(), c.seed);
  }
}

TEST(Random, DrawsMapRawNumbersTheSameWayEverywhere) {
  ko::Random random(7);
  std::vector<int> drawn;
  for (int i = 0; i < 6; i++) drawn.push_back(random.integer(-50, 49));
  // integer(), real() and roll() must turn raw numbers into results the same way on every
  // platform, so fixed seeds give fixed results.
  EXPECT_EQ(drawn, (std::vector<int>{-9, 42, 22, -26, 47, 49}));
  random.setSeed(42);
  EXPECT_DOUBLE_EQ(random.real(), 0.49109632966906325);
  random.setSeed(42);
  int total = 0;
  // roll() returns 0 on success and stores the sum in *total. The expected sum is the eight dice
  // faces listed.
  ASSERT_EQ(random.roll("8d6", &total), 0);
  EXPECT_EQ(total, 1 + 6 + 1 + 6 + 5 + 5 + 2 + 4);
}

TEST(Random, IntegersStayInTheirRangeAndReachBothEnds) {
  const struct {
    int low, high;
  } cases[] = {{1, 6}, {-3, 3}, {5, 5}, {10, 0}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 1}};
  ko::Random random(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    const int low = std::min(c.low, c.high), high = std::max(c.low, c.high);
    std::set<int> seen;
    for (int i = 0; i < 2000; i++) {
      const int value = random.integer(c.low, c.high);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      seen.insert(value);
    }
    // 2000 draws must reach every value, e.g. all 11 of 0..10.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(high - low) + 1);
  }
  // The whole range of int: no overflow, and both signs come up.
  int negatives = 0;
  // The full int range spans 2^32 values. About half the draws should be negative, so 1000 draws
  // must land between 400 and 600.
  for (int i = 0; i < 1000; i++) negatives += random.integer(INT_MIN, INT_MAX) < 0;
  EXPECT_GT(negatives, 400);
  EXPECT_LT(negatives, 600);
}

TEST(Random, RealsStayInTheirHalfOpenRange) {
  ko::Random random(11);
  double sum = 0;
  for (int i = 0; i < 10000; i++) {
    const double unit = random.real();
    ASSERT_GE(unit, 0.0);
    ASSERT_LT(unit, 1.0);
    sum += unit;
    const double ranged = random.real(-2.5, 4.0);
    ASSERT_GE(ranged, -2.5);
    ASSERT_LT(ranged, 4.0);
  }
  // The mean of 10000 unit reals must lie within 0.02 of 0.5.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  // chance(0.0) must be false and chance(1.0) true.
  EXPECT_FALSE(random.chance(0.0));
  EXPECT_TRUE(random.chance(1.0));
}

TEST(Random, ShuffleIsAPermutationAndReachesEveryOrder) {
  ko::Random random(5);
  std::vector<int> deck(52);
  std::iota(deck.begin(), deck.end(), 0);
  std::vector<int> shuffled = deck;
  random.shuffle(shuffled.begin(), shuffled.end());
  // A shuffle of 52 cards that leaves them in order would be a failure here. Sorting proves no
  // card was lost or duplicated.
  EXPECT_NE(shuffled, deck);
  std::vector<int> sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, deck);

  std::set<std::vector<int>> orders;
  for (int i = 0; i < 600; i++) {
    std::vector<int> three{1, 2, 3};
    random.shuffle(three.begin(), three.end());
    orders.insert(three);
  }
  // 600 shuffles of three items must reach all 3! = 6 orders.
  EXPECT_EQ(orders.size(), 6u);
  std::vector<int> empty;
  // Shuffling an empty range must simply return.
  random.shuffle(empty.begin(), empty.end());
}

TEST(Random, ChooseTakesEveryElementAndNothingFromAnEmptyRange) {
  ko::Random random(9);
  const std::vector<char> letters{'a', 'b', 'c', 'd'};
  std::set<char> chosen;
  for (int i = 0; i < 200; i++) chosen.insert(*random.choose(letters.begin(), letters.end()));
  EXPECT_EQ(chosen.size(), letters.size());
  const std::vector<char> none;
  // choose() returns the end iterator for an empty range.
  EXPECT_EQ(random.choose(none.begin(), none.end()), none.end());
}

TEST(Random, DiceRollWithinTheirRange) {
  const struct {
    const char* dice;
    int low, high;
  } cases[] = {{"3d6", 3, 18},
               {"d20", 1, 20},
               {"1d1", 1, 1},
               {"2d4+3", 5, 11},
               {"4d6-4", 0, 20},
               {"10d2+0", 10, 20},
               {"1000d1000000", 1000, 1000000000}};
  ko::Random random(13);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dice);
    std::set<int> seen;
    for (int i = 0; i < 500; i++) {
      // total starts at INT_MIN, so a roll that never sets it fails the range check.
      int total = INT_MIN;
      ASSERT_EQ(random.roll(c.dice, &total), 0);
      ASSERT_GE(total, c.low);
      ASSERT_LE(total, c.high);
      seen.insert(total);
    }
    // Ranges of fewer than ten steps must show every total within 500 rolls.
    if (c.high - c.low < 10) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low) + 1);
    }
  }
}

TEST(Random, MalformedDiceAreRefusedAndLeaveTheTotal) {
  // Refused are missing parts, zero dice or sides, other operators, a second modifier, a leading
  // sign, spaces, a capital D, and any count above 1000, sides above 1000000 or a modifier of
  // 1000001.
  const char* cases[] = {"",     "d",    "3d",     "3",         "0d6",         "3d0",
                         "3x6",  "3d6+", "3d6*2",  "3d6+2+1",   "-3d6",        " 3d6",
                         "3d6 ", "3D6",  "1001d6", "1d1000001", "1d6+1000001", "99999999999d6"};
  ko::Random random(1);
  for (const char* dice : cases) {
    SCOPED_TRACE(dice);
    int total = 12345;
    EXPECT_EQ(random.roll(dice, &total), -1);
    // A refused roll leaves *total as it was.
    EXPECT_EQ(total, 12345);
  }
}

}  // namespace
