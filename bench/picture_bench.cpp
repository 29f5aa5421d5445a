// Head picture decoding: a 100 x 100 profile picture as the social service sends it (JPEG, and PNG for
// comparison), from the downloaded bytes to the pixels the renderer uploads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace {

// A photo-like picture: smooth gradients with some grain, so the codec has real work to do.
std::string HeadPictureFile(engine::PictureFormat format) {
    const int w = 100, h = 100;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t grain = (seed >> 16) & 15;
            const uint32_t r = (x * 2 + grain) & 255, g = (y * 2 + grain) & 255, b = ((x + y) + grain) & 255;
            px[static_cast<size_t>(y) * w + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    return engine::EncodePicture(*engine::Picture::Make(w, h, std::move(px)), format, 85);
}

void DecodeBench(benchmark::State& state, engine::PictureFormat format) {
    const std::string file = HeadPictureFile(format);
    if (file.empty()) return state.SkipWithError("the picture could not be encoded");
    for (auto _ : state) {
        auto picture = engine::DecodePicture(file);
        if (!picture) return state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(picture->argb.data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_DecodeHeadPicture100x100Jpeg(benchmark::State& state) {
    DecodeBench(state, engine::PictureFormat::Jpeg);
}
BENCHMARK(BM_DecodeHeadPicture100x100Jpeg)->Unit(benchmark::kMicrosecond);

void BM_DecodeHeadPicture100x100Png(benchmark::State& state) {
    DecodeBench(state, engine::PictureFormat::Png);
}
BENCHMARK(BM_DecodeHeadPicture100x100Png)->Unit(benchmark::kMicrosecond);

}  // namespace
