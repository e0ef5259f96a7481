#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace atomic_file {

namespace {

// A temporary younger than this may belong to a save still in progress
// (of a program that takes no lock), so it is left alone.
const time_t STALE_AGE_SECONDS = 10;
// A temporary's name ends in this many random letters or digits.
const std::size_t TEMP_SUFFIX_LENGTH = 6;
const char TEMP_MARKER[] = ".korvane-save.";
const char SUFFIX_CHARACTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Names tried before a save gives up: another file already holding each
// of them means something else is wrong.
const int TEMP_NAME_TRIES = 100;
const char ASIDE_MARKER[] = ".unreadable";
const int ASIDE_NAMES = 9;

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether name has the form temporaryName() gives a temporary of base.
bool isTemporaryName(const std::string& name, const std::string& base) {
  const std::string prefix = temporaryName(base, "");
  if (name.size() != prefix.size() + TEMP_SUFFIX_LENGTH) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// Six letters and digits that differ between calls and processes. Not the
// game's rand(), whose sequence the game's play must keep to itself; and
// not secret, since the temporary is created exclusively and not followed
// through a link.
std::string randomSuffix() {
  static unsigned long long state = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  state = state * 6364136223846793005ULL + 1442695040888963407ULL +
          static_cast<unsigned long long>(now.tv_nsec) +
          (static_cast<unsigned long long>(getpid()) << 32);
  unsigned long long bits = state ^ (state >> 29);
  std::string suffix;
  const std::size_t choices = sizeof SUFFIX_CHARACTERS - 1;
  for (std::size_t i = 0; i < TEMP_SUFFIX_LENGTH; ++i) {
    suffix += SUFFIX_CHARACTERS[bits % choices];
    bits /= choices;
  }
  return suffix;
}

// A new temporary beside target, open for writing, its name in *p_path;
// -1 when none can be made. Created with the mode the umask allows, as
// any new file of the player's is.
int createTemporary(const std::string& target, std::string* p_path) {
  for (int i = 0; i < TEMP_NAME_TRIES; ++i) {
    *p_path = temporaryName(target, randomSuffix());
    const int fd =
        open(p_path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string resolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::string();
    const std::string link_target(target, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    // A relative target is relative to the link's own directory.
    if (link_target[0] == '/' || slash == std::string::npos) {
      path = link_target;
    } else {
      path = path.substr(0, slash + 1) + link_target;
    }
  }
  return std::string();
}

bool isPlainFile(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool readStart(const std::string& path, std::size_t limit, std::string* p_text) {
  p_text->clear();
  // Non-blocking, since opening a FIFO with no writer would wait forever;
  // anything but a plain file is then refused before a byte is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  std::string text(limit + 1, '\0');
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, &text[done], text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  if (!ok) return false;
  text.resize(done);
  p_text->swap(text);
  return true;
}

std::string temporaryName(const std::string& target, const std::string& suffix) {
  return directoryOf(target) + "." + baseOf(target) + TEMP_MARKER + suffix;
}

int replace(const std::string& target, const std::string& text) {
  std::string temp_path;
  const int fd = createTemporary(target, &temp_path);
  if (fd < 0) return -1;
  // The player may have narrowed (or widened) who can read their file;
  // the new contents must not undo that.
  struct stat old_info {};
  if (stat(target.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode)) {
    fchmod(fd, old_info.st_mode & 0777);
  }
  const bool written = writeAll(fd, text) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temp_path.c_str(), target.c_str()) != 0) {
    std::remove(temp_path.c_str());
    return -1;
  }
  return 0;
}

int keepAside(const std::string& target, std::string* p_name) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  // A second link, never a rename: target stays in place until the save
  // replaces it, and an earlier kept file is never overwritten.
  for (int i = 1; i <= ASIDE_NAMES; ++i) {
    *p_name = target + ASIDE_MARKER + (i == 1 ? std::string() : "." + std::to_string(i));
    if (link(target.c_str(), p_name->c_str()) == 0) return 0;
    if (errno != EEXIST) break;
  }
  p_name->clear();
  return -1;
}

int update(const std::string& target, std::chrono::milliseconds wait,
           const std::function<bool()>& holds_damage, const std::function<std::string()>& compose,
           std::string* p_kept_aside) {
  // The lock keeps two games ending at once from losing one's figures.
  const SaveLock lock(target, wait);
  if (lock.getState() == SaveLock::BUSY) return 1;
  std::string aside;
  if (holds_damage() && keepAside(target, &aside) != 0) return -1;
  if (replace(target, compose()) != 0) {
    // The file is still in place: a second name would only use one up.
    if (!aside.empty()) unlink(aside.c_str());
    return -1;
  }
  if (p_kept_aside != nullptr) *p_kept_aside = aside;
  return 0;
}

SaveLock::SaveLock(const std::string& target, std::chrono::milliseconds wait)
    : fd(open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)),
      state(NO_LOCK_FILE) {
  if (fd < 0) return;
  // Lock files of older versions were readable by all, enough for another
  // user to hold a shared lock on them.
  struct stat info {};
  if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 077) != 0) {
    fchmod(fd, 0600);
  }
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      state = HELD;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= give_up) break;
    usleep(2000);
  }
  state = errno == EWOULDBLOCK ? BUSY : NO_LOCK_FILE;
}

SaveLock::~SaveLock() {
  if (fd >= 0) close(fd);
}

SaveLock::State SaveLock::getState() const { return state; }

int removeStaleTemporaries(const std::string& path, off_t max_size) {
  const std::string target = resolveLinks(path);
  if (target.empty()) return 0;
  // Holding the lock, no other process of this program is between creating
  // a temporary and renaming it; while another holds it, leave everything.
  const SaveLock lock(target, std::chrono::milliseconds(0));
  if (lock.getState() != SaveLock::HELD) return 0;
  const std::string dir = directoryOf(target);
  const std::string base = baseOf(target);
  DIR* p_dir = opendir(dir.empty() ? "." : dir.c_str());
  if (p_dir == nullptr) return 0;
  const time_t now = time(nullptr);
  int removed = 0;
  while (const dirent* p_entry = readdir(p_dir)) {
    const std::string name = p_entry->d_name;
    if (!isTemporaryName(name, base)) continue;
    const std::string temp_path = dir + name;
    struct stat info {};
    if (lstat(temp_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (info.st_uid != geteuid() || info.st_size > max_size) continue;
    if (now - info.st_mtime < STALE_AGE_SECONDS) continue;
    if (unlink(temp_path.c_str()) == 0) ++removed;
  }
  closedir(p_dir);
  return removed;
}

}  // namespace atomic_file
