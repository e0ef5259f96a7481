#pragma once

#include <string>

// Needs the engine started (a window on a display).
void benchDrawing();
// The child's side of the comparison with libtcod: the cases of Cases.h in
// the designed window and fullscreen, on the path this process's
// environment chooses, printed as "<size> <case> <ms per frame>" lines;
// only one size or case if named (for profiling one of them).
void benchDrawCases(const std::string& only_size = "", const std::string& only_case = "",
                    int frames = 60);
// The cases of Cases.h on the copy path and the swap path (each in a child
// of this program) against libtcod's two renderers, in the designed window
// and fullscreen: best of 3 interleaved rounds. Needs no engine started.
void benchAgainstTcod();
// 24-bit inks on per-cell boxes against the eight named colours.
void benchCellColors();
