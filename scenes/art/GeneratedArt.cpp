#include "scenes/art/GeneratedArt.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "scenes/art/BodyArt.h"
#include "scenes/art/GeneratedSounds.h"
#include "scenes/art/InterfaceArt.h"
#include "scenes/art/ShellIcons.h"

namespace art {
namespace {

double lastMs = 0.0;

// A painted picture waiting to be registered; its name serves both the texture and the sprite, and
// the border is copied to the sprite.
struct Picture {
  std::string name;
  std::shared_ptr<engine::Texture2D> texture;
  glm::vec4 border{0.0f};
};
using Job = std::function<std::vector<Picture>()>;

Picture Make(std::string name, const Painter& painter, engine::TextureWrap wrap, glm::vec4 border = glm::vec4(0.0f)) {
  // The texture must be made before the next line moves `name` away.
  auto texture = painter.ToTexture(name, wrap);
  return Picture{std::move(name), std::move(texture), border};
}

// The pictures in groups that can be painted side by side; each group is independent.
std::vector<Job> PictureJobs() {
  using engine::TextureWrap;
  std::vector<Job> jobs;
  for (int kind = 0; kind < kKindCount; ++kind)
    jobs.push_back([kind] {
      const Painter body = PaintBody(kind);
      const std::string name(kKindNames[kind]);
      std::vector<Picture> out{Make("body/" + name, body, TextureWrap::Repeat),
                               Make("slime/" + name, PaintSlimePicture(body), TextureWrap::Clamp)};
      // The splash's slime: the glitter kind in the pink of the sky behind it, its gloss white.
      if (name == "Glitter")
        out.push_back(Make("splash/slime", PaintSlimePicture(body, kSlimePictureSize, {1.0f, 0.56f, 0.76f}),
                           TextureWrap::Clamp));
      return out;
    });
  jobs.push_back([] {
    std::vector<Picture> out;
    for (int k = 1; k <= kDecorationCount; ++k)
      out.push_back(Make("decoration/" + std::to_string(k), PaintDecoration(k), TextureWrap::Repeat));
    return out;
  });
  jobs.push_back([] {
    return std::vector<Picture>{
        Make("ui/button", PaintRoundedBox(96, 36.0f, true), TextureWrap::Clamp, glm::vec4(40.0f)),
        Make("ui/panel", PaintRoundedBox(96, 26.0f, false), TextureWrap::Clamp, glm::vec4(30.0f)),
        Make("ui/scroll_handle", PaintRoundedBox(32, 15.0f, false), TextureWrap::Clamp, glm::vec4(15.0f)),
        Make("ui/circle", PaintCircle(64), TextureWrap::Clamp),
        Make("ui/coin", PaintCoin(), TextureWrap::Clamp),
        Make("ui/icon_home", PaintHomeIcon(), TextureWrap::Clamp),
        Make("ui/icon_share", PaintShareIcon(), TextureWrap::Clamp),
        Make("ui/icon_video", PaintVideoIcon(), TextureWrap::Clamp)};
  });
  jobs.push_back([] {
    return std::vector<Picture>{Make("ui/icon_pause", PaintPauseIcon(), TextureWrap::Clamp),
                                Make("ui/icon_resume", PaintResumeIcon(), TextureWrap::Clamp),
                                Make("ui/icon_restart", PaintRestartIcon(), TextureWrap::Clamp),
                                Make("ui/icon_back", PaintBackIcon(), TextureWrap::Clamp),
                                Make("ui/icon_sound_on", PaintSoundOnIcon(), TextureWrap::Clamp),
                                Make("ui/icon_sound_off", PaintSoundOffIcon(), TextureWrap::Clamp),
                                Make("ui/icon_star", PaintStarIcon(), TextureWrap::Clamp),
                                Make("ui/icon_more", PaintMoreIcon(), TextureWrap::Clamp)};
  });
  jobs.push_back([] {
    return std::vector<Picture>{Make("ui/bowl", PaintBowl(), TextureWrap::Clamp),
                                Make("bowl/surface", PaintBowlSurface(), TextureWrap::Repeat)};
  });
  for (int rating : kAgeRatings)
    jobs.push_back([rating] {
      return std::vector<Picture>{
          Make("My/Textrues/" + std::to_string(rating), PaintAgeBadge(rating), TextureWrap::Clamp)};
    });
  return jobs;
}

}  // namespace

double LastGenerationMilliseconds() { return lastMs; }

namespace {

// On one core the music takes longer to make than every picture together, so it is made
// beside the frames instead of before the first: from the end of the first frame, on one
// thread of its own at a low priority so that the frames go first (more threads made it
// sooner but slowed the frames beside them), once a process. The first frame after it is
// done registers "music". The thread is left to run: a game that quits meanwhile does not
// wait for it, and what it uses (this maker, the score) is never destroyed.
class MusicMaker {
 public:
  static MusicMaker& Get() {
    static MusicMaker* maker = new MusicMaker;
    return *maker;
  }
  void Start() {
    std::call_once(started_, [this] { std::thread([this] { Make(); }).detach(); });
  }
  // The finished music, or none yet.
  std::shared_ptr<engine::AudioClip> Ready() {
    std::lock_guard lock(mutex_);
    return clip_;
  }
  std::shared_ptr<engine::AudioClip> Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return clip_ != nullptr; });
    return clip_;
  }

 private:
  MusicMaker() = default;
  static void LowerPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Linux gives each thread its own niceness: at the lowest it takes a few percent of a core
    // that the frames also want.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
  }
  void Make() {
    const auto start = std::chrono::steady_clock::now();
    LowerPriority();
    auto clip = MakeMusic();
    {
      std::lock_guard lock(mutex_);
      clip_ = clip;
    }
    done_.notify_all();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::Runtime::Get().PostToMainThread([clip, ms] {
      engine::Resources::RegisterClip("music", clip);
      engine::Log::Message(fmt::format("Art: made the music ({:.0f} s) in {:.1f} ms beside the first frames",
                                       clip->length(), ms));
    });
  }

  std::once_flag started_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::shared_ptr<engine::AudioClip> clip_;
};

}  // namespace

