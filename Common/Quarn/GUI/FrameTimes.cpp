/*
 * Splits a thread's frame time among nested scoped timers: each adds its whole duration to the
 * timer around it and reports only its own remainder, so a 10 ms scope holding a 4 ms one reports
 * 6 ms.
 */
#include "Quarn/GUI/FrameTimes.h"

#include <utility>

namespace Quarn::GUI {
namespace {

// Each thread measures its own frames.
thread_local IFrameRecorder* frameRecorder = nullptr;
thread_local CFrameStageTimer* innermostTimer = nullptr;

}  // namespace

void SetFrameRecorder(IFrameRecorder* recorder) { frameRecorder = recorder; }

IFrameRecorder* GetFrameRecorder() { return frameRecorder; }

CFrameStageTimer::CFrameStageTimer(EFrameStage stage, const ILightWidget* widget)
    : m_recorder(frameRecorder), m_stage(stage), m_widget(widget) {
    // The recorder was read once, so it must outlive each timer begun under it.
    if (!m_recorder) return;
    m_outer = std::exchange(innermostTimer, this);
    m_start = Clock::now();
}

CFrameStageTimer::~CFrameStageTimer() {
    if (!m_recorder) return;
    const Clock::duration whole = Clock::now() - m_start;
    innermostTimer = m_outer;
    if (m_outer) m_outer->m_inner += whole;
    const Clock::duration own = whole - m_inner;
    if (m_widget) {
        m_recorder->AddWidgetTime(*m_widget, own);
    } else {
        m_recorder->AddStageTime(m_stage, own);
    }
}

}  // namespace Quarn::GUI
