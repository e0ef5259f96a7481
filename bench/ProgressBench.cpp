/*
 * Writes a temporary history of GAMES games, then times the progress screen on it and prints two
 * table rows. The first row is the median time to construct the screen over OPENINGS openings. The
 * second is the average time of a draw and swapBuffers over FRAMES frames, taken after five
 * untimed frames. The history file and its directory are removed afterwards, whether or not the
 * write succeeded.
 */
#include "ProgressBench.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <korvane/GraphicsManager.h>
#include "HistoryBench.h"
#include "HistoryFile.h"
#include "ProgressScreen.h"
#include "Table.h"

namespace {

using Clock = std::chrono::steady_clock;

const int GAMES = 10000;
const int OPENINGS = 9;
const int FRAMES = 120;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A history file of GAMES games at path; false if it could not be written.
bool writeHistory(const std::string& path) {
  history_file::History history;
  for (int i = 0; i < GAMES; ++i) history.games.push_back(benchGame(i));
  const std::string text = history_file::format(history);
  std::FILE* p_file = std::fopen(path.c_str(), "w");
  if (p_file == nullptr) return false;
  // The write is checked before closing, and fclose is checked too, because buffered bytes can
  // still fail to reach the file when it is closed.
  const bool written = std::fwrite(text.data(), 1, text.size(), p_file) == text.size();
  return std::fclose(p_file) == 0 && written;
}

// Median milliseconds of opening the screen, as H on the title does.
double openingMs(const std::string& path) {
  std::vector<double> times;
  for (int i = 0; i < OPENINGS; ++i) {
    const Clock::time_point start = Clock::now();
    auto* p_screen = new ProgressScreen(path);
    times.push_back(millisecondsSince(start));
    delete p_screen;
  }
  std::sort(times.begin(), times.end());
  // With OPENINGS at 9, the sorted index 9 / 2 = 4 is the fifth of nine, the middle time.
  return times[times.size() / 2];
}

// Milliseconds per frame of the screen drawn and shown.
double frameMs(const std::string& path) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  auto* p_screen = new ProgressScreen(path);
  // These five frames are not timed, so work done only on the first draws stays out of the
  // average.
  for (int i = 0; i < 5; ++i) {
    p_screen->draw();
    graphics.swapBuffers();
  }
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < FRAMES; ++i) {
    p_screen->draw();
    graphics.swapBuffers();
  }
  // The average per frame: for example, 600 ms over 120 frames gives 5.00 ms.
  const double ms = millisecondsSince(start) / FRAMES;
  delete p_screen;
  return ms;
}

}  // namespace

void benchProgressScreen() {
  // mkdtemp rewrites the six X's in place, so the name must be a writable array.
  char dir[] = "/tmp/korvane-bench-progress.XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    std::fprintf(stderr, "bench: no temporary directory for the history\n");
    return;
  }
  const std::string path = std::string(dir) + "/history.txt";
  if (writeHistory(path)) {
    printSection("Progress screen on 10,000 games, 1024 x 768");
    printRow("opening it: read, figures, rows, colours (median of 9), ms",
             format("%.1f", openingMs(path)));
    const double frame_ms = frameMs(path);
    printRow("a frame of it, drawn and shown, ms (60 Hz: 16.7)", format("%.2f", frame_ms));
  } else {
    std::fprintf(stderr, "bench: cannot write %s\n", path.c_str());
  }
  // Runs on both branches: if the file was never created, unlink just fails, and rmdir then
  // removes the empty directory.
  unlink(path.c_str());
  rmdir(dir);
}
