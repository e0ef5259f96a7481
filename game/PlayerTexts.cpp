/*
 * getTexts reads the file again only when the path or its stat stamp has changed since the last
 * read. On every call it rebuilds the list for the mode asked for from the texts kept, and logs a
 * problem only on a fresh read or a change of mode. listTextsFolder lists the regular, non-hidden
 * files of a folder.
 */
#include "PlayerTexts.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <korvane/LogManager.h>
#include "TextsFile.h"

PlayerTexts& PlayerTexts::getInstance() {
  static PlayerTexts player_texts;
  return player_texts;
}

const std::vector<std::string>& PlayerTexts::getTexts(const std::string& path, PlayMode mode) {
  // Taken before reading: a change made while it is read shows next time.
  const Stamp stamp = stampOf(path);
  const bool read_now = !loaded || path != loaded_path || !(stamp == loaded_stamp);
  if (read_now) {
    file_texts = texts_file::read(path);
    loaded = true;
    loaded_path = path;
    loaded_stamp = stamp;
  }
  texts.clear();
  for (const std::string& text : file_texts.texts) {
    // The letters mode keeps only what its keys type; a text left empty by this is dropped.
    const std::string kept = mode == PlayMode::LETTERS ? texts_file::lettersOnly(text) : text;
    if (!kept.empty()) texts.push_back(kept);
  }
  problem = file_texts.problem;
  // The file read without a problem, but the letters mode left nothing of it to type.
  if (texts.empty() && problem.empty()) {
    problem = "texts file " + path + " holds no letters to type in the letters mode";
  }
  // Said once for each state of the file and mode, not at every game.
  if (!problem.empty() && (read_now || mode != logged_mode)) {
    ko::LogManager::getInstance().writeLog("%s%s", problem.c_str(),
                                           texts.empty() ? "; playing the built-in texts" : "");
  }
  logged_mode = mode;
  return texts;
}

const std::string& PlayerTexts::getProblem() const { return problem; }

bool PlayerTexts::Stamp::operator==(const Stamp& other) const {
  return inode == other.inode && size == other.size && modified_ns == other.modified_ns;
}

PlayerTexts::Stamp PlayerTexts::stampOf(const std::string& path) {
  Stamp stamp;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return stamp;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  // Seconds and nanoseconds are joined into one count, so a change within the same second still
  // shows.
  stamp.modified_ns = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
  return stamp;
}

std::vector<std::string> listTextsFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* p_dir = opendir(folder.c_str());
  if (p_dir == nullptr) return names;
  // Hidden files are an editor's or the system's, not texts.
  while (const dirent* p_entry = readdir(p_dir)) {
    const std::string name = p_entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat info {};
    // stat follows links, so a link to a regular file is listed; an entry that cannot be stat'ed
    // is skipped.
    if (stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    names.push_back(name);
  }
  closedir(p_dir);
  // The names are sorted before the cut, so the names kept are the first in byte order.
  std::sort(names.begin(), names.end());
  if (names.size() > MAX_LISTED_TEXTS_FILES) names.resize(MAX_LISTED_TEXTS_FILES);
  return names;
}
