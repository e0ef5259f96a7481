// A full 80 x 24 screen in every colour, drawn per character and batched:
// the time to submit it, and the time of the whole frame up to the swap,
// in the designed window and fullscreen on the display (1920 x 1080 under
// the bench command), where every glyph is bigger. Then frames as games
// draw them (every cell changing, none, 5 % scattered, falling blocks) on
// the copy path and the swap path, against libtcod's renderers, run as a
// separate program (KO_TCOD_BENCH) on the same display between the
// engine's rounds.
#include "DrawBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

#include <korvane/GraphicsManager.h>
#include "Cases.h"
#include "Table.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void drawScreen(const bench_cases::Screens& screens) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  for (int row = 0; row < bench_cases::ROWS; ++row) {
    for (int col = 0; col < bench_cases::COLUMNS; ++col) {
      graphics.drawCh(ko::Vector(static_cast<float>(col), static_cast<float>(row)),
                      screens.glyph(col, row), static_cast<ko::Color>(screens.ink(col, row)));
    }
  }
}

// Every cell changing, for the rows that compare submission and showing.
void drawCase(const std::string& which, int step) {
  bench_cases::Screens screens(which.c_str());
  for (int i = 0; i <= step % 2; ++i) screens.step();
  drawScreen(screens);
}

double caseMilliseconds(const char* which, int frames) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  bench_cases::Screens screens(which);
  for (int i = 0; i < 5; ++i) {
    screens.step();
    drawScreen(screens);
    graphics.swapBuffers();
  }
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    screens.step();
    drawScreen(screens);
    graphics.swapBuffers();
  }
  return milliseconds(Clock::now() - start) / frames;
}

// Runs a command and reads its "<name...> <number>" lines, keeping the
// smallest number for each name with prefix in front of it.
void keepBestOf(const std::string& command, const std::string& prefix,
                std::map<std::string, double>& best) {
  FILE* p_out = popen(command.c_str(), "r");
  if (p_out == nullptr) return;
  char line[256];
  while (std::fgets(line, sizeof line, p_out) != nullptr) {
    std::string text(line);
    const std::size_t space = text.find_last_of(' ');
    if (space == std::string::npos) continue;
    const std::string key = prefix + text.substr(0, space);
    const double ms = std::atof(text.c_str() + space + 1);
    const auto it = best.find(key);
    if (it == best.end() || ms < it->second) best[key] = ms;
  }
  pclose(p_out);
}

// This program again, in a child, on one path: KO_SWAP_BUFFERS is read when
// a window opens.
std::string onPath(bool swap, const std::string& arguments) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "false";
  self[length] = 0;
  return std::string("KO_SWAP_BUFFERS=") + (swap ? "1" : "0") + " '" + self + "' " + arguments;
}

const char* caseLabel(const std::string& which) {
  if (which == "all") return "every cell changing";
  if (which == "none") return "unchanged";
  if (which == "spread") return "5 % changing, spread";
  return "falling blocks";
}

}  // namespace

void benchAgainstTcod() {
  const int frames = 60;
  std::map<std::string, double> best;
  const char* tcod = std::getenv("KO_TCOD_BENCH");
  const bool with_tcod = tcod != nullptr && *tcod != 0;
  for (int round = 0; round < 3; ++round) {
    keepBestOf(onPath(false, "--draw-cases"), "copy ", best);
    keepBestOf(onPath(true, "--draw-cases"), "swap ", best);
    if (with_tcod) {
      keepBestOf(std::string(tcod) + " ko-font.ttf " + std::to_string(frames), "", best);
    }
  }
  printSection(
      "Frames of 80 x 24 cells against libtcod (ms per frame, best of 3 interleaved rounds; "
      "ratios to the faster libtcod renderer)");
  std::printf("  %-34s %7s %7s %7s %7s %9s %9s\n", "", "copy", "swap", "SDL2", "OpenGL2",
              "copy/best", "swap/best");
  for (const char* size : {"window", "fullscreen"}) {
    for (const char* which : bench_cases::NAMES) {
      const std::string key = std::string(size) + " " + which;
      auto get = [&best](const std::string& k) {
        const auto it = best.find(k);
        return it == best.end() ? 0.0 : it->second;
      };
      const double copy = get("copy " + key), swap = get("swap " + key);
      const double sdl2 = get("sdl2 " + key), gl2 = get("opengl2 " + key);
      const std::string label =
          std::string(size == std::string("window") ? "1024 x 768" : "fullscreen") + ", " +
          caseLabel(which);
      if (sdl2 <= 0 || gl2 <= 0) {
        std::printf("  %-34s %7.2f %7.2f   libtcod not measured (KO_TCOD_BENCH unset?)\n",
                    label.c_str(), copy, swap);
        continue;
      }
      const double faster = std::min(sdl2, gl2);
      std::printf("  %-34s %7.2f %7.2f %7.2f %7.2f %8.2fx %8.2fx\n", label.c_str(), copy, swap,
                  sdl2, gl2, copy / faster, swap / faster);
    }
  }
}

namespace {

struct FrameTimes {
  double submit_ms;
  double total_ms;
};

FrameTimes measure(bool batched, int frames) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  graphics.setBatching(batched);
  for (int i = 0; i < 5; ++i) {  // warm-up: glyphs cached, driver settled
    drawCase("all", i);
    graphics.swapBuffers();
  }
  Clock::duration submit{}, total{};
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    // Every cell changes, so that no frame is drawn over the kept one.
    drawCase("all", i);
    graphics.flush();
    const Clock::time_point submitted = Clock::now();
    graphics.swapBuffers();
    const Clock::time_point shown = Clock::now();
    submit += submitted - start;
    total += shown - start;
  }
  return {milliseconds(submit) / frames, milliseconds(total) / frames};
}

