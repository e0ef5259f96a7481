// Feeds arbitrary typing record files, and a game to add to them, to the
// record code. A file either parses into a possible record, which writes
// back into text that parses to the same record, or counts as no history;
// adding a game always leaves a good record one game longer, and no
// temporary file behind (only the lock that serialises saves, and the
// unreadable file kept aside).
//
// Input layout: byte 0 is the game's typed keys, byte 1 its hits (at most
// the keys; every third key of the rest is a repeat, the others misses),
// byte 2 the characters each hit removes (its top bit set: a game typed in
// order), byte 3 its steps in tens (each 33 ms in play); the rest is the
// file's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "FuzzSupport.h"
#include "StatsFile.h"

using ko_fuzz::check;

namespace {

bool sameRecord(const stats_file::TypingRecord& a, const stats_file::TypingRecord& b) {
  return stats_file::format(a) == stats_file::format(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  TypingTally game((data[2] & 0x80) != 0 ? PlayMode::WORDS : PlayMode::LETTERS);
  const int keys = data[0];
  const int hits = data[1] % (keys + 1);
  for (int i = 0; i < keys; ++i) {
    if (i >= hits && i % 3 == 0) {
      game.countRepeat();
    } else {
      game.countKey(static_cast<char>('a' + i % 26), i < hits ? data[2] : 0);
    }
  }
  for (int i = 0; i < data[3] * 10; ++i) game.countStep();
  game.setTimeInPlay(static_cast<long long>(game.getSteps()) * STEP_MILLISECONDS);
  const std::string content(reinterpret_cast<const char*>(data + 4), size - 4);

  stats_file::TypingRecord parsed;
  const bool good = stats_file::parse(content, &parsed) == 0;
  if (good) {
    stats_file::TypingRecord again;
    check(stats_file::parse(stats_file::format(parsed), &again) == 0, "a record writes back");
    check(sameRecord(parsed, again), "a written record reads back as itself");
  }

  const std::string path = ko_fuzz::writeFile("stats.txt", data + 4, size - 4);
  const std::string aside = path + ".unreadable";
  std::remove(aside.c_str());
  check(sameRecord(stats_file::read(path), good ? parsed : stats_file::TypingRecord()),
        "the file reads as its text parses, or as no history");

  stats_file::TypingRecord before;
  std::string kept;
  check(stats_file::addGame(path, game, &before, &kept) == 0,
        "saving into a writable directory succeeds");
  // Whatever held something but no record is kept, whole, for the player.
  bool blank = content.size() <= stats_file::MAX_SIZE;
  for (char c :
       content.compare(0, 3, atomic_file::BYTE_ORDER_MARK) == 0 ? content.substr(3) : content) {
    blank = blank && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
  }
  check(kept == (good || blank ? "" : aside), "an unreadable file is kept aside, nothing else");
  std::string kept_text;
  check(kept.empty() || (ko_fuzz::readFile(aside, &kept_text) && kept_text == content),
        "the kept file holds what the file held");
  check(sameRecord(before, good ? parsed : stats_file::TypingRecord()),
        "the game is added to the file's record, or to none");
  std::string after_text;
  check(ko_fuzz::readFile(path, &after_text), "the record exists after a save");
  stats_file::TypingRecord after;
  check(stats_file::parse(after_text, &after) == 0, "a saved record is good");
  check(sameRecord(after, stats_file::withGame(before, game)), "the save adds exactly the game");
  // Of the game's own way of playing; the other way's figures stay.
  const PlayMode mode = game.getMode();
  const PlayMode other = mode == PlayMode::WORDS ? PlayMode::LETTERS : PlayMode::WORDS;
  const long long games = after.of(mode).games;
  check(games == before.of(mode).games + 1 || games == stats_file::MAX_COUNT, "one game more");
  check(after.of(other).games == before.of(other).games, "none of the other way");

  for (const std::string& entry : ko_fuzz::scratchEntries()) {
    check(entry == "stats.txt" || entry == "stats.txt.lock" || entry == "stats.txt.unreadable",
          "no temporary file is left");
  }
  return 0;
}
