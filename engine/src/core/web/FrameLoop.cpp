// The browser's display refresh calls each frame (requestAnimationFrame): the frame never
// sleeps, and the page stays responsive between frames.
#include "core/FrameLoop.h"

#include "core/FrameSplit.h"

#include <emscripten/emscripten.h>

#include <utility>

// Module.glooperyFrameSplit: [frame, start, step ms, drawing ms] of the last frames.
EM_JS(void, KeepFrameSplit, (double frame, double start, double step, double draw), {
  var frames = Module["glooperyFrameSplit"] || (Module["glooperyFrameSplit"] = []);
  frames.push([ frame, start, step, draw ]);
  if (frames.length > 8192) frames.splice(0, 4096);
});

namespace engine::internal {
namespace {

struct Loop {
  std::function<bool()> frame;
  long long maxFrames = 0;
  long long frames = 0;
  std::function<void(long long)> finished;
};

void Tick(void* state) {
  auto* loop = static_cast<Loop*>(state);
  // A driver's input still on its way through the browser (script/web/ScriptInput.cpp): the
  // frame waits for it, so the script's steps keep their frames as on the desktop.
  if (EM_ASM_INT({ return (Module["glooperyBatchId"] || 0) !== (Module["glooperyInputDone"] || 0) ? 1 : 0; }))
    return;
  ++loop->frames;
  // The page can tell the game is running (its drivers and benchmarks count the frames).
  EM_ASM({ Module["glooperyFrames"] = $0; }, static_cast<double>(loop->frames));
  const double started = emscripten_get_now();
  const bool more = loop->frame();
  // Where the frame's time went, for whoever measures the page (bench/web_bench.py): the frame,
  // when it started (performance.now()), the game's step and the drawing calls in ms. The last
  // few thousand frames are kept.
  const internal::FrameSplit split = internal::LastFrameSplit();
  KeepFrameSplit(static_cast<double>(loop->frames), started, split.stepMs, split.drawMs);
  if (more && (loop->maxFrames <= 0 || loop->frames < loop->maxFrames)) return;
  emscripten_cancel_main_loop();
  auto finished = std::move(loop->finished);
  const long long frames = loop->frames;
  delete loop;
  finished(frames);
  // The page hears that the game has stopped (a quit, or the frames asked for ran).
  EM_ASM({ if (Module["onGameStopped"]) Module["onGameStopped"]($0); }, static_cast<double>(frames));
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame, long long maxFrames, std::function<void(long long)> finished) {
  auto* loop = new Loop{std::move(frame), maxFrames, 0, std::move(finished)};
  // 0 frames a second: at the display's refresh; false: the call returns to its caller.
  emscripten_set_main_loop_arg(&Tick, loop, 0, false);
}

}  // namespace engine::internal
