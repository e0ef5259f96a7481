// The clock that times play for the typing figures: a steady clock, less
// the time the engine's pause held the game still. One for the whole
// process; tests that step the loop without real time put a source of
// their own in its place.
#pragma once

#include <cstdint>

namespace play_clock {

// Milliseconds of play since an arbitrary start; only differences count.
int64_t now();

// A replacement for the steady clock, read by now() in its place (the
// pause is then left to it); nullptr puts the steady clock back.
using Source = int64_t (*)();
void setSource(Source source);

}  // namespace play_clock
