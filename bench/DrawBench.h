#pragma once

// Needs the engine started (a window on a display).
void benchDrawing();
// 24-bit inks on per-cell boxes against the eight named colours.
void benchCellColors();
