#pragma once
// One running game per data folder: two copies on one folder would each keep their own coins
// in memory and overwrite the other's. The lock is a file "gloopery.lock" in the folder, held
// with an advisory lock for as long as the process lives (the system lets go of it when the
// process ends, a crash included); the file names the holder's process.

#include <string>

namespace engine {

class FolderLock {
 public:
  enum class Result {
    Taken,     // this process holds it (or the folder is read-only: nothing can be overwritten)
    InUse,     // another process holds it; `why` names it ("process 123")
    Unusable,  // the folder cannot hold a lock; `why` says what is wrong ("its lock file
               // gloopery.lock is a link")
  };
  // Takes the folder's lock. Never waits: what is at the lock file's name is not opened
  // when it is a link, and given up when it is not a plain file.
  static Result Take(const std::string& folder, std::string* why);
  // Lets go of it (tests; a game keeps it until it ends).
  static void Release();
};

}  // namespace engine
