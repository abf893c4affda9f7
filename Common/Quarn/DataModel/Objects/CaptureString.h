#pragma once

#include "Quarn/DataModel/CaptureObjectBase.h"

namespace Quarn::DataModel::Objects {

/// Null is the empty text.
class CConstCaptureString : public CStringBase {
public:
    explicit CConstCaptureString(const char* text = nullptr) : m_text(text) {}

    const char* GetValue() const override { return m_text.GetString(); }

protected:
    Core::CCharString m_text;
};

class CCaptureString : public TWritable<CConstCaptureString, IString> {
public:
    /// Notifies when the text changes.
    void SetValue(const char* text) override {
        if (m_text.IsEqual(text)) return;
        StoreValue(text);
        NotifyValueChanged();
    }

protected:
    /// Receives each new text before the listeners hear of it.
    virtual void StoreValue(const char* text) { m_text = text; }
};

}  // namespace Quarn::DataModel::Objects
