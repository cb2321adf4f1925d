#pragma once
// One running game per data folder: two copies on one folder would each keep their own coins
// in memory and overwrite the other's. The lock is a file "gloopery.lock" in the folder, held
// with an advisory lock for as long as the process lives (the system lets go of it when the
// process ends, a crash included); the file names the holder's process.

#include <string>

namespace engine {

class FolderLock {
 public:
  // Takes the folder's lock. False when another process holds it; `holder` then says which
  // (its process id), or why the lock could not be taken.
  static bool Take(const std::string& folder, std::string* holder);
  // Lets go of it (tests; a game keeps it until it ends).
  static void Release();
};

}  // namespace engine
