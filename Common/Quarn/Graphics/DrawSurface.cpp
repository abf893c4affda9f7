#include "Quarn/Graphics/DrawSurface.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "Quarn/Graphics/Surfaces/BitmapSurface.h"

namespace Quarn::Graphics {
namespace {

std::atomic<std::int64_t> g_measuringContexts{0};
std::atomic<std::int64_t> g_measurements{0};

/// A memory device context with a 2 x 2 pixel, 32-bit DIB section selected, on which text is measured.
struct CMeasuringContext {
    CDIBBitmap bitmap{32, {2, 2}};
    std::unique_ptr<IDrawSurface> surface = bitmap.CreateDrawSurface();  // after bitmap: deselects it before it goes
};

/// The measuring contexts that no measurement holds, kept for the next ones instead of each making its own: making
/// and deleting a DIB section and a context cost several times what measuring does. [any thread, under its lock]
/// There is no key: a measurement takes a context for itself alone, selects its own font in a saved state and restores
/// that state before giving it back, so each finds a context as a new one is, and none goes stale. A memory context
/// belongs to no window or thread, so the editors of several threads may take turns with one; measurements at the
/// same time take one each. Those that several threads left behind at once are kept up to a few, and the rest are
/// deleted.
class CMeasuringContexts {
public:
    std::unique_ptr<CMeasuringContext> Take() {
        {
            const std::scoped_lock lock(m_lock);
            if (!m_idle.empty()) {
                auto context = std::move(m_idle.back());
                m_idle.pop_back();
                return context;
            }
        }
        ++g_measuringContexts;
        return std::make_unique<CMeasuringContext>();
    }

    void GiveBack(std::unique_ptr<CMeasuringContext> context) {
        const std::scoped_lock lock(m_lock);
        if (m_idle.size() < kMaxIdle) m_idle.push_back(std::move(context));
    }

private:
    static constexpr std::size_t kMaxIdle = 4;

    std::mutex m_lock;
    std::vector<std::unique_ptr<CMeasuringContext>> m_idle;
};

CMeasuringContexts& GetMeasuringContexts() {
    static CMeasuringContexts contexts;
    return contexts;
}

}  // namespace

std::unique_ptr<IAdaptedDrawSurface> CreateDrawSurface(HDC dc) {
    if (!dc) return nullptr;
    if (auto surface = CreateBitmapDrawSurface(dc)) return surface;
    return std::make_unique<CDrawSurface>(dc);
}

std::unique_ptr<IAdaptedDrawSurface> CreateBitmapDrawSurface(HDC dc, HBITMAP previousBitmap) {
    using Surface = std::unique_ptr<IAdaptedDrawSurface>;
    const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    const BITMAP header = ReadBitmapHeader(bitmap);
    if (!header.bmBits) return nullptr;
    return WithPixelFormat(
        header.bmBitsPixel,
        [&]<class Iterator>(Iterator) { return std::make_unique<TDIBSurface<Iterator>>(dc, bitmap, previousBitmap); },
        [&]() -> Surface { return std::make_unique<CBitmapSurface>(dc, bitmap, previousBitmap); });
}

C2DSize MeasureText(const char* text, const CTextFormat& format, int width, const IFont* font) {
    ++g_measurements;
    CMeasuringContexts& contexts = GetMeasuringContexts();
    auto context = contexts.Take();
    if (!context->surface) return {};

    C2DSize size;
    {
        const CScopedSurfaceState state(*context->surface);
        if (font) context->surface->SetFont(*font);
        // The system takes a width of 0 literally, and would break after every word.
        CTextFormat layout = format;
        if (width == 0) layout.wordBreak = false;
        size = context->surface->MeasureTextInRect(text, layout, width);
    }
    contexts.GiveBack(std::move(context));
    return size;
}

std::int64_t CountTextMeasuringContexts() { return g_measuringContexts; }

std::int64_t CountTextMeasurements() { return g_measurements; }

}  // namespace Quarn::Graphics
