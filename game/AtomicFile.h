// Small files that the game keeps between runs (the high score, the typing
// record): read without ever blocking or reading much, and replaced
// atomically under a lock, so that a crash, a full disk or another game
// ending at once leaves either the old contents or the new ones.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace atomic_file {

// What some editors put before the first line of a text file they save.
const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// The file a save must replace: path with symbolic links followed, so that
// a link stays a link and its target gets the new contents. Empty for a
// loop or an unreadable link.
std::string resolveLinks(std::string path);

// Up to limit + 1 bytes from the start of path, so that the caller can tell
// a file longer than limit. Returns false, leaving *p_text empty, when path
// is not a regular file or cannot be read. A FIFO or device is never
// opened for reading, so nothing blocks.
bool readStart(const std::string& path, std::size_t limit, std::string* p_text);
// Whether path itself, not a link's target, is a regular file: one that
// readStart could not read (its permissions taken away, say) still holds
// data, damaged rather than absent.
bool isPlainFile(const std::string& path);

// Replaces target's contents by text: a temporary file beside it, synced
// and renamed over it. The file keeps the permissions it had; a new one gets
// those the umask allows. Returns 0, or -1 with target untouched.
int replace(const std::string& target, const std::string& text);

// The name replace() gives a temporary for target, with suffix standing for
// its six random letters and digits: hidden, and marked as the program's
// own, so that no file a person keeps beside target looks like one.
std::string temporaryName(const std::string& target, const std::string& suffix);

// Keeps the file target a second name, "<target>.unreadable" (or ".2" up to
// ".9" after it when that is taken), so that replacing target loses nothing
// of it. Sets *p_name to the name. Returns 0, or -1 when target is not a
// plain file or every name is taken.
int keepAside(const std::string& target, std::string* p_name);

// An exclusive lock on "<file>.lock", held for the object's lifetime. The
// lock file stays: removing it would let a waiting process lock a file that
// is no longer the one others find. Only its owner may open it (0600), so
// that no other user can hold it and keep the player's saves out.
class SaveLock {
 public:
  enum State { HELD, BUSY, NO_LOCK_FILE };

  SaveLock(const std::string& target, std::chrono::milliseconds wait);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  State getState() const;

 private:
  int fd;
  State state;
};

// How long a save waits for another process's save to finish, unless told
// otherwise. Saves take milliseconds; a holder that stays longer is stopped
// or stuck. The game itself never waits while it plays (see ResultSaver).
const std::chrono::milliseconds LOCK_WAIT(2000);

// A save of a file that holds what earlier saves gathered: under target's
// lock, holds_damage() reads the file and says whether it holds data it
// could not read, which is then kept aside (keepAside) so that nothing is
// lost; compose() gives the new contents, which replace the old. Returns 0
// with the aside name, if any, in *p_kept_aside; 1 when another process's
// save held the lock past wait; -1 with target untouched.
int update(const std::string& target, std::chrono::milliseconds wait,
           const std::function<bool()>& holds_damage, const std::function<std::string()>& compose,
           std::string* p_kept_aside);

// Removes the temporaries that killed saves left beside path: only names
// of the form temporaryName() gives, plain files owned by this user, no
// bigger than max_size, older than a few seconds, and only while no other
// process holds the lock. Returns how many went.
int removeStaleTemporaries(const std::string& path, off_t max_size);

}  // namespace atomic_file
