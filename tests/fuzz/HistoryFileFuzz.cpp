// Feeds arbitrary history files, and games to add to them, to the history
// code. Whatever the bytes, reading gives the good lines; what is written
// reads back whole as itself; adding games keeps every game that read
// (folded into months past the limit), keeps a damaged file aside whole,
// and leaves no temporary file behind.
//
// Input layout: byte 0 is how many games to add (0 to 3), byte 1 each
// game's typed keys, byte 2 its hits (at most the keys; every third key of
// the rest is a repeat, the others misses), byte 3 the code point its keys
// start from (a-z when 0); the rest is the file's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "HistoryFile.h"

using ko_fuzz::check;

namespace {

history_file::GameRecord gameOf(const uint8_t* data, int n) {
  TypingTally tally(n % 2 == 0 ? PlayMode::LETTERS : PlayMode::WORDS);
  const int keys = data[1];
  const int hits = data[2] % (keys + 1);
  const char32_t first = data[3] == 0 ? U'a' : static_cast<char32_t>(data[3]) << 4;
  for (int i = 0; i < keys; ++i) {
    if (i >= hits && i % 3 == 0) {
      tally.countRepeat();
    } else {
      tally.countKey(first + static_cast<char32_t>(i % 26), i < hits ? 1 : 0);
    }
  }
  tally.setTimeInPlay(1000LL * keys);
  return history_file::gameRecord(tally, hits, 1796083200 + n, Pace::FAST, "a b%c-.txt");
}

std::size_t gamesIn(const history_file::History& history) {
  std::size_t games = history.games.size();
  for (const history_file::MonthSummary& month : history.months) {
    games += static_cast<std::size_t>(month.games);
  }
  return games;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::vector<history_file::GameRecord> games;
  for (int n = 0; n < data[0] % 4; ++n) games.push_back(gameOf(data, n));
  const std::string content(reinterpret_cast<const char*>(data + 4), size - 4);

  history_file::History parsed;
  const int skipped = history_file::parse(content, &parsed);
  check(skipped >= -1, "a parse says how many lines it skipped");
  check(skipped != -1 || (parsed.games.empty() && parsed.months.empty()),
        "a text that is no history gives none");
  const std::string written = history_file::format(parsed);
  history_file::History again;
  check(history_file::parse(written, &again) == 0, "what is written reads back whole");
  check(history_file::format(again) == written, "what is written reads back as itself");

  const std::string path = ko_fuzz::writeFile("history.txt", data + 4, size - 4);
  const std::string aside = path + ".unreadable";
  std::remove(aside.c_str());
  check(history_file::format(history_file::read(path)) == written,
        "the file reads as its text parses");

  std::string kept;
  check(history_file::addGames(path, games, std::chrono::milliseconds(0), &kept) == 0,
        "saving into a writable directory succeeds");
  const bool whole = content.empty() || skipped == 0;
  check(kept == (whole ? "" : aside), "a damaged file is kept aside, nothing else");
  std::string kept_text;
  check(kept.empty() || (ko_fuzz::readFile(aside, &kept_text) && kept_text == content),
        "the kept file holds what the file held");
  std::string after_text;
  check(ko_fuzz::readFile(path, &after_text), "the history exists after a save");
  history_file::History after;
  check(history_file::parse(after_text, &after) == 0, "a saved history is whole");
  check(after.games.size() <= history_file::MAX_GAMES, "the games kept one by one are bounded");
  history_file::History expected = parsed;
  expected.games.insert(expected.games.end(), games.begin(), games.end());
  check(after_text == history_file::format(history_file::folded(expected)),
        "the save adds exactly the games");
  // Unless a month's count stopped growing at its cap.
  bool capped = false;
  for (const history_file::MonthSummary& month : after.months) {
    capped = capped || month.games == history_file::MAX_COUNT;
  }
  check(capped || gamesIn(after) == gamesIn(parsed) + games.size(), "no game is lost");

  for (const std::string& entry : ko_fuzz::scratchEntries()) {
    check(
        entry == "history.txt" || entry == "history.txt.lock" || entry == "history.txt.unreadable",
        "no temporary file is left");
  }
  return 0;
}
