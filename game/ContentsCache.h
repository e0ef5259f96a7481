// The block texts, kept for the whole run: the contents file is read as the
// game starts, and each game's spawner takes its texts from here, so that P
// starts a game at once whatever the file holds. The file is read again
// only when it has changed since (a player editing the texts between
// games). One per process, like the engine's managers.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ContentsCache {
 public:
  static ContentsCache& getInstance();
  ContentsCache(const ContentsCache&) = delete;
  ContentsCache& operator=(const ContentsCache&) = delete;

  // The texts of the file at path (see readContentsFile), read now only if
  // it was not read before or has changed since.
  const std::vector<std::string>& getTexts(const std::string& path);

 private:
  // What tells one state of a file from another without reading it; a
  // missing file is all zeros.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified_ns = 0;
    long long changed_ns = 0;
    bool operator==(const Stamp& other) const;
  };
  static Stamp stampOf(const std::string& path);

  ContentsCache() = default;

  bool loaded = false;
  std::string loaded_path;
  Stamp loaded_stamp;
  std::vector<std::string> texts;
};
