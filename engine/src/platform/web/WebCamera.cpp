// The browser's camera (getUserMedia): a photo is one frame of the camera's video, written as a
// PNG into the data folder's "Camera" folder. The page counts the cameras before the game
// starts (app/web/page.js); with none, or where the page may not use one, the game takes its
// no-camera path. The browser asks the player for permission at the first photo; a refusal
// is a photo not taken.
#include <emscripten/emscripten.h>

#include <cstring>
#include <map>
#include <mutex>

#include "core/AppInternal.h"
#include "platform/CameraService.h"
#include "platform/web/WebServices.h"

namespace engine::platform {
namespace {

std::mutex gMutex;
std::map<int, std::function<void(CameraShot)>> gWaiting;
int gNextShot = 1;

class WebCamera final : public CameraService {
 public:
  CameraSource source() override {
    return MAIN_THREAD_EM_ASM_INT({ return Module["glooperyCameras"] || 0; }) > 0 ? CameraSource::Webcam
                                                                                  : CameraSource::None;
  }

  std::string description() override {
    return source() == CameraSource::Webcam ? "the browser's camera" : std::string();
  }

  CameraPermission TakePhoto(std::function<void(CameraShot)> done) override {
    const std::string path = NewCameraPhotoPath();
    int id = 0;
    {
      std::lock_guard lock(gMutex);
      id = gNextShot++;
      gWaiting[id] = [path, done = std::move(done)](CameraShot shot) {
        if (shot.warning.empty() && shot.path.empty()) shot.path = path;
        done(std::move(shot));
      };
    }
    MAIN_THREAD_ASYNC_EM_ASM({
      const path = UTF8ToString($0);
      _free($0);
      const id = $1;
      function answer(warning) {
        const text = allocateUTF8(warning);
        _gloopery_web_camera_done(id, text);
        _free(text);
      }
      (async function () {
        let stream = null;
        try {
          stream = await navigator.mediaDevices.getUserMedia({video: {facingMode: "environment"}, audio: false});
          const video = document.createElement("video");
          video.muted = true;
          video.playsInline = true;
          video.srcObject = stream;
          await video.play();
          await new Promise(function (done) { setTimeout(done, 300); });  // the exposure settles
          const canvas = document.createElement("canvas");
          canvas.width = video.videoWidth;
          canvas.height = video.videoHeight;
          canvas.getContext("2d").drawImage(video, 0, 0);
          const blob = await new Promise(function (done) { canvas.toBlob(done, "image/png"); });
          FS.writeFile(path, new Uint8Array(await blob.arrayBuffer()));
          answer("");
        } catch (e) {
          answer(e && e.name === "NotAllowedError" ? "the browser's camera was not allowed"
                                                   : "the browser's camera gave no photo (" + (e && e.name || e) + ")");
        } finally {
          if (stream) stream.getTracks().forEach(function (t) { t.stop(); });
        }
      })();
    }, strdup(path.c_str()), id);
    return CameraPermission::Granted;
  }
};

}  // namespace

std::shared_ptr<CameraService> MakeWebCamera() { return std::make_shared<WebCamera>(); }

}  // namespace engine::platform

// The page's answer to a photo: an empty warning when the photo is at its path.
extern "C" EMSCRIPTEN_KEEPALIVE void gloopery_web_camera_done(int id, const char* warning) {
  using engine::platform::CameraShot;
  std::function<void(CameraShot)> done;
  {
    std::lock_guard lock(engine::platform::gMutex);
    auto it = engine::platform::gWaiting.find(id);
    if (it == engine::platform::gWaiting.end()) return;
    done = std::move(it->second);
    engine::platform::gWaiting.erase(it);
  }
  const std::string text = warning ? warning : "";
  if (text.empty()) engine::internal::NoteStorageWritten();
  done(CameraShot{{}, text});
}
