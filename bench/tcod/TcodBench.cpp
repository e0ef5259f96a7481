// The same screens as the engine's drawing bench (../Cases.h), drawn with
// libtcod through its SDL2 and OpenGL 2 renderers, in a 1024 x 768 window
// and in one as big as the bench's screen (1920 x 1080), for the ratios in
// one table. The big one is a window covering the screen rather than
// fullscreen, which on a display with no window manager keeps the window's
// first size. Prints one line per
// renderer, size and case: "<renderer> <size> <case> <ms per frame>".
#include <libtcod.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "../Cases.h"

namespace {

using bench_cases::COLUMNS;
using bench_cases::ROWS;

const TCOD_ColorRGB INKS[8] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                               {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

void fill(TCOD_Console* console, const bench_cases::Screens& screens) {
  const TCOD_ColorRGB black{0, 0, 0};
  for (int row = 0; row < ROWS; ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      TCOD_console_put_char_ex(console, col, row, screens.glyph(col, row),
                               INKS[screens.ink(col, row)], black);
    }
  }
}

double measure(TCOD_Context* context, TCOD_Console* console, const char* which, int frames) {
  bench_cases::Screens screens(which);
  for (int i = 0; i < 5; ++i) {
    screens.step();
    fill(console, screens);
    TCOD_context_present(context, console, nullptr);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    screens.step();
    fill(console, screens);
    TCOD_context_present(context, console, nullptr);
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  const char* font = argc > 1 ? argv[1] : "ko-font.ttf";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
  if (TCOD_tileset_load_truetype_(font, 13, 32) < 0) {
    std::fprintf(stderr, "tcod bench: cannot load %s: %s\n", font, TCOD_get_error());
    return 1;
  }
  const struct {
    const char* name;
    int type;
  } renderers[] = {{"sdl2", TCOD_RENDERER_SDL2}, {"opengl2", TCOD_RENDERER_OPENGL2}};
  const struct {
    const char* name;
    int width, height;
  } sizes[] = {{"window", 1024, 768}, {"fullscreen", 1920, 1080}};
  for (const auto& size : sizes) {
    for (const auto& r : renderers) {
      TCOD_ContextParams params{};
      params.tcod_version = TCOD_COMPILEDVERSION;
      params.pixel_width = size.width;
      params.pixel_height = size.height;
      params.columns = COLUMNS;
      params.rows = ROWS;
      params.renderer_type = r.type;
      params.tileset = TCOD_get_default_tileset();
      params.vsync = 0;
      params.window_title = "tcod bench";
      TCOD_Context* context = nullptr;
      if (TCOD_context_new(&params, &context) < 0) {
        std::fprintf(stderr, "tcod bench: no %s context: %s\n", r.name, TCOD_get_error());
        continue;
      }
      TCOD_Console* console = TCOD_console_new(COLUMNS, ROWS);
      for (const char* which : bench_cases::NAMES) {
        std::printf("%s %s %s %.3f\n", r.name, size.name, which,
                    measure(context, console, which, frames));
        std::fflush(stdout);
      }
      TCOD_console_delete(console);
      TCOD_context_delete(context);
    }
  }
  return 0;
}
