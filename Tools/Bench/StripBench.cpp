// What a film strip costs where it is decoded a band at a time: its reading, the first draw of a frame on a thread
// whose bands are empty, a knob turned end to end, either way, and turned again once its frames are decoded, beside
// the whole picture's reading and draws. For a strip of 128 frames of 128 x 128: one of a single colour, and one drawn
// as a knob, round, with an edge of alpha, whose file is larger. STRIP_BENCH_ALONE=1 runs this benchmark alone.

#if __has_include("Quarn/Graphics/FilmStrip.h")

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Quarn/Graphics/FilmStrip.h"
#include "Quarn/Graphics/GraphicResourcesManager.h"
#include "Quarn/Graphics/ImageCatalog.h"
#include "Quarn/Graphics/ImageFile.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/TempFolder.h"
#include "Tools/Bench/Benchmark.h"

namespace Bench {
namespace {

using namespace Quarn;
using namespace Quarn::Graphics;

constexpr int kSide = 128;
constexpr int kFrames = 128;

std::vector<std::uint32_t> MakeKnobPixels() {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t{kSide} * kSide * kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double distance = std::hypot(x - 63.5, y - 63.5);
                const std::uint32_t alpha = distance < 60 ? 0xFF : distance < 62 ? 0x80 : 0;
                const auto red = static_cast<std::uint32_t>((x * 2 + frame) & 0xFF);
                const auto green = static_cast<std::uint32_t>((y * 2) & 0xFF);
                const auto blue = static_cast<std::uint32_t>((x + y + frame * 3) & 0xFF);
                pixels.push_back(alpha << 24 | red << 16 | green << 8 | blue);
            }
        }
    }
    return pixels;
}

/// Draws the frames from `first` toward `end`, as a knob's drawer does, and tells the milliseconds.
double DrawFrames(const ISharedImage& image, bool hasAlpha, int first, int end) {
    CImageCatalog catalog(1);
    if (hasAlpha) {
        catalog.SetAlphaImage(0, image);
    } else {
        catalog.SetImage(0, image);
    }
    Testing::CCanvas canvas(kSide, kSide);
    const int step = end > first ? 1 : -1;
    return 1000 * MeasureSeconds([&] {
               for (int frame = first; frame != end; frame += step)
                   catalog.Draw(0, canvas.GetSurface(), {0, frame * kSide, kSide, kSide}, {});
           });
}

void MeasureStrip(const std::string& name, const std::string& path) {
    const std::string prefix = "strip." + name + ".";
    bool hasAlpha = false;
    std::unique_ptr<ISharedImage> whole;
    Report((prefix + "whole_read_ms").c_str(),
           1000 * MeasureSeconds([&] { whole = CSharedImage(LoadImageFile(path.c_str(), hasAlpha)).Clone(); }));
    Report((prefix + "whole_sweep_ms").c_str(), DrawFrames(*whole, hasAlpha, 0, kFrames));
    if (hasAlpha) Report((prefix + "whole_mask_ms").c_str(), 1000 * MeasureSeconds([&] { MakeAlphaMask(*whole); }));

    // Each on a cache of its own, whose bands are empty.
    const auto fresh = [&](const std::function<double(const ISharedImage&)>& measure) {
        CGraphicResourcesManager cache;
        const auto strip = cache.GetFilmStrip(path.c_str(), kFrames);
        return measure(*strip);
    };
    {
        CGraphicResourcesManager cache;
        Report((prefix + "read_ms").c_str(), 1000 * MeasureSeconds([&] { cache.GetFilmStrip(path.c_str(), kFrames); }));
        const auto strip = cache.GetFilmStrip(path.c_str(), kFrames);
        const auto* lazy = dynamic_cast<const CFilmStripImage*>(strip.get());
        Report((prefix + "file_kb").c_str(), lazy ? static_cast<double>(lazy->GetSource().file->size()) / 1024 : 0);
        if (hasAlpha) {
            Report((prefix + "mask_ms").c_str(),
                   1000 * MeasureSeconds([&] { cache.GetFilmStripAlphaMask(path.c_str(), kFrames); }));
        }
    }
    Report((prefix + "first_draw_0_ms").c_str(),
           fresh([&](const ISharedImage& strip) { return DrawFrames(strip, hasAlpha, 0, 1); }));
    Report((prefix + "first_draw_63_ms").c_str(),
           fresh([&](const ISharedImage& strip) { return DrawFrames(strip, hasAlpha, 63, 64); }));
    Report((prefix + "first_draw_127_ms").c_str(),
           fresh([&](const ISharedImage& strip) { return DrawFrames(strip, hasAlpha, 127, 128); }));
    Report((prefix + "sweep_up_ms").c_str(),
           fresh([&](const ISharedImage& strip) { return DrawFrames(strip, hasAlpha, 0, kFrames); }));
    Report((prefix + "sweep_down_ms").c_str(),
           fresh([&](const ISharedImage& strip) { return DrawFrames(strip, hasAlpha, kFrames - 1, -1); }));
    Report((prefix + "sweep_again_ms").c_str(), fresh([&](const ISharedImage& strip) {
               DrawFrames(strip, hasAlpha, 0, kFrames);
               return DrawFrames(strip, hasAlpha, kFrames - 1, -1);
           }));
}

