#include "Quarn/DataModel/Controls/ParamTextControl.h"

#include <algorithm>

#include "Quarn/Core/NumberText.h"

namespace Quarn::DataModel::Controls {

CBaseParamTextViewer::CBaseParamTextViewer(const IConstParam& param)
    : m_converterListener(m_converter.GetEventProvider(), [this] { UpdateText(); }) {
    SetParam(param);
    if (Objects::IsDiscrete(param.GetInfo().GetType())) m_converter.SetFormat("%.0f");
}

void CBaseParamTextViewer::SetParam(const IConstParam& param) {
    const auto copyInfo = [this] { m_converter.SetParamInfo(m_param->GetInfo()); };
    m_param = &param;
    m_paramListeners = {param, [this] { Update(); }, [this](bool captured) { NotifyGesture(captured); }};
    m_infoListener = {param.GetInfo().GetEventProvider(), copyInfo};
    copyInfo();
}

void CBaseParamTextViewer::UpdateText() {
    Core::CCharString text = m_converter.GetText(m_param->GetValue());
    if (text == m_text) return;
    m_text = std::move(text);
    NotifyValueChanged();
}

CParamTextControl::~CParamTextControl() {
    if (m_holdsGesture) m_writableParam->Release();
}

void CParamTextControl::Connect(IParam* param) {
    const bool movesGesture = m_holdsGesture && param != m_writableParam;
    if (movesGesture) Release();
    m_writableParam = param;
    SetParam(*param);
    if (movesGesture) Capture();
}

void CParamTextControl::SetValue(const char* text) {
    double number = 0;
    const bool hasNumber = Core::ParseDouble(text, number) > 0;
    // Going through the typed text makes an edit box show the parameter's own again, even when that has not changed.
    m_text = text;
    if (hasNumber) {
        const Objects::IConstParamInfo& info = m_writableParam->GetInfo();
        const double limited = std::min<double>(std::max<double>(number, info.GetMin()), info.GetMax());
        m_writableParam->SetValue(static_cast<float>(limited));
    }
    NotifyValueChanged();
    UpdateText();
}

void CParamTextControl::Capture() {
    m_holdsGesture = true;
    m_writableParam->Capture();
}

void CParamTextControl::Release() {
    m_holdsGesture = false;
    m_writableParam->Release();
}

}  // namespace Quarn::DataModel::Controls