struct ModeTimes {
  FrameTimes per_char{0, 0}, batched{0, 0};
};

void printMode(const std::string& mode, const ModeTimes& t) {
  printRow("submission, per character" + mode, format("%.2f", t.per_char.submit_ms));
  printRow("submission, batched" + mode, format("%.2f", t.batched.submit_ms));
  printRow("submission ratio (per character / batched)" + mode,
           format("%.1fx", t.per_char.submit_ms / t.batched.submit_ms));
  printRow("whole frame to swap, per character" + mode, format("%.2f", t.per_char.total_ms));
  printRow("whole frame to swap, batched" + mode, format("%.2f", t.batched.total_ms));
  printRow("whole frame ratio (per character / batched)" + mode,
           format("%.2fx", t.per_char.total_ms / t.batched.total_ms));
}

}  // namespace

void benchDrawing() {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const int frames = 60;
  const int rounds = 3;
  // Interleaved rounds, so that a busy spell on the machine hits every row
  // alike.
  ModeTimes windowed, fullscreen;
  for (int round = 0; round < rounds; ++round) {
    for (ModeTimes* p_times : {&windowed, &fullscreen}) {
      graphics.setFullscreen(p_times == &fullscreen);
      const FrameTimes a = measure(false, frames), b = measure(true, frames);
      p_times->per_char.submit_ms += a.submit_ms / rounds;
      p_times->per_char.total_ms += a.total_ms / rounds;
      p_times->batched.submit_ms += b.submit_ms / rounds;
      p_times->batched.total_ms += b.total_ms / rounds;
    }
  }
  graphics.setFullscreen(true);
  const sf::Vector2u screen = graphics.getWindow()->getSize();
  graphics.setFullscreen(false);
  printSection("Full frame, 80 x 24 characters in every colour (ms per frame)");
  printMode("", windowed);
  printMode(", fullscreen " + std::to_string(screen.x) + " x " + std::to_string(screen.y),
            fullscreen);
  graphics.setBatching(true);
  benchAgainstTcod();
}

void benchDrawCases(const std::string& only_size, const std::string& only_case, int frames) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  for (const char* size : {"window", "fullscreen"}) {
    if (!only_size.empty() && only_size != size) continue;
    graphics.setFullscreen(size == std::string("fullscreen"));
    for (const char* which : bench_cases::NAMES) {
      if (!only_case.empty() && only_case != which) continue;
      std::printf("%s %s %.3f\n", size, which, caseMilliseconds(which, frames));
      std::fflush(stdout);
    }
  }
  graphics.setFullscreen(false);
}

namespace {

// The full screen of drawCase("all"), every cell changing each frame, in
// one of three palettes: the eight named colours on the default box (the
// clear colour, whose boxes the batch leaves out), the same on a box
// colour of its own (every box drawn), and 24-bit inks each on a box
// colour of its own.
enum class Palette { NAMED, NAMED_ON_BOXES, RGB_ON_BOXES };

void drawPaletteFrame(Palette palette, int step) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const std::string glyphs = "the quick brown fox jumps over the lazy dog SEGMENTATION FAULT";
  const int shift = step % 2 == 1 ? 7 : 0;
  for (int row = 0; row < 24; ++row) {
    for (int col = 0; col < 80; ++col) {
      const ko::Vector at(static_cast<float>(col), static_cast<float>(row));
      const char ch = glyphs[static_cast<size_t>(row * 80 + col + shift) % glyphs.size()];
      if (palette == Palette::RGB_ON_BOXES) {
        const auto r = static_cast<sf::Uint8>(col * 3 + shift),
                   g = static_cast<sf::Uint8>(row * 10);
        graphics.drawCh(at, ch,
                        ko::Ink(sf::Color(r, g, static_cast<sf::Uint8>(255 - r)),
                                sf::Color(g, static_cast<sf::Uint8>(r / 4), 40)));
      } else {
        graphics.drawCh(at, ch, static_cast<ko::Color>((row + col + shift) % 8));
      }
    }
  }
}

double paletteMilliseconds(Palette palette, int frames) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  graphics.setBackgroundTextColor(palette == Palette::NAMED ? sf::Color::Black
                                                            : sf::Color(20, 30, 60));
  for (int i = 0; i < 5; ++i) {
    drawPaletteFrame(palette, i);
    graphics.swapBuffers();
  }
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    drawPaletteFrame(palette, i);
    graphics.swapBuffers();
  }
  return milliseconds(Clock::now() - start) / frames;
}

}  // namespace

void benchCellColors() {
  const int frames = 60;
  const Palette palettes[] = {Palette::NAMED, Palette::NAMED_ON_BOXES, Palette::RGB_ON_BOXES};
  double best[3] = {1e9, 1e9, 1e9};
  for (int round = 0; round < 3; ++round) {
    for (int p = 0; p < 3; ++p)
      best[p] = std::min(best[p], paletteMilliseconds(palettes[p], frames));
  }
  ko::GraphicsManager::getInstance().setBackgroundTextColor(sf::Color::Black);
  printSection(
      "Full frame of 80 x 24 changing cells, batched, 1024 x 768: 24-bit colours on per-cell "
      "boxes (ms per frame, best of 3 interleaved rounds)");
  printRow("eight named colours, default box", format("%.2f", best[0]));
  printRow("eight named colours, a box colour for all", format("%.2f", best[1]));
  printRow("24-bit inks, each cell its own box colour", format("%.2f", best[2]));
  printRow("ratio 24-bit on boxes / eight colours, default box",
           format("%.2fx", best[2] / best[0]));
  printRow("ratio 24-bit on boxes / eight colours on a box colour",
           format("%.2fx", best[2] / best[1]));
}
