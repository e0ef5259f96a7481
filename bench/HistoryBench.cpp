/*
 * Builds a synthetic history of 10,000 games with benchGame, writes it as text into a fresh
 * temporary directory, then times reading it back, the summary and CSV reports and saves through
 * addGames. Each timing is the median of nine runs and is printed as a table row. The temporary
 * files and directory are removed at the end.
 */
#include "HistoryBench.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "HistoryFile.h"
#include "HistoryReport.h"
#include "Table.h"

namespace {

const int GAMES = 10000;
const int ROUNDS = 9;

}  // namespace

// Deterministic in i, so every run measures the same history: 26 letters with 5 to 24 presses and
// 0 to 3 misses each, plus the space at 60 and 2, giving 27 keys.
history_file::GameRecord benchGame(int i) {
  history_file::GameRecord game;
  // Each game ends i * 3600 seconds after the first, so games are an hour apart.
  game.ended = 1796083200LL + i * 3600LL;
  game.mode = i % 3 == 0 ? PlayMode::WORDS : PlayMode::LETTERS;
  game.texts = i % 5 == 0 ? "my texts.txt" : "";
  game.points = 40 + i % 60;
  game.milliseconds = 120000 + i % 90000;
  for (char32_t ch = 'a'; ch <= 'z'; ++ch) {
    const long long typed = 5 + (ch + i) % 20;
    const long long missed = (ch * 7 + i) % 4;
    game.key_counts[ch] = {typed, missed};
    game.keys += typed;
    game.typos += missed;
  }
  game.key_counts[' '] = {60, 2};
  game.keys += 60;
  game.typos += 2;
  // Keys are at least 60 from the space alone, so the accuracy division never divides by zero.
  game.hits = game.keys - game.typos;
  // For example, 300 hits in 120000 ms gives 300 * 12000 / 120000 = 30.
  game.wpm = game.hits * 12000 / game.milliseconds;
  game.accuracy = static_cast<int>(game.hits * 100 / game.keys);
  return game;
}

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The median of ROUNDS runs of what, in milliseconds.
template <typename What>
double medianMs(What what) {
  std::vector<double> times;
  for (int i = 0; i < ROUNDS; ++i) {
    const auto start = std::chrono::steady_clock::now();
    what();
    times.push_back(millisecondsSince(start));
  }
  std::sort(times.begin(), times.end());
  // With ROUNDS odd at 9, index 4 is the exact middle of the sorted times.
  return times[times.size() / 2];
}

}  // namespace

void benchHistory() {
  printSection("History of games (10,000 games of 27 keys each; median of 9)");
  // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
  char dir[] = "/tmp/korvane-bench-history.XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    std::fprintf(stderr, "bench: no temporary directory for the history\n");
    return;
  }
  const std::string path = std::string(dir) + "/history.txt";
  history_file::History history;
  for (int i = 0; i < GAMES; ++i) history.games.push_back(benchGame(i));
  const std::string text = history_file::format(history);
  std::FILE* p_file = std::fopen(path.c_str(), "w");
  // If fopen fails, the short-circuit skips fwrite and only the error is printed.
  if (p_file == nullptr || std::fwrite(text.data(), 1, text.size(), p_file) != text.size()) {
    std::fprintf(stderr, "bench: cannot write %s\n", path.c_str());
  }
  if (p_file != nullptr) std::fclose(p_file);
  printRow("file size, KiB", format("%.0f", static_cast<double>(text.size()) / 1024));

  std::size_t read_games = 0;
  const double read_ms = medianMs([&] { read_games = history_file::read(path).games.size(); });
  printRow("read at start, ms (under 50)", format("%.1f", read_ms));
  // A count other than GAMES means the read timing covered a short or failed read.
  if (read_games != GAMES) std::fprintf(stderr, "bench: read %zu games\n", read_games);
  const double summary_ms = medianMs([&] { history_report::summary(history); });
  printRow("summary of the trend, ms", format("%.1f", summary_ms));
  const double csv_ms = medianMs([&] { history_report::csv(history); });
  printRow("CSV of every game, ms", format("%.1f", csv_ms));
  // The first save folds 5,001 games into months; later ones fold one each.
  const std::vector<history_file::GameRecord> one = {benchGame(GAMES)};
  const auto start = std::chrono::steady_clock::now();
  history_file::addGames(path, one, std::chrono::milliseconds(0));
  printRow("first save (folds 5,001 games, with fsync), ms",
           format("%.1f", millisecondsSince(start)));
  const double save_ms =
      medianMs([&] { history_file::addGames(path, one, std::chrono::milliseconds(0)); });
  printRow("a save of 5,000 games (with fsync), ms", format("%.1f", save_ms));

  // rmdir only removes an empty directory, so both files go first.
  for (const char* name : {"history.txt", "history.txt.lock"}) {
    unlink((std::string(dir) + "/" + name).c_str());
  }
  rmdir(dir);
}
