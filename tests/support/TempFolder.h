#pragma once
// A fresh folder of its own under the system's temporary folder, removed with everything in
// it when the object goes: also when the test that made it fails half-way.

#include <string>
#include <string_view>

class TempFolder {
 public:
  // The folder is named <prefix><six random characters>. Throws std::system_error when it
  // cannot be made, so the test fails there instead of writing somewhere else.
  explicit TempFolder(std::string_view prefix = "gloopery-test-");
  ~TempFolder();
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&& other) noexcept;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // A path inside the folder.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  void Remove();
  std::string path_;
};
