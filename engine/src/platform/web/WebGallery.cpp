// The browser's gallery: the browser's own file chooser (an <input type=file> the page clicks,
// WebGallery.js). A browser shows a file chooser only in answer to the player's touch, click or
// key, so the chooser is opened inside the frame that handles the tap which asked for it, while
// the browser still counts that tap; where it no longer does, the chooser opens at the player's
// next touch or key. The chosen file is copied into the page's own files (kWebGalleryFolder, in
// memory: a picked picture need not outlive the visit) and handed to the game by its path, as
// the desktop's picker hands over its file, so it goes through the same checks and decoders. A
// file over the pictures' size cap is refused before it is copied, with the cap's own words. A
// closed chooser is a cancel; so is a touch on the page while the chooser was said to be open
// (some browsers close it without telling the page).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/PictureFile.h"
#include "platform/GalleryService.h"
#include "platform/web/WebServices.h"

// WebGallery.js: opens the chooser for pick `pick` (0 with no page to show one in, 1 opened, 2
// waiting for the player's next touch or key); forgets the open pick.
extern "C" int gloopery_web_gallery_open(int pick, double maxBytes, const char* folder);
extern "C" void gloopery_web_gallery_forget();

namespace engine::platform {
namespace {

// How the page answers a pick (WebGallery.js uses the same numbers).
enum class PageAnswer { Chosen = 0, Cancelled = 1, TooLarge = 2, Unreadable = 3 };

// The gallery whose pick the page may answer. The page's answers and the game's frames run on
// the page's one main thread, so nothing here is shared between threads.
class WebGallery;
WebGallery* gOpen = nullptr;

class WebGallery final : public GalleryService {
 public:
  ~WebGallery() override { Forget(); }

  void Choose(const GalleryTexts& texts, std::function<void(GalleryChoice)> done) override {
    Forget();
    texts_ = texts;
    const int pick = ++lastPick_;
    const int opened = gloopery_web_gallery_open(pick, static_cast<double>(PictureFile::kMaxFileBytes),
                                                 kWebGalleryFolder.c_str());
    if (opened == 0) throw std::runtime_error("this page has no file chooser to show");
    gOpen = this;
    pick_ = pick;
    done_ = std::move(done);
    if (opened == 2)
      Log::Message("Gallery: the browser's file chooser opens at the next touch (the browser shows one only "
                   "in answer to the player)");
  }

  bool open() override { return pick_ != 0; }

  void Cancel() override {
    if (pick_ != 0) Answer(pick_, {{}, {}, texts_.cancelledReason, {}});
  }

  void Reset() override { Forget(); }

  // The page's answer to pick `pick`; one for a pick no longer open is dropped.
  void Answer(int pick, GalleryChoice choice) {
    if (pick == 0 || pick != pick_) return;
    auto done = std::exchange(done_, nullptr);
    Forget();
    // The answer reaches the game in its frame, as every platform's does.
    if (done) Runtime::Get().PostToMainThread([done = std::move(done), choice = std::move(choice)]() mutable {
      done(std::move(choice));
    });
  }

  const GalleryTexts& texts() const { return texts_; }

 private:
  void Forget() {
    if (pick_ != 0) gloopery_web_gallery_forget();
    pick_ = 0;
    done_ = nullptr;
    if (gOpen == this) gOpen = nullptr;
  }

  GalleryTexts texts_;
  std::function<void(GalleryChoice)> done_;
  int pick_ = 0;
  int lastPick_ = 0;
};

}  // namespace

std::shared_ptr<GalleryService> MakeWebGallery() { return std::make_shared<WebGallery>(); }

}  // namespace engine::platform

// The page's answer (on the page's main thread, which runs the game): the copied file's path,
// or the chosen file's name with its size or why it could not be read.
extern "C" EMSCRIPTEN_KEEPALIVE void gloopery_web_gallery_answer(int pick, int kind, const char* path, double bytes,
                                                                  const char* why) {
  using namespace engine::platform;
  WebGallery* gallery = gOpen;
  if (!gallery) return;
  GalleryChoice choice;
  const std::string file = path ? path : "";
  switch (static_cast<PageAnswer>(kind)) {
    case PageAnswer::Chosen:
      choice.path = file;
      break;
    case PageAnswer::Cancelled:
      choice.error = gallery->texts().cancelledReason;
      break;
    case PageAnswer::TooLarge:
      choice.path = file;
      choice.refusal = engine::PictureFile::FileTooLarge(static_cast<std::uintmax_t>(bytes));
      break;
    case PageAnswer::Unreadable:
    default:
      choice.path = file;
      choice.refusal = std::string("the file cannot be read (") + (why && *why ? why : "the browser gave no reason") + ")";
      break;
  }
  gallery->Answer(pick, std::move(choice));
}
