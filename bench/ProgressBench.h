// The progress screen at its heaviest, on a history of 10,000 games:
// opening it (reading the file and working out its rows and colours, once)
// and a frame of it, drawn and shown, beside the frame time of 60 Hz.
#pragma once

// Needs the engine started (a window on a display).
void benchProgressScreen();
