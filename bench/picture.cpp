// Pictures a player brings in, as the picture scene loads them: a 4000 x 3000 camera JPEG and
// a 512 x 512 PNG, decoded and scaled so the larger side is 512 (the whole load from memory),
// with the same from a file and the stand-in camera's whole road for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/render/PictureFile.h"
#include "engine/render/Texture.h"

namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// Something like a photo: smooth light with fine detail, so neither encoder has it easy.
engine::Texture2D PhotoLike(int width, int height) {
  engine::Texture2D picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      const float detail = 0.5f + 0.5f * std::sin(x * 0.37f) * std::cos(y * 0.23f);
      picture.SetPixel(x, y, {static_cast<std::uint8_t>(200 * u + 40 * detail), static_cast<std::uint8_t>(150 * v + 60 * detail),
                              static_cast<std::uint8_t>(120 + 80 * detail), 255});
    }
  return picture;
}

const std::vector<std::uint8_t>& Jpeg4000x3000() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> out;
    const engine::Texture2D picture = PhotoLike(4000, 3000);
    stbi_write_jpg_to_func(Append, &out, 4000, 3000, 4, picture.pixels().data(), 90);
    return out;
  }();
  return bytes;
}

const std::vector<std::uint8_t>& Png512() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> out;
    const engine::Texture2D picture = PhotoLike(512, 512);
    stbi_write_png_to_func(Append, &out, 512, 512, 4, picture.pixels().data(), 512 * 4);
    return out;
  }();
  return bytes;
}

void Decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  for (auto _ : state) {
    engine::PictureLoad load = engine::PictureFile::Decode(bytes.data(), bytes.size(), 512);
    if (!load) state.SkipWithError(load.error.c_str());
    benchmark::DoNotOptimize(load.texture->pixels().data());
  }
  state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
}

void BM_Jpeg4000x3000To512(benchmark::State& state) { Decode(state, Jpeg4000x3000()); }
void BM_Png512x512(benchmark::State& state) { Decode(state, Png512()); }

// The same JPEG decoded whole, as a decoder without DCT scaling would have to before any
// scaling: what the decoder's own shrinking saves.
void BM_Jpeg4000x3000DecodedWhole(benchmark::State& state) {
  const auto& bytes = Jpeg4000x3000();
  for (auto _ : state) {
    engine::PictureLoad full = engine::PictureFile::Decode(bytes.data(), bytes.size(), 0);
    benchmark::DoNotOptimize(full.texture->pixels().data());
  }
}

void BM_Jpeg4000x3000FromFile(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "gloopery-bench-photo.jpg").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Jpeg4000x3000().data()), static_cast<std::streamsize>(Jpeg4000x3000().size()));
  }
  for (auto _ : state) {
    engine::PictureLoad load = engine::PictureFile::Load(path, 512);
    benchmark::DoNotOptimize(load.texture.get());
  }
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_Jpeg4000x3000To512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg4000x3000DecodedWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg4000x3000FromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png512x512)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
