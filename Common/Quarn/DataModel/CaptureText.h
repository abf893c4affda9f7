#pragma once

#include "Quarn/Core/CharString.h"
#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureValue.h"

namespace Quarn::DataModel {

/// An editable text that is no model object: it has a gesture but no descriptor. Null is the empty text.
class CCaptureText : public TWritable<CCaptureEvents, IText> {
public:
    explicit CCaptureText(const char* text = nullptr) : m_text(text) {}

    const char* GetValue() const override { return m_text.GetString(); }

    /// Notifies on every call.
    void SetValue(const char* text) override {
        m_text = text;
        NotifyValueChanged();
    }

private:
    Core::CCharString m_text;
};

}  // namespace Quarn::DataModel
