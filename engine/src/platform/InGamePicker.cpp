/*
 * Shows a folder's pictures as a grid of tiles and answers with the path tapped or the reason for
 * cancelling. Choose builds the dialog at once with a loading label and posts a listing job to the
 * thumbnail worker, which then posts one job for each listed picture. Results cross to the frame
 * through a ThumbnailBox, and PickerDriver takes them from there, so the jobs never touch scene
 * objects. Closing raises the box's closed flag and clears the worker's queue, which ends the work
 * for that dialog.
 */
#include "platform/InGamePicker.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/PictureFile.h"
#include "engine/ui/Ui.h"
#include "platform/InGameDialog.h"
#include "platform/PictureWorker.h"

namespace engine::platform {
namespace {

using namespace in_game_dialog;

constexpr int kColumns = 3;
constexpr float kTile = 290.0f;      // a thumbnail's square, canvas units
constexpr float kTileGap = 14.0f;
// Thumbnails put on their tiles per frame: a texture upload each, so a burst stays smooth.
constexpr int kThumbnailsPerFrame = 6;

// The folder's list and the finished thumbnails, handed from the worker to the picker's
// frame step.
struct ThumbnailBox {
  // Guards listed, files, found and done; closed is atomic because the jobs read it without the
  // lock.
  std::mutex mutex;
  bool listed = false;
  std::vector<std::string> files;
  std::size_t found = 0;  // pictures in the folder, listed or not
  // A picture's index in the list with its texture: jobs append at the back, Update takes from the
  // front.
  std::vector<std::pair<int, std::shared_ptr<Texture2D>>> done;
  // Goes from false to true once and never back: each opening makes a new box, so late jobs of a
  // closed picker cannot reach the next one.
  std::atomic<bool> closed{false};
};

// Goes by the name alone, in any letter case: "A.JPG" passes, while a file called just ".png" has
// no extension for std::filesystem and does not.
bool IsPictureName(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// "{0} of {1} pictures" with the two numbers; a text without the marks is shown as it is.
std::string CutText(std::string text, std::size_t listed, std::size_t found) {
  // Replaces the first occurrence of each mark: "{0} of {1} pictures" with 2000 and 2500 gives
  // "2000 of 2500 pictures". Other braces in the text stay as they are, where a format call could
  // throw.
  for (const auto& [mark, value] : {std::pair{std::string_view("{0}"), listed}, std::pair{std::string_view("{1}"), found}})
    if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(value));
  return text;
}

void BuildTiles(GameObject& panel, GameObject& grid, GameObject& content, const std::vector<std::string>& files,
                std::size_t found, const GalleryTexts& texts, const std::function<void(const std::string&)>& pick,
                std::vector<Ref<Image>>& thumbs);

// The picker's frame step: builds the tiles once the folder's list has come, puts finished
// thumbnails on their tiles, a few a frame, and draws only the rows that show through the
// grid's window.
class PickerDriver : public Component {
 public:
  std::shared_ptr<ThumbnailBox> box;
  GalleryTexts texts;
  std::function<void(const std::string&)> pick;
  // In the order of the file list, so the index a thumbnail job carries finds its tile's image
  // here.
  std::vector<Ref<Image>> thumbs;
  Ref<GameObject> panel;
  Ref<GameObject> grid;
  Ref<GameObject> content;
  std::string folder;

