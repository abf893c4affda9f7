#pragma once

#include <chrono>

namespace Quarn::GUI {

class ILightWidget;

/// The parts of a frame, in the order in which they happen.
enum class EFrameStage {
    Timers,       ///< Timer ticks and posted work: proxies that poll their objects, and the invalidations they cause.
    Widgets,      ///< Each light widget drawing its own picture, without its children.
    Composition,  ///< The rest of rendering a window's offscreen: layers, buffers, blends and clip regions.
    Copy,         ///< The offscreen onto the window.
};

/// Learns where a GUI thread's time goes, for a benchmark. Nothing is measured while none is installed, and only the
/// windows of the thread that installed it are. [that thread]
class IFrameRecorder {
public:
    virtual void AddStageTime(EFrameStage stage, std::chrono::duration<double> time) = 0;
    /// The widget's own drawing, which also counts as `EFrameStage::Widgets`.
    virtual void AddWidgetTime(const ILightWidget& widget, std::chrono::duration<double> time) = 0;
    virtual ~IFrameRecorder() = default;
};

/// For the calling thread. Borrowed; null stops the measuring.
void SetFrameRecorder(IFrameRecorder* recorder);
IFrameRecorder* GetFrameRecorder();

/// Times its scope as one stage, when a recorder is installed. A stage that runs within another is taken out of the
/// outer one, so that the stages add up to the whole.
class CFrameStageTimer {
public:
    explicit CFrameStageTimer(EFrameStage stage, const ILightWidget* widget = nullptr);
    CFrameStageTimer(const CFrameStageTimer&) = delete;
    CFrameStageTimer& operator=(const CFrameStageTimer&) = delete;
    ~CFrameStageTimer();

private:
    using Clock = std::chrono::steady_clock;

    IFrameRecorder* m_recorder;
    EFrameStage m_stage;
    const ILightWidget* m_widget;
    CFrameStageTimer* m_outer = nullptr;
    Clock::time_point m_start;
    Clock::duration m_inner{};  // spent in nested timers
};

}  // namespace Quarn::GUI
