// The typing game's entry: reads the command line, brings the engine up,
// loads the game's resources, places the title screen and the pause key,
// and runs the loop.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include <korvane/EventKeyboard.h>
#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>
#include <korvane/Pause.h>
#include <korvane/WorldManager.h>
#include "CommandLine.h"
#include "GameSetup.h"
#include "HistoryFile.h"
#include "HistoryReport.h"
#include "PlayerTexts.h"
#include "SoundSwitch.h"
#include "WindowIcon.h"
#include "game.h"

namespace {

// Where the player started the game: the launcher moves to the game's own
// directory first and says where it came from.
std::string startDir() {
  const char* p_dir = std::getenv("KO_START_DIR");
  if (p_dir != nullptr && p_dir[0] == '/') return p_dir;
  char here[4096];
  return getcwd(here, sizeof here) != nullptr ? here : "";
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine command_line =
      readCommandLine(std::vector<std::string>(argv + 1, argv + argc), startDir());
  switch (command_line.action) {
    case CommandLine::HELP:
      std::cout << usageText();
      return 0;
    case CommandLine::VERSION:
      std::cout << "korvane " << KO_VERSION << "\n";
      return 0;
    case CommandLine::USAGE_ERROR:
      std::cerr << "korvane: " << command_line.error << "\n" << usageText();
      return USAGE_ERROR_STATUS;
    case CommandLine::STATS: {
      const history_file::History history = history_file::read(HISTORY_FILE);
      std::cout << (command_line.stats == StatsFormat::SUMMARY ? history_report::summary(history)
                                                               : history_report::csv(history));
      std::cout.flush();
      return std::cout.good() ? 0 : 1;
    }
    case CommandLine::PLAY:
      break;
  }
  playChoices() = command_line.choices;
  playChoices().muted = sound_switch::startsMuted(command_line.sound, SOUND_FILE);

  srand(static_cast<unsigned>(time(nullptr)));
  ko::LogManager& log = ko::LogManager::getInstance();
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  // Chosen before start-up, so that the window opens that way.
  graphics.setFullscreen(command_line.fullscreen);
  setGameWindowIcon();
  ko::WorldManager::getInstance();
  ko::GameManager& game = ko::GameManager::getInstance();
  if (game.startUp() != 0) {
    log.writeLog("Error starting game manager!");
    game.shutDown();
    return 0;
  }
  const sf::Color dark_blue(7, 61, 147, 255);
  graphics.setBackgroundColor(dark_blue);
  graphics.setBackgroundTextColor(dark_blue);
  log.setFlush(false);
  loadResources();
  // Read now, as the built-in texts are; a file that cannot be played is
  // said where the player looks, not only in the log.
  if (!playChoices().texts_file.empty()) {
    PlayerTexts::getInstance().getTexts(playChoices().texts_file, playChoices().mode);
    const std::string& problem = PlayerTexts::getInstance().getProblem();
    if (!problem.empty()) std::cerr << "korvane: " << problem << "\n";
  }
  populateWorld();
  ko::Pause* p_pause = new ko::Pause(ko::Keyboard::F10);
  // A frozen screen alone looks like a hang; say why and how to go on.
  p_pause->setShowLabel(true);
  p_pause->setLabel(" paused - F10 resumes ");
  game.run();
  game.shutDown();
  return 0;
}