void WaitForMusic() {
  MusicMaker::Get().Start();
  engine::Resources::RegisterClip("music", MusicMaker::Get().Wait());
}

}  // namespace art

void RegisterGeneratedArt() {
  using namespace art;
  const auto start = std::chrono::steady_clock::now();

  // Painting is pure arithmetic on private buffers, so the groups run on all cores; the
  // resources are registered on this thread afterwards.
  std::vector<Job> jobs = PictureJobs();
  const unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 16u));
  std::vector<std::vector<Picture>> results(jobs.size());
  // Once the first frame is out.
  auto hook = std::make_shared<int>(0);
  *hook = engine::Runtime::Get().AddEndOfFrameHook([hook] {
    MusicMaker::Get().Start();
    engine::Runtime::Get().RemoveHook(*hook);
  });
  std::shared_ptr<engine::AudioClip> clips[3];
  const std::size_t soundJob = jobs.size(), allJobs = jobs.size() + 1;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < allJobs; i = next++) {
      if (i == soundJob) {
        clips[0] = MakeClickSound();
        clips[1] = MakeSquishSound();
        clips[2] = MakeCoinSound();
      } else {
        results[i] = jobs[i]();
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();

  for (auto& group : results)
    for (auto& picture : group) {
      engine::Resources::RegisterTexture(picture.name, picture.texture);
      auto sprite = engine::Sprite::FromTexture(picture.texture, 100.0f, picture.name);
      sprite->border = picture.border;
      engine::Resources::RegisterSprite(picture.name, sprite);
    }
  const char* clipNames[3] = {"click", "squish", "coin"};
  for (int i = 0; i < 3; ++i) engine::Resources::RegisterClip(clipNames[i], clips[i]);
  // Made once a process: a later call (a test's) finds it done.
  if (auto music = MusicMaker::Get().Ready()) engine::Resources::RegisterClip("music", music);

  lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  engine::Log::Message(fmt::format("Art: generated pictures and sounds in {:.1f} ms", lastMs));
}
