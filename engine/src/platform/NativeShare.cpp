/*
 * Captures the finished frame, encodes it as PNG and offers it to the platform's share service.
 * ShareScreenshot starts the work as a coroutine on the caller's component, so the capture happens
 * at the end of a frame and not inside the call. Each way out of the coroutine goes through one
 * `finish` function, which records where the picture was kept and tells the game whether the
 * chooser opened. The last path and an optional replacement for the capture are shared state that
 * lasts until Reset.
 */
#include "engine/platform/NativeShare.h"

#include <stdexcept>

#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"
#include "platform/PlatformSet.h"

namespace engine {

namespace {

struct ShareState {
  std::function<bool(Texture2D&)> capture;
  std::string lastPath;
};

ShareState& S() {
  static ShareState state;
  return state;
}

Task CaptureAndShare(ShareRequest request) {
  co_await EndOfFrame();
  auto picture = std::make_shared<Texture2D>();
  Backend& backend = Runtime::Get().backend();
  // A phone's screen capture shows the game without the system's toast: with a toast up, the
  // frame is drawn again without it for the picture, and once more with it for the screen.
  const bool toastShown = !Toast::Current().empty();
  bool captured = false;
  {
    // Puts the toast back when the scope ends, even if drawing or capturing throws. The scope
    // closes before the second Render below, so that frame shows the toast again.
    struct ToastBack {
      ~ToastBack() { Toast::LeaveOutOfCapture(false); }
    } back;
    if (toastShown) {
      Toast::LeaveOutOfCapture(true);
      backend.Render();
    }
    const auto& capture = S().capture;
    captured = capture ? capture(*picture) : backend.ReadPixels(*picture);
  }
  // Done whether or not the capture worked, so a failure does not leave the object hidden. The
  // reference gives null if there is nothing to show again.
  if (GameObject* hidden = request.showAfterCapture.Get()) hidden->SetActive(true);
  if (toastShown) backend.Render();

  auto finish = [onFinished = std::move(request.onFinished)](const platform::ShareOutcome& outcome) {
    // An outcome without a file keeps the previous path, so a failed share does not erase it.
    if (!outcome.keptAt.empty()) S().lastPath = outcome.keptAt;
    if (onFinished) onFinished(outcome.offered);
  };
  if (!captured) {
    Log::Warning("Share: the screen could not be captured (this run draws nothing); the share chooser was not opened");
    finish({});
    co_return;
  }
  platform::SharedPicture shared;
  // Stands for the case where the encoder returns no bytes without throwing; an exception replaces
  // it with its own text.
  std::string error = "the picture could not be encoded";
  try {
    shared.png = picture->EncodePng();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (shared.png.empty()) {
    Log::Warning("Share: the picture could not be written (" + error + "); the share chooser was not opened");
    finish({});
    co_return;
  }
  shared.picture = std::move(picture);
  shared.subject = std::move(request.subject);
  shared.text = std::move(request.text);
  shared.chooserTitle = std::move(request.chooserTitle);
  shared.texts = std::move(request.texts);
  platform::Services().share->Offer(std::move(shared), finish);
}

}  // namespace

// Throws std::runtime_error when the owner is not active or the coroutine does not start (id 0).
// Later failures are not thrown to the caller: they are logged and reach onFinished as false.
void NativeShare::ShareScreenshot(Component& owner, ShareRequest request) {
  if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy())
    throw std::runtime_error("the screen capture cannot start: '" + owner.gameObject().name + "' is not active");
  if (owner.StartCoroutine(CaptureAndShare(std::move(request))) == 0)
    throw std::runtime_error("the screen capture could not be started on '" + owner.gameObject().name + "'");
}

bool NativeShare::chooserOpen() { return platform::Services().share->chooserOpen(); }

const std::string& NativeShare::lastPicturePath() { return S().lastPath; }

void NativeShare::CloseChooser() { platform::Services().share->CloseChooser(); }

void NativeShare::SetCaptureForTests(std::function<bool(Texture2D&)> capture) { S().capture = std::move(capture); }

void NativeShare::Reset() {
  // The chooser closes first: should its callback still record a path, the fresh state below wipes
  // it, along with any capture set for tests.
  CloseChooser();
  S() = ShareState{};
}

}  // namespace engine
