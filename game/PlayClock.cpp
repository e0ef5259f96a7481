#include "PlayClock.h"

#include <chrono>

#include <korvane/Pause.h>

namespace play_clock {

namespace {

play_clock::Source p_source = nullptr;

}  // namespace

int64_t now() {
  if (p_source != nullptr) return p_source();
  // Steady, unlike the loop's clock, so that setting the system's time
  // during a game neither adds nor takes time in play.
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
  return ms - ko::Pause::getTimePaused();
}

void setSource(Source source) { p_source = source; }

}  // namespace play_clock
