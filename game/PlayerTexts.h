// The player's own block texts, for the games to come: the file chosen on
// the command line or on the title, read through texts_file when chosen
// (not in the key that starts a game, which a big file would hold up),
// kept for the run and read again only when it changes. In the letters mode only what
// its keys type is kept of each text (see texts_file::lettersOnly). One per
// process, like the contents cache.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "PlayChoices.h"
#include "TextsFile.h"

// Where a player keeps files of texts to choose from on the title.
const std::string TEXTS_FOLDER = "../data/texts";
// Files of the folder offered on the title, at most.
const std::size_t MAX_LISTED_TEXTS_FILES = 100;

class PlayerTexts {
 public:
  static PlayerTexts& getInstance();
  PlayerTexts(const PlayerTexts&) = delete;
  PlayerTexts& operator=(const PlayerTexts&) = delete;

  // The texts of the file at path for a game of this mode; empty when the
  // file gives none, and then the log says why and that the built-in texts
  // are played. A problem is logged once for each state of the file and
  // mode asked for.
  const std::vector<std::string>& getTexts(const std::string& path, PlayMode mode);
  // The problem of the last read; empty when the file was read whole.
  const std::string& getProblem() const;

 private:
  PlayerTexts() = default;

  // What tells one state of a file from another without reading it.
  struct Stamp {
    ino_t inode = 0;
    off_t size = 0;
    long long modified_ns = 0;
    bool operator==(const Stamp& other) const;
  };
  static Stamp stampOf(const std::string& path);

  bool loaded = false;
  std::string loaded_path;
  Stamp loaded_stamp;
  // The file's texts as read, whatever the mode.
  texts_file::Reading file_texts;
  PlayMode logged_mode = PlayMode::LETTERS;
  // The texts for the mode last asked for.
  std::vector<std::string> texts;
  std::string problem;
};

// The names of the regular files in folder, sorted, at most
// MAX_LISTED_TEXTS_FILES; empty when there is no such folder.
std::vector<std::string> listTextsFolder(const std::string& folder = TEXTS_FOLDER);