  void Update() override {
    if (!tilesBuilt_) TakeList();
    if (!tilesBuilt_) return;
    std::vector<std::pair<int, std::shared_ptr<Texture2D>>> ready;
    {
      // The lock covers only taking the entries out, so a job with a finished thumbnail hardly
      // waits. With 14 waiting, three frames take 6, 6 and 2.
      std::lock_guard lock(box->mutex);
      const std::size_t n = std::min<std::size_t>(box->done.size(), kThumbnailsPerFrame);
      ready.assign(box->done.begin(), box->done.begin() + static_cast<std::ptrdiff_t>(n));
      box->done.erase(box->done.begin(), box->done.begin() + static_cast<std::ptrdiff_t>(n));
    }
    for (auto& [index, texture] : ready) {
      // thumbs stays empty when TakeList found the dialog's objects gone, and then no index is in
      // range.
      if (index < 0 || index >= static_cast<int>(thumbs.size())) continue;
      if (Image* image = thumbs[static_cast<std::size_t>(index)].Get()) {
        texture->wrap = TextureWrap::Clamp;
        image->sprite = Sprite::FromTexture(texture, 100.0f, "gallery/thumbnail");
        // White shows the picture in its own colours; the blank tile's tint would otherwise stay
        // on it.
        image->color = glm::vec4(1.0f);
        image->preserveAspect = true;
      }
    }
    GameObject* gridObject = grid.Get();
    GameObject* contentObject = content.Get();
    if (!gridObject || !contentObject) return;
    const glm::vec4 window = gridObject->GetComponent<RectTransform>()->CanvasRect();
    for (const auto& row : contentObject->children()) {
      auto* rt = row->GetComponent<RectTransform>();
      if (!rt) continue;
      const glm::vec4 r = rt->CanvasRect();
      // y is one edge and w the height, so this tests whether two vertical spans overlap. With a
      // window from 0 to 1280, a row from -100 to 190 shows, while one from -290 to 0 only touches
      // the edge and does not.
      const bool shows = r.y < window.y + window.w && r.y + r.w > window.y;
      // The tiles are switched and the row stays active, since its rect is measured again next
      // frame to tell when they must return.
      for (const auto& tile : row->children())
        if (tile->activeSelf() != shows) tile->SetActive(shows);
    }
  }

 private:
  // Tried every frame until the listing job has set listed; after that it does not run again.
  void TakeList() {
    std::vector<std::string> files;
    std::size_t found = 0;
    {
      std::lock_guard lock(box->mutex);
      if (!box->listed) return;
      files = std::move(box->files);
      found = box->found;
    }
    // Set before the checks below: the list has already been moved out of the box, so a second try
    // would find it empty.
    tilesBuilt_ = true;
    GameObject* panelObject = panel.Get();
    GameObject* gridObject = grid.Get();
    GameObject* contentObject = content.Get();
    if (!panelObject || !gridObject || !contentObject) return;
    // Found by the name Open gives the label, so the two must stay the same.
    if (GameObject* loading = gridObject->Find("Loading")) Destroy(loading);
    BuildTiles(*panelObject, *gridObject, *contentObject, files, found, texts, pick, thumbs);
    Log::Message(files.size() < found
                     ? fmt::format("Gallery: {} of {} pictures in {}", files.size(), found, ReplaceInvalidUtf8(folder))
                     : fmt::format("Gallery: {} pictures in {}", files.size(), ReplaceInvalidUtf8(folder)));
  }

  bool tilesBuilt_ = false;
};

void BuildTiles(GameObject& panel, GameObject& grid, GameObject& content, const std::vector<std::string>& files,
                std::size_t found, const GalleryTexts& texts, const std::function<void(const std::string&)>& pick,
                std::vector<Ref<Image>>& thumbs) {
  const DialogLook& look = Dialogs::look();
  const float gridWidth = kColumns * kTile + (kColumns - 1) * kTileGap;
  if (files.empty())
    AddLabel(grid, "Empty", texts.empty, {0.5f, 0.5f}, {0.0f, 0.0f}, {gridWidth - 60.0f, 200.0f}, look.textSize,
             look.softInk, false);
  // True only when ListPictures cut the list. The label, 44 tall and centred 196 above the card's
  // bottom, spans 174 to 218, between the top of Cancel at 170 and the bottom of the grid at 220.
  if (files.size() < found)
    AddLabel(panel, "Count", CutText(texts.listCut, files.size(), found), {0.5f, 0.0f}, {0.0f, 196.0f},
             {900.0f, 44.0f}, look.captionSize, look.softInk, false);
  GameObject* row = nullptr;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Pictures 0 to 2 go in "Row 1", and picture 3 starts "Row 2"; the last row may be short.
    if (i % kColumns == 0) {
      row = content.CreateChild(fmt::format("Row {}", i / kColumns + 1));
      row->layer = kUiLayer;
      row->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, 0.0f}, {gridWidth, kTile});
    }
    const int column = static_cast<int>(i % kColumns);
    // Only the shown name is cleaned; the button below keeps the path with its bytes unchanged, so
    // the file can still be opened.
    const std::string shown = ReplaceInvalidUtf8(std::filesystem::path(files[i]).filename().string());
    // Column centres fall at 145, 449 and 753, so the last tile ends at 898, the row's full width.
    GameObject* tile = AddRect(*row, shown, {0.0f, 0.5f}, {kTile * 0.5f + column * (kTile + kTileGap), 0.0f},
                               {kTile, kTile});
    auto* tileImage = tile->AddComponent<Image>();
    tileImage->sprite = Resources::LoadSprite("ui/panel");
    tileImage->color = look.tile;
    // The listener holds its own copies, because the file list is a local of TakeList and is gone
    // by the time of a tap.
    tile->AddComponent<Button>()->AddListener([pick, path = files[i]] { pick(path); });
    auto* thumb = AddRect(*tile, "Thumbnail", {0.5f, 0.5f}, {0.0f, 18.0f}, {kTile - 36.0f, kTile - 80.0f})
                      ->AddComponent<Image>();
    thumb->color = look.tileBlank;
    // Lets a press on the picture go to the tile's button under it.
    thumb->raycastTarget = false;
    thumbs.emplace_back(thumb);
    AddLabel(*tile, "Name", shown, {0.5f, 0.0f}, {0.0f, 30.0f}, {kTile - 20.0f, 40.0f}, look.nameSize, look.ink, false);
  }
}

