/*
 * Keeps one process-wide copy of the texts last read, with the path and file stamp they came from,
 * and rereads only when either differs.
 */
#include "ContentsCache.h"

#include <sys/stat.h>

#include "ContentsFile.h"

ContentsCache& ContentsCache::getInstance() {
  static ContentsCache cache;
  return cache;
}

const std::vector<std::string>& ContentsCache::getTexts(const std::string& path) {
  // Taken before reading: a change made while it is read shows next time.
  const Stamp stamp = stampOf(path);
  if (loaded && path == loaded_path && stamp == loaded_stamp) return texts;
  texts = readContentsFile(path);
  loaded = true;
  loaded_path = path;
  loaded_stamp = stamp;
  return texts;
}

bool ContentsCache::Stamp::operator==(const Stamp& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified_ns == other.modified_ns && changed_ns == other.changed_ns;
}

// Through links, as the file is read.
ContentsCache::Stamp ContentsCache::stampOf(const std::string& path) {
  Stamp stamp;
  struct stat info {};
  // A file that cannot be stat'ed gets the all-zero stamp, so one that stays missing is not
  // reread.
  if (stat(path.c_str(), &info) != 0) return stamp;
  const long long ns_per_s = 1000000000LL;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  // Seconds and nanoseconds folded together: 2 s and 5 ns give 2000000005.
  stamp.modified_ns = info.st_mtim.tv_sec * ns_per_s + info.st_mtim.tv_nsec;
  stamp.changed_ns = info.st_ctim.tv_sec * ns_per_s + info.st_ctim.tv_nsec;
  return stamp;
}
