// What the player chose for the games to come, on the command line or on
// the title screen. Each game reads it as it starts; nothing here changes
// a game already under way.
#pragma once

#include <string>

// How a block's line is typed away: its letters erased in any order (the
// game as it always played), or its characters typed in order.
enum class PlayMode { LETTERS, WORDS };

// How fast the blocks come at the start of a game; NORMAL is the game as
// it always played.
enum class Pace { GENTLE, NORMAL, FAST };

struct PlayChoices {
  PlayMode mode = PlayMode::LETTERS;
  Pace pace = Pace::NORMAL;
  // A file of the player's own block texts; empty for the built-in ones.
  std::string texts_file;
  // Music and sounds off.
  bool muted = false;
  // Practice of the player's weak keys: typed in order whatever the mode,
  // the blocks' texts chosen to hold the keys the history says are missed
  // most.
  bool practice = false;
};

// The one set of choices of this run.
PlayChoices& playChoices();
// The way the next game is typed: the mode, or in order for practice.
PlayMode playedMode(const PlayChoices& choices);
