// The typing record file and the figures of one game: which files count as
// a record (those of older versions included), how a game is added to it,
// and how speed, accuracy and the keys missed most come out of known keys.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "StatsFile.h"
#include "TestSupport.h"
#include "TypingTally.h"

namespace {

const std::string GOOD =
    "games_played 4\ntyped_keys 300\nhits 250\nchars_removed 700\nsteps_in_play 9000\n"
    "best_wpm 31\naccuracy_games 2\nbest_accuracy 90\nrepeats 20\nmilliseconds_in_play 310000\n";

// GOOD with one line replaced (or removed, with an empty replacement).
std::string goodWith(const std::string& name, const std::string& line) {
  std::string text = GOOD;
  const std::size_t at = text.find(name + " ");
  const std::size_t end = text.find('\n', at) + 1;
  return text.replace(at, end - at, line.empty() ? "" : line + "\n");
}

// Files written before repeats and the time by the clock were kept lack
// them: no repeats, and the steps stand in for the time.
TEST(StatsFile, AnOlderRecordIsReadAndWrittenBackWhole) {
  const std::string older = GOOD.substr(0, GOOD.find("repeats"));
  stats_file::TypingRecord record;
  ASSERT_EQ(stats_file::parse(older, &record), 0);
  EXPECT_EQ(record.repeats, 0);
  EXPECT_EQ(record.milliseconds_in_play, 9000 * 33);
  EXPECT_EQ(stats_file::format(record), older + "repeats 0\nmilliseconds_in_play 297000\n");
  // Steps beyond any count still make a possible time.
  const std::string endless = goodWith("steps_in_play", "steps_in_play 1000000000000");
  ASSERT_EQ(stats_file::parse(endless.substr(0, endless.find("repeats")), &record), 0);
  EXPECT_EQ(record.milliseconds_in_play, stats_file::MAX_COUNT);
}

TEST(StatsFile, OnlyACompletePossibleRecordIsRead) {
  const struct {
    const char* what;
    std::string text;
    bool good;
  } cases[] = {
      {"good", GOOD, true},
      {"lines in another order", goodWith("games_played", "") + "games_played 4\n", true},
      {"an unknown name", GOOD + "longest_streak 12\n", true},
      {"CR LF line ends", "\xEF\xBB\xBF" + std::regex_replace(GOOD, std::regex("\n"), "\r\n"),
       true},
      {"a byte-order mark", "\xEF\xBB\xBF" + GOOD, true},
      {"trailing blanks and blank lines", goodWith("hits", "hits 250 \t") + " \n\n\t", true},
      {"more hits and repeats than keys", goodWith("repeats", "repeats 51"), false},
      {"repeats twice", GOOD + "repeats 1\n", false},
      {"empty", "", false},
      {"garbage", "\x7f\x01ELF\x02\n\n\xff", false},
      {"cut inside the last number", GOOD.substr(0, GOOD.size() - 2), false},
      {"cut after a line", GOOD.substr(0, GOOD.find("best_wpm")), false},
      {"negative", goodWith("hits", "hits -3"), false},
      {"plus sign", goodWith("hits", "hits +3"), false},
      {"beyond any count", goodWith("typed_keys", "typed_keys 99999999999999999999"), false},
      {"more hits than keys", goodWith("hits", "hits 301"), false},
      {"accuracy above 100", goodWith("best_accuracy", "best_accuracy 101"), false},
      {"absurd speed", goodWith("best_wpm", "best_wpm 5000000"), false},
      {"more accuracy games than games", goodWith("accuracy_games", "accuracy_games 5"), false},
      {"accuracy without a game for it", goodWith("accuracy_games", "accuracy_games 0"), false},
      {"a name twice", GOOD + "hits 1\n", false},
      {"no value", goodWith("hits", "hits"), false},
      {"two spaces", goodWith("hits", "hits  3"), false},
      {"trailing text", goodWith("hits", "hits 3x"), false},
      {"a blank before the number", goodWith("hits", "hits \t250"), false},
      {"a mark inside", goodWith("hits", "\xEF\xBB\xBFhits 250"), false},
      {"text after the last line end", GOOD + "hits", false},
      {"no line end at all", "games_played 4", false},
      {"too long", GOOD + std::string(stats_file::MAX_SIZE, '#') + "\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stats_file::TypingRecord record;
    record.games = 77;
    EXPECT_EQ(stats_file::parse(c.text, &record), c.good ? 0 : -1);
    if (c.good) {
      EXPECT_EQ(record.games, 4);
      EXPECT_EQ(record.hits, 250);
      EXPECT_EQ(record.best_accuracy, 90);
      const std::string others =
          c.text.find("longest_streak") != std::string::npos ? "longest_streak 12\n" : "";
      EXPECT_EQ(stats_file::format(record), GOOD + others) << "a record writes back as read";
    } else {
      EXPECT_EQ(record.games, 77) << "a refused file leaves the record alone";
    }
  }
}

// A tally of keys typed at a target: each character with how many it took,
// or 'r' for a repeat; then the time in play.
TypingTally tallyOf(const std::string& keys, const std::string& removed, long long ms) {
  TypingTally tally;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (removed[i] == 'r') {
      tally.countRepeat();
    } else {
      tally.countKey(keys[i], removed[i] - '0');
    }
  }
  tally.setTimeInPlay(ms);
  return tally;
}

TEST(TypingTally, SpeedAccuracyAndMostMissed) {
  const struct {
    const char* keys;
    const char* removed;
    long long ms;
    int wpm;
    int accuracy;
    const char* most_missed;
  } cases[] = {
      {"", "", 0, 0, -1, ""},
      {"", "", 16500, 0, -1, ""},
      {"abc", "000", 0, 0, 0, "abc"},
      // A word is five keys that removed something, however many
      // characters each took: one word in 60 s is 1 wpm.
      {"abcde", "55555", 60000, 1, 100, ""},
      // Two words: in 29.997 s 4.0004, in 26.4 s 4.55 rounds up, in 36 s
      // 3.33 down.
      {"abcdeabcde", "1111111111", 29997, 4, 100, ""},
      {"abcdeabcde", "1111111111", 26400, 5, 100, ""},
      {"abcdeabcde", "1111111111", 36000, 3, 100, ""},
      // Repeats are neither: one hit of one, 50%, missed most the miss.
      {"aaab", "1rr0", 12000, 1, 50, "b"},
      {"aa", "rr", 12000, 0, -1, ""},
      // 199 of 200 is 99%, never rounded up to a perfect 100.
      {nullptr, nullptr, 0, 0, 99, "z"},
      // Ties go alphabetically, space and apostrophe last.
      {"' z zq'", "0000000", 0, 0, 0, "z '"},
      {"qqxxaa", "000000", 0, 0, 0, "aqx"},
      {"qqxxaab", "0000000", 0, 0, 0, "aqx"},
  };
  for (const auto& c : cases) {
    TypingTally tally;
    std::string trace;
    if (c.keys == nullptr) {
      trace = "199 hits and one z missed";
      for (int i = 0; i < 199; ++i) tally.countKey('a', 1);
      tally.countKey('z', 0);
    } else {
      trace = std::string(c.keys) + " in " + std::to_string(c.ms) + " ms";
      tally = tallyOf(c.keys, c.removed, c.ms);
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(tally.getWpm(), c.wpm);
    EXPECT_EQ(tally.getAccuracy(), c.accuracy);
    EXPECT_EQ(tally.getMostMissed(), c.most_missed);
  }
  EXPECT_EQ(accuracyText(-1), "-");
  EXPECT_EQ(accuracyText(37), "37%");
  EXPECT_EQ(characterName(' '), "space");
}

TEST(StatsFile, AGameAddsItsFiguresAndRaisesTheBests) {
  stats_file::TypingRecord empty;
  // 19 keys hit or missed, and repeats that do not make them 20: too few
  // for the best accuracy.
  TypingTally short_game = tallyOf("aaaaaaaaaaaaaaaaaaaaaa", "1111111111111111111rrr", 1980);
  for (int i = 0; i < 60; ++i) short_game.countStep();
  const stats_file::TypingRecord first = stats_file::withGame(empty, short_game);
  EXPECT_EQ(first.games, 1);
  EXPECT_EQ(first.typed_keys, 22);
  EXPECT_EQ(first.repeats, 3);
  EXPECT_EQ(first.steps_in_play, 60);
  EXPECT_EQ(first.milliseconds_in_play, 1980);
  EXPECT_EQ(first.accuracy_games, 0);
  EXPECT_EQ(first.best_accuracy, 0);
  EXPECT_EQ(first.best_wpm, short_game.getWpm());

  // 20 keys, half of them hits: the first accuracy best, however low.
  const TypingTally half = tallyOf("aaaaaaaaaabbbbbbbbbb", "11111111110000000000", 198000);
  const stats_file::TypingRecord second = stats_file::withGame(first, half);
  EXPECT_EQ(second.accuracy_games, 1);
  EXPECT_EQ(second.best_accuracy, 50);
  EXPECT_EQ(second.best_wpm, first.best_wpm) << "a slower game keeps the best speed";
  EXPECT_EQ(second.hits, 29);

  // Counts saturate instead of wrapping, and never leave more hits and
  // repeats than keys.
  stats_file::TypingRecord full = second;
  full.typed_keys = stats_file::MAX_COUNT;
  full.hits = stats_file::MAX_COUNT - 1;
  full.repeats = 1;
  full.milliseconds_in_play = stats_file::MAX_COUNT;
  const stats_file::TypingRecord after = stats_file::withGame(full, half);
  EXPECT_EQ(after.typed_keys, stats_file::MAX_COUNT);
  stats_file::TypingRecord reread;
  EXPECT_EQ(stats_file::parse(stats_file::format(after), &reread), 0);
}

// Figures a newer version wrote are written back, in their order, as
// long as the file stays within what is read; those that would not fit
// go, the last first, and the record stays readable.
TEST(StatsFile, OthersFiguresAreKeptWithinTheSizeRead) {
  stats_file::TypingRecord record;
  ASSERT_EQ(stats_file::parse("longest_streak 1234\n" + GOOD + "fastest_word_ms 810\n", &record),
            0);
  EXPECT_EQ(stats_file::format(record), GOOD + "longest_streak 1234\nfastest_word_ms 810\n");

  std::string crowded = GOOD;
  for (int i = 0; crowded.size() + 20 < stats_file::MAX_SIZE; ++i) {
    crowded += "figure_" + std::to_string(1000 + i) + " 7\n";
  }
  ASSERT_EQ(stats_file::parse(crowded, &record), 0);
  record.typed_keys = stats_file::MAX_COUNT;
  record.milliseconds_in_play = stats_file::MAX_COUNT;
  const std::string text = stats_file::format(record);
  EXPECT_LE(text.size(), stats_file::MAX_SIZE);
  EXPECT_NE(text.find("figure_1000 7\n"), std::string::npos);
  const std::string kept_others = text.substr(text.find("figure_1000"));
  EXPECT_EQ(crowded.substr(GOOD.size(), kept_others.size()), kept_others)
      << "the first of them kept, in order";
  stats_file::TypingRecord reread;
  EXPECT_EQ(stats_file::parse(text, &reread), 0);
}

// A file that held something but no record is kept aside before a new
// record replaces it, each time under a name not yet taken, and an empty
// one is simply replaced. Never is a kept file overwritten.
TEST(StatsFile, AnUnreadableRecordIsKeptAsideUnderAFreeName) {
  ko_test::ScratchDir dir;
  const std::string path = dir.path() + "/stats.txt";
  const TypingTally game = tallyOf("ab", "11", 3000);
  const struct {
    const char* text;
    const char* kept_as;  // empty when nothing is kept
  } cases[] = {
      {"games_played 500\nhits x\n", "stats.txt.unreadable"},
      {"", ""},
      {"\xEF\xBB\xBF \r\n", ""},
      {"games_played 9", "stats.txt.unreadable.2"},
      {"\x01\x02", "stats.txt.unreadable.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dir.write("stats.txt", c.text);
    stats_file::TypingRecord before;
    std::string kept;
    EXPECT_EQ(stats_file::addGame(path, game, &before, &kept), 0);
    EXPECT_EQ(before.games, 0);
    EXPECT_EQ(stats_file::read(path).games, 1);
    if (*c.kept_as == '\0') {
      EXPECT_EQ(kept, "");
    } else {
      EXPECT_EQ(kept, dir.path() + "/" + c.kept_as);
      EXPECT_EQ(ko_test::readFile(kept), c.text);
    }
  }
  EXPECT_EQ(ko_test::readFile(dir.path() + "/stats.txt.unreadable"), "games_played 500\nhits x\n");
  // Every name taken: the file cannot be kept, so it is not replaced.
  for (int i = 4; i <= 9; ++i) dir.write("stats.txt.unreadable." + std::to_string(i), "");
  dir.write("stats.txt", "garbage\n");
  stats_file::TypingRecord before;
  EXPECT_EQ(stats_file::addGame(path, game, &before), -1);
  EXPECT_EQ(ko_test::readFile(path), "garbage\n");
}

// Games typed in order keep figures of their own beside the others, under
// names with "words_" before them, written once there is such a game; a
// file has all of them or none.
TEST(StatsFile, GamesTypedInOrderAreKeptApart) {
  TypingTally in_order(PlayMode::WORDS);
  for (int i = 0; i < 20; ++i) in_order.countKey(U'\u00E9', 1);
  in_order.countKey(U'7', 0);
  in_order.setTimeInPlay(60000);
  stats_file::TypingRecord record;
  ASSERT_EQ(stats_file::parse(GOOD, &record), 0);
  const stats_file::TypingRecord after = stats_file::withGame(record, in_order);
  const std::string words =
      "words_games_played 1\nwords_typed_keys 21\nwords_hits 20\nwords_chars_removed 20\n"
      "words_steps_in_play 0\nwords_best_wpm 4\nwords_accuracy_games 1\n"
      "words_best_accuracy 95\nwords_repeats 0\nwords_milliseconds_in_play 60000\n";
  EXPECT_EQ(stats_file::format(after), GOOD + words) << "the other figures as they were";
  EXPECT_EQ(after.of(PlayMode::LETTERS).best_wpm, 31);
  EXPECT_EQ(after.of(PlayMode::WORDS).best_wpm, 4);

  // Read back whole; a game of the other way leaves these alone.
  stats_file::TypingRecord reread;
  ASSERT_EQ(stats_file::parse(GOOD + words + "longest_streak 3\n", &reread), 0);
  EXPECT_EQ(reread.words.hits, 20);
  EXPECT_EQ(reread.others, "longest_streak 3\n");
  const stats_file::TypingRecord letters = stats_file::withGame(reread, tallyOf("ab", "11", 3000));
  EXPECT_EQ(letters.words.games, 1);
  EXPECT_EQ(letters.games, 5);

  const struct {
    const char* what;
    std::string text;
  } refused[] = {
      {"one figure missing", GOOD + words.substr(0, words.find("words_best_wpm"))},
      {"a name twice", GOOD + words + "words_hits 22\n"},
      {"more hits than keys", GOOD + std::regex_replace(words, std::regex("hits 20"), "hits 30")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(stats_file::parse(c.text, &reread), -1);
  }
}

TEST(TypingTally, MissesOfAnyCharacterComeAfterLettersSpaceAndApostrophe) {
  TypingTally tally(PlayMode::WORDS);
  for (char32_t ch : {U'\u00E9', U'7', U'?', U'b', U'\'', U'7', U'\u00E9', U'b'}) {
    tally.countKey(ch, 0);
  }
  EXPECT_EQ(tally.getMostMissed(), "b7\xC3\xA9") << "ties: letters, then by code";
  EXPECT_EQ(characterName(U'\u00E9'), "\xC3\xA9");
}

}  // namespace