// Must be owned by a shared_ptr, as MakeInGamePicker arranges: the dialog's buttons reach it
// through weak_from_this, which would be empty otherwise, and taps would do nothing.
class Picker final : public GalleryService, public std::enable_shared_from_this<Picker> {
 public:
  explicit Picker(std::function<std::string()> folder) : folder_(std::move(folder)) {}

  void Choose(const GalleryTexts& texts, std::function<void(GalleryChoice)> done) override {
    Close();
    texts_ = texts;
    done_ = std::move(done);
    try {
      Open();
    } catch (...) {
      Close();
      done_ = nullptr;
      throw;
    }
  }

  bool open() override { return static_cast<bool>(picker_); }

  // Does nothing when no picker is open, so a second cancel gives no second answer.
  void Cancel() override {
    if (picker_) Answer({{}, {}, texts_.cancelledReason, {}});
  }

  // Closes without answering: the waiting callback is dropped, not called.
  void Reset() override {
    Close();
    done_ = nullptr;
  }

 private:
  // A tap on a thumbnail.
  void Pick(const std::string& path) {
    if (picker_) Answer({path, {}, {}, {}});
  }

  // The dialog is closed and done_ emptied before the callback runs, so the callback may call
  // Choose again without its new request being wiped, and each request is answered at most once.
  void Answer(GalleryChoice choice) {
    Close();
    auto done = std::exchange(done_, nullptr);
    if (done) done(std::move(choice));
  }

