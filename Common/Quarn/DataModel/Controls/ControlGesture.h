#pragma once

#include <utility>

#include "Quarn/Core/Capture.h"

namespace Quarn::DataModel::Controls {

/// A control's own gesture, which it passes on to the model object that it edits. An object that is left captured would
/// keep the host's automation waiting, so an open gesture follows a change of target and ends with this object.
class CControlGesture final : public Core::CCapture {
public:
    CControlGesture() = default;
    CControlGesture(const CControlGesture&) = delete;
    CControlGesture& operator=(const CControlGesture&) = delete;

    ~CControlGesture() override {
        if (IsCaptured()) m_target->Release();
    }

    /// Borrowed. There must be one before the first capture.
    void SetTarget(Core::ICapture& target) {
        Core::ICapture* const previous = std::exchange(m_target, &target);
        if (!IsCaptured() || previous == m_target) return;
        previous->Release();
        m_target->Capture();
    }

    void Capture() override {
        if (IsCaptured()) return;
        CCapture::Capture();
        m_target->Capture();
    }

    void Release() override {
        if (!IsCaptured()) return;
        CCapture::Release();
        m_target->Release();
    }

private:
    Core::ICapture* m_target = nullptr;
};

}  // namespace Quarn::DataModel::Controls
