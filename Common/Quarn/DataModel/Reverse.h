#pragma once

#include "Quarn/Core/EventProvider.h"

namespace Quarn::DataModel {

/// Something that can run from the maximum to the minimum instead of the other way round.
class IReverse {
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    /// Fires after the mode has changed.
    virtual Core::IEventProvider& GetReverseEventProvider() const = 0;
    virtual ~IReverse() = default;
};

class CReverse : public virtual IReverse {
public:
    bool IsReverse() const override { return m_reverse; }
    Core::IEventProvider& GetReverseEventProvider() const override { return m_reverseChanged; }

    void SetReverse(bool reverse) override {
        if (reverse == m_reverse) return;
        m_reverse = reverse;
        ApplyReverse();
        m_reverseChanged.Notify();
    }

protected:
    /// Called after a change is stored and before the listeners hear of it.
    virtual void ApplyReverse() {}

private:
    bool m_reverse = false;
    mutable Core::CEventProvider m_reverseChanged;
};

}  // namespace Quarn::DataModel
