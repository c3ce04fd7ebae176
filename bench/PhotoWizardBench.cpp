// The photo wizard's slow steps on a photo the size a phone takes (4000 × 3000 JPEG):
// choosing it (decode and the stretched preview), loading it for the outline, and cutting
// out a face outlined with 99 points over a 1500 × 2000 box.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "personalize/FaceOutline.h"
#include "personalize/PhotoChoice.h"

namespace {

namespace fs = std::filesystem;

// 4000 × 3000 is 12 million pixels, 36 MB as RGB24.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A JPEG of smooth gradients with a little noise, in a temporary folder.
class PhonePhoto {
public:
    // On any failure m_path stays empty, and each benchmark checks that before it runs.
    PhonePhoto() {
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        m_folder = pattern;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
        if (surface == nullptr) return;
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        unsigned noise = 12345;
        for (int y = 0; y < kHeight; ++y) {
            // Rows are reached through pitch, which can be wider than 3 × kWidth.
            Uint8* row = pixels + y * surface->pitch;
            for (int x = 0; x < kWidth; ++x) {
                // A linear congruential step from a fixed seed gives the same photo on every run;
                // grain is the top 4 bits, 0–15.
                noise = noise * 1103515245u + 12345u;
                const int grain = static_cast<int>(noise >> 28);
                // The mask wraps overflow: 254 + 15 = 269 becomes 13.
                row[3 * x] = static_cast<Uint8>((x * 255 / kWidth + grain) & 0xFF);
                row[3 * x + 1] = static_cast<Uint8>((y * 255 / kHeight + grain) & 0xFF);
                row[3 * x + 2] = static_cast<Uint8>(((x + y) / 32 + grain) & 0xFF);
            }
        }
        const std::string path = (m_folder / "photo.jpg").string();
        // IMG_SaveJPG returns 0 on success, so the path is kept only once the file exists.
        if (IMG_SaveJPG(surface, path.c_str(), 90) == 0) m_path = path;
        SDL_FreeSurface(surface);
    }
    ~PhonePhoto() {
        std::error_code ignored;
        if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    fs::path m_folder;
    std::string m_path;
};

// Function-local static: the photo is written once, on first use, shared by all three benchmarks
// and removed at program exit.
const PhonePhoto& Photo() {
    static const PhonePhoto photo;
    return photo;
}

void BM_ChoosePhoto(benchmark::State& state) {
    if (Photo().Path().empty()) {
        state.SkipWithError("cannot write the test photo");
        return;
    }
    for (auto _ : state) {
        PhotoChoice choice;
        benchmark::DoNotOptimize(choice.Choose(Photo().Path()));
    }
}
BENCHMARK(BM_ChoosePhoto)->Unit(benchmark::kMillisecond);

void BM_LoadPhotoForOutline(benchmark::State& state) {
    if (Photo().Path().empty()) {
        state.SkipWithError("cannot write the test photo");
        return;
    }
    for (auto _ : state) {
        FaceOutline outline;
        benchmark::DoNotOptimize(outline.LoadImage(Photo().Path()));
    }
}
BENCHMARK(BM_LoadPhotoForOutline)->Unit(benchmark::kMillisecond);

void BM_CutOutFace(benchmark::State& state) {
    FaceOutline outline;
    if (Photo().Path().empty() || outline.LoadImage(Photo().Path()) != WizardResult::Done) {
        state.SkipWithError("cannot load the test photo");
        return;
    }
    // The points lie on an ellipse centred at 2000,1500 with radii 750 and 1000, a 1500 × 2000
    // box; k = 0 gives 2750,1500.
    for (int k = 0; k < FaceOutline::kMaxPoints; ++k) {
        const double angle = 2 * M_PI * k / FaceOutline::kMaxPoints;
        outline.PlacePointAtPixel(2000 + static_cast<int>(750 * std::cos(angle)),
                                  1500 + static_cast<int>(1000 * std::sin(angle)));
    }
    // Only the cut is timed; the loaded photo and the points are the same in every iteration.
    for (auto _ : state) benchmark::DoNotOptimize(outline.CutOutFace());
}
BENCHMARK(BM_CutOutFace)->Unit(benchmark::kMillisecond);

}  // namespace
