#pragma once

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Controls/ControlGesture.h"

// What a widget binds to in place of a model string, so that it can be given another and has a gesture of its own. The
// string is borrowed, never null, and must outlive whatever is bound to it. [GUI thread]

namespace Quarn::DataModel::Controls {

class CBaseStringViewer : public virtual IConstString {
public:
    const char* GetValue() const override { return m_string->GetValue(); }
    const Objects::IConstStringInfo& GetInfo() const override { return m_string->GetInfo(); }
    Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
    Core::IEventProvider& GetCaptureEvent() const override { return m_gesture.GetCaptureEvent(); }
    Core::IEventProvider& GetReleaseEvent() const override { return m_gesture.GetReleaseEvent(); }
    bool IsCaptured() const override { return m_gesture.IsCaptured(); }

protected:
    explicit CBaseStringViewer(const IConstString& string) : m_string(&string) { SetString(string); }

    /// Notifies only when the text differs from the previous string's.
    void SetString(const IConstString& string);

    CControlGesture m_gesture;

private:
    const IConstString* m_string;
    mutable Core::CEventProvider m_valueChanged;
    Core::CScopedListener m_stringListener;
};

class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<const IConstString> {
public:
    explicit CStringViewer(const IConstString& string) : CBaseStringViewer(string) {}

    void Connect(const IConstString* string) override { SetString(*string); }
};

class CStringControl : public CBaseStringViewer, public virtual IString, public virtual Core::TIConnect<IString> {
public:
    explicit CStringControl(IString& string);

    void Connect(IString* string) override;
    void SetValue(const char* text) override { m_writableString->SetValue(text); }
    void Capture() override { m_gesture.Capture(); }
    void Release() override { m_gesture.Release(); }

private:
    IString* m_writableString;
};

}  // namespace Quarn::DataModel::Controls
