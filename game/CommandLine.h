// The game's command line, read into what the entry needs: whether to show
// the help or the version, or to play, and how. Nothing here opens a window
// or reads a file, so that every option can be tried in a unit test.
#pragma once

#include <string>
#include <vector>

#include "PlayChoices.h"

// The sound a run starts with: as the player left it last time, or as an
// option says for this run only.
enum class SoundOption { REMEMBERED, OFF, ON };

// How the history of games is printed: every game as CSV, or the trend.
enum class StatsFormat { CSV, SUMMARY };

struct CommandLine {
  enum Action { PLAY, HELP, VERSION, STATS, USAGE_ERROR };
  Action action = PLAY;
  // For USAGE_ERROR: what was wrong, one line without the program's name.
  std::string error;
  bool fullscreen = false;
  // The mode, pace and texts file asked for (the defaults when not);
  // muted is left to sound.
  PlayChoices choices;
  SoundOption sound = SoundOption::REMEMBERED;
  // For STATS.
  StatsFormat stats = StatsFormat::CSV;
};

// Reads args, the arguments after the program's name. A relative texts
// file is taken from start_dir, where the player started the game (the
// launcher changes the working directory). Later options win over earlier
// ones; help and version win over everything, as soon as they are read,
// and printing the history over playing (the other options must still be
// good).
CommandLine readCommandLine(const std::vector<std::string>& args, const std::string& start_dir);

// The help: every option and key.
const char* usageText();

// Status for a command line the game does not understand.
const int USAGE_ERROR_STATUS = 2;
