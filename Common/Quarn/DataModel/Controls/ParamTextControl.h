#pragma once

#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Info/ParamDataToText.h"

// A parameter as text widgets see it: a text, with the parameter's gesture. The parameter is borrowed, never null, and
// must outlive whatever is bound to it. [GUI thread]

namespace Quarn::DataModel::Controls {

class IParamTextViewer : public virtual IConstText {
public:
    virtual const IConstParam& GetConstParam() const = 0;
};

/// `SetValue` writes the number that the text starts with, if any, and goes back to showing the parameter's own text.
class IParamTextControl : public virtual IParamTextViewer, public virtual IText {
public:
    virtual IParam* GetParam() const = 0;
};

class CBaseParamTextViewer : public CCaptureEvents, public virtual IParamTextViewer, public virtual Core::IUpdate {
public:
    /// Makes the text, which follows each change of its settings.
    Objects::CParamDataToText& GetConverter() { return m_converter; }

    const char* GetValue() const override { return m_text.GetString(); }
    bool IsCaptured() const override { return m_param->IsCaptured(); }
    const IConstParam& GetConstParam() const override { return *m_param; }
    void Update() override { UpdateText(); }

protected:
    explicit CBaseParamTextViewer(const IConstParam& param);

    void SetParam(const IConstParam& param);
    void UpdateText();

    Core::CCharString m_text;

private:
    Objects::CParamDataToText m_converter;
    const IConstParam* m_param = nullptr;
    Core::CScopedListener m_converterListener;
    Core::CScopedListener m_infoListener;
    CSourceListeners m_paramListeners;
};

class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<const IConstParam> {
public:
    explicit CParamTextViewer(const IConstParam& param) : CBaseParamTextViewer(param) {}

    void Connect(const IConstParam* param) override { SetParam(*param); }
};

/// A gesture that it has opened follows it to another parameter, and ends when it is destroyed.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<IParam> {
public:
    explicit CParamTextControl(IParam& param) : CBaseParamTextViewer(param), m_writableParam(&param) {}
    ~CParamTextControl() override;

    void Connect(IParam* param) override;
    void SetValue(const char* text) override;
    void Capture() override;
    void Release() override;
    IParam* GetParam() const override { return m_writableParam; }

private:
    IParam* m_writableParam;
    bool m_holdsGesture = false;
};

}  // namespace Quarn::DataModel::Controls
