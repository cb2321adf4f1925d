#pragma once
// Where the player's things live: the data folder (slime file, preference store, photos) and
// the folder shared pictures go to, and whether storage must be synced after a write (a
// browser keeps files in memory until they are synced to its store).

#include <string>

namespace engine::platform {

class FolderService {
 public:
  virtual ~FolderService() = default;
  // The data folder when the app names none (--data-dir); created by the caller.
  virtual std::string dataFolder() = 0;
  // Where shared screenshots are written; empty: the data folder's "Pictures".
  virtual std::string picturesFolder() = 0;
  // True when written files are lost unless Sync runs after them.
  virtual bool syncAfterWrite() const = 0;
  // Makes every write so far durable. The frame's end calls it once after a frame that
  // wrote, and quitting calls it last.
  virtual void Sync() = 0;
};

}  // namespace engine::platform
