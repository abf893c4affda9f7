#pragma once

#include <optional>

#include "Quarn/Core/Align.h"
#include "Quarn/Core/EventProvider.h"

namespace Quarn::Layout {

using Core::Align::EHAlign;
using Core::Align::EVAlign;

/// How a group places one of its children. Setters notify only on change and validate nothing. [GUI thread]
class ILayoutOptions {
public:
    virtual void SetVAlign(EVAlign align) = 0;
    virtual void SetHAlign(EHAlign align) = 0;
    /// An offset from the group's origin, which replaces the alignment and the flow for good.
    virtual void SetHPosition(int position) = 0;
    virtual void SetVPosition(int position) = 0;
    /// A fraction of the group's size inside its margins; negative for none.
    virtual void SetWidthRatio(float ratio) = 0;
    virtual void SetHeightRatio(float ratio) = 0;
    /// The child's share of what a row or column has to spare or lacks; 0 for none.
    virtual void SetFlex(float flex) = 0;

    virtual EVAlign GetVAlign() const = 0;
    virtual EHAlign GetHAlign() const = 0;
    virtual int GetHPosition() const = 0;
    virtual int GetVPosition() const = 0;
    virtual float GetWidthRatio() const = 0;
    virtual float GetHeightRatio() const = 0;
    virtual float GetFlex() const = 0;

    virtual Core::IEventProvider& GetChangedEvent() const = 0;
    virtual ~ILayoutOptions() = default;
};

/// Centred and rigid at first. A copy has the values but none of the listeners.
class CLayoutOptions : public ILayoutOptions {
public:
    void SetVAlign(EVAlign align) override { Change(m_vAlign, align); }
    void SetHAlign(EHAlign align) override { Change(m_hAlign, align); }
    void SetHPosition(int position) override { Change(m_hPosition, position); }
    void SetVPosition(int position) override { Change(m_vPosition, position); }
    void SetWidthRatio(float ratio) override { Change(m_widthRatio, ratio); }
    void SetHeightRatio(float ratio) override { Change(m_heightRatio, ratio); }
    void SetFlex(float flex) override { Change(m_flex, flex); }

    EVAlign GetVAlign() const override { return m_vAlign; }
    EHAlign GetHAlign() const override { return m_hAlign; }
    int GetHPosition() const override { return m_hPosition.value_or(0); }
    int GetVPosition() const override { return m_vPosition.value_or(0); }
    float GetWidthRatio() const override { return m_widthRatio; }
    float GetHeightRatio() const override { return m_heightRatio; }
    float GetFlex() const override { return m_flex; }

    bool HasHPosition() const { return m_hPosition.has_value(); }
    bool HasVPosition() const { return m_vPosition.has_value(); }

    Core::IEventProvider& GetChangedEvent() const override { return m_changed; }

private:
    template <class Field, class Value>
    void Change(Field& field, Value value) {
        if (field == value) return;
        field = value;
        m_changed.Notify();
    }

    EHAlign m_hAlign = EHAlign::Center;
    EVAlign m_vAlign = EVAlign::Center;
    std::optional<int> m_hPosition;
    std::optional<int> m_vPosition;
    float m_widthRatio = -1.0f;
    float m_heightRatio = -1.0f;
    float m_flex = 0.0f;
    mutable Core::CEventProvider m_changed;
};

}  // namespace Quarn::Layout