  void Open() {
    const DialogLook& look = Dialogs::look();
    const std::string folder = folder_();

    GameObject* root = CreateShadedRoot(NativeGallery::kPickerObject);
    GameObject* panel = AddCard(*root, {0.0f, 0.0f}, {1000.0f, 1700.0f});
    AddLabel(*panel, "Title", texts_.title, {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 100.0f}, look.titleSize, look.ink,
             true);
    AddLabel(*panel, "Folder", ReplaceInvalidUtf8(folder), {0.5f, 1.0f}, {0.0f, -165.0f}, {900.0f, 50.0f},
             look.captionSize, look.softInk, false);

    // Three tiles of 290 and two gaps of 14 make 898, inside the card's 1000. BuildTiles works out
    // its row width by the same sum, so change both together.
    const float gridWidth = kColumns * kTile + (kColumns - 1) * kTileGap;
    // The position is the centre, measured from the card's top: 200 down to the grid's upper edge
    // plus half of its 1280. It ends at 1480 of 1700, leaving 220 for the count and Cancel.
    GameObject* grid = AddRect(*panel, "Grid", {0.5f, 1.0f}, {0.0f, -200.0f - 640.0f}, {gridWidth, 1280.0f});
    auto* gridImage = grid->AddComponent<Image>();  // the grid takes drags anywhere in it
    gridImage->color = Sheer(look.ink, 0.06f);
    auto* list = grid->AddComponent<ScrollList>();
    list->spacing = kTileGap;
    list->paddingTop = list->paddingBottom = kTileGap;
    GameObject* content = grid->CreateChild("Content");
    content->layer = kUiLayer;
    content->AddComponent<RectTransform>();
    list->content = content;
    AddLabel(*grid, "Loading", texts_.loading, {0.5f, 0.5f}, {0.0f, 0.0f}, {gridWidth - 60.0f, 200.0f},
             look.textSize, look.softInk, false);

    // Sits on the root, so the frame step ends when Close destroys the dialog.
    auto* driver = root->AddComponent<PickerDriver>();
    driver->box = std::make_shared<ThumbnailBox>();
    driver->panel = panel;
    driver->grid = grid;
    driver->content = content;
    driver->folder = folder;
    driver->texts = texts_;
    // Weak, so that closures held by scene objects neither keep the picker alive nor call it once
    // it is gone.
    std::weak_ptr<Picker> self = weak_from_this();
    driver->pick = [self](const std::string& path) {
      if (auto picker = self.lock()) picker->Pick(path);
    };
    thumbnails_ = driver->box;

    AddButton(*panel, "Cancel", texts_.cancel, {0.5f, 0.0f}, {0.0f, 105.0f}, {560.0f, 130.0f},
              look.cancelButton, [self] {
                if (auto picker = self.lock()) picker->Cancel();
              });
    picker_ = root;

    // The folder is listed off the frame (thousands of files take a tenth of a second), then
    // its thumbnails are made in list order, the first screenful first; each is a job of its
    // own so that closing the picker drops the rest at once.
    std::shared_ptr<ThumbnailBox> box = driver->box;
    internal::ThumbnailWorker().Post([box, folder] {
      // Covers a picker closed before its listing began.
      if (box->closed) return;
      std::size_t found = 0;
      std::vector<std::string> files = InGamePicker::ListPictures(folder, &found);
      {
        std::lock_guard lock(box->mutex);
        // Copied, not moved: the loop below still needs the list after TakeList has moved the
        // box's copy away.
        box->files = files;
        box->found = found;
        box->listed = true;
      }
      for (std::size_t i = 0; i < files.size(); ++i)
        internal::ThumbnailWorker().Post([box, index = static_cast<int>(i), path = files[i]] {
          // A listing still running when Close clears the queue posts its thumbnail jobs
          // afterwards; each of those ends here.
          if (box->closed) return;
          // Decoded before the lock is taken, so the frame step never waits for a picture to load.
          PictureLoad load = PictureFile::Load(path, InGamePicker::kThumbnailSize);
          if (!load) return;  // the tile stays plain; a pick of it says why
          std::lock_guard lock(box->mutex);
          box->done.emplace_back(index, std::move(load.texture));
        });
    });
  }

  // Also runs with nothing open, at the start of each Choose. It leaves done_ alone; whether the
  // callback is called or dropped is up to the caller.
  void Close() {
    if (thumbnails_) thumbnails_->closed = true;
    thumbnails_.reset();
    internal::ThumbnailWorker().Clear();
    if (GameObject* picker = picker_.Get()) Destroy(picker);
    picker_ = nullptr;
  }

  std::function<std::string()> folder_;
  GalleryTexts texts_;
  std::function<void(GalleryChoice)> done_;
  Ref<GameObject> picker_;
  std::shared_ptr<ThumbnailBox> thumbnails_;
};

}  // namespace

// Errors come back as codes, not exceptions: a folder that cannot be opened gives an empty list,
// and one that fails midway gives the pictures found so far.
std::vector<std::string> InGamePicker::ListPictures(const std::string& folder, std::size_t* foundCount) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeError;
    if (!IsPictureName(it->path()) || !it->is_regular_file(typeError)) continue;
    // If the time cannot be read, std::filesystem gives its minimum value, so the picture is kept
    // but sorts last.
    found.emplace_back(it->last_write_time(typeError), it->path().string());
  }
  // Counted before the cut below, which is how the picker knows that some pictures are not listed.
  if (foundCount) *foundCount = found.size();
  // Only the newest kMaxListed are put in order: a folder of 100,000 sorts no more than those.
  const auto newestFirst = [](const auto& a, const auto& b) {
    // Equal times fall back to the path, so pictures saved at the same moment keep one order from
    // one opening to the next.
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  };
  const std::size_t listed = std::min(found.size(), static_cast<std::size_t>(kMaxListed));
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(listed), found.end(), newestFirst);
  found.resize(listed);
  std::vector<std::string> paths;
  paths.reserve(found.size());
  for (auto& [time, path] : found) paths.push_back(std::move(path));
  return paths;
}

std::shared_ptr<GalleryService> MakeInGamePicker(std::function<std::string()> folder) {
  return std::make_shared<Picker>(std::move(folder));
}

}  // namespace engine::platform