/// Knobs of `styles` film strips, each of a file of its own, moved together a frame a tick for `kTicks` ticks, each
/// turning where a sine of its own phase changes sign, as automation or a hand moves several at once: the median and
/// the largest milliseconds of a tick's draws, and the frames decoded, read from the lazy strips and, beside them, from
/// the whole pictures. The sine's period is `period` ticks, so that a knob goes over about half as many frames.
void MeasureMovingKnobs(const Testing::CTempFolder& folder, const std::vector<std::uint32_t>& pixels, int styles,
                        int period) {
    constexpr int kTicks = 200;
    std::vector<std::string> paths;
    for (int style = 0; style < styles; ++style) {
        paths.push_back(folder.Path("style" + std::to_string(style) + ".png"));
        if (!std::filesystem::exists(paths.back())) Testing::WritePng(paths.back(), {kSide, kSide * kFrames}, pixels);
    }
    const auto move = [&](const std::string& name, const std::function<std::unique_ptr<ISharedImage>(int)>& read,
                          const std::function<std::size_t()>& held) {
        std::vector<std::unique_ptr<ISharedImage>> strips;
        std::vector<CImageCatalog> catalogs;
        std::vector<int> frames;
        for (int style = 0; style < styles; ++style) {
            strips.push_back(read(style));
            catalogs.emplace_back(1);
            catalogs.back().SetAlphaImage(0, *strips.back());
            frames.push_back(style * 53 % kFrames);
        }
        Testing::CCanvas canvas(kSide, kSide);
        const std::uint64_t rowsBefore = CountDecodedStripRows();
        std::vector<double> ticks;
        for (int tick = 0; tick < kTicks; ++tick) {
            ticks.push_back(1000 * MeasureSeconds([&] {
                                for (int style = 0; style < styles; ++style) {
                                    const double phase = 2 * std::numbers::pi * tick / period + style;
                                    int& frame = frames[style];
                                    frame = std::clamp(frame + (std::sin(phase) >= 0 ? 1 : -1), 0, kFrames - 1);
                                    catalogs[style].Draw(0, canvas.GetSurface(), {0, frame * kSide, kSide, kSide}, {});
                                }
                            }));
        }
        const std::string prefix =
            "strip.moving_" + std::to_string(styles) + "_p" + std::to_string(period) + "." + name;
        Report((prefix + "_decoded_frames").c_str(), static_cast<double>(CountDecodedStripRows() - rowsBefore) / kSide);
        Report((prefix + "_held_mb").c_str(), static_cast<double>(held()) / (1 << 20));
        // The first tick draws a frame of each strip for the first time, as a window's first paint does.
        Report((prefix + "_max_later_ms").c_str(), *std::ranges::max_element(ticks.begin() + 1, ticks.end()));
        std::ranges::sort(ticks);
        Report((prefix + "_median_ms").c_str(), ticks[ticks.size() / 2]);
        Report((prefix + "_max_ms").c_str(), ticks.back());
    };
    {
        CGraphicResourcesManager cache;
        move(
            "lazy", [&](int style) { return cache.GetFilmStrip(paths[style].c_str(), kFrames); },
            [&] { return cache.GetHeldStripBytes(); });
    }
    move(
        "whole",
        [&](int style) {
            bool hasAlpha = false;
            return CSharedImage(LoadImageFile(paths[style].c_str(), hasAlpha)).Clone();
        },
        [&] { return std::size_t{4} * kSide * kSide * kFrames * styles; });
}

const CBenchmark kStrips(
    "strips", "STRIP_BENCH_ALONE",
    [] {
        const Testing::CTempFolder folder;
        const std::string flat = folder.Path("flat.png");
        const std::string knob = folder.Path("knob.png");
        Testing::WritePng(flat, {kSide, kSide * kFrames},
                          std::vector<std::uint32_t>(std::size_t{kSide} * kSide * kFrames, 0xFF406080));
        Testing::WritePng(knob, {kSide, kSide * kFrames}, MakeKnobPixels());
        MeasureStrip("flat", flat);
        MeasureStrip("knob", knob);
        const auto pixels = MakeKnobPixels();
        for (const int styles : {11, 24})
            for (const int period : {40, 160}) MeasureMovingKnobs(folder, pixels, styles, period);
    },
    3);

}  // namespace
}  // namespace Bench

#endif
