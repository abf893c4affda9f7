/*
 * Points a binding at another model string. The write target and the gesture move first, because
 * SetString notifies last and its handlers may already write or capture.
 */
#include "Quarn/DataModel/Controls/StringControl.h"

namespace Quarn::DataModel::Controls {

void CBaseStringViewer::SetString(const IConstString& string) {
    // Read before the pointer moves; during construction both are the same string.
    const Core::CCharString previousText = m_string->GetValue();
    m_string = &string;
    m_stringListener = {string.GetValueChangedEvent(), [this] { m_valueChanged.Notify(); }};
    if (!previousText.IsEqual(string.GetValue())) m_valueChanged.Notify();
}

CStringControl::CStringControl(IString& string) : CBaseStringViewer(string), m_writableString(&string) {
    m_gesture.SetTarget(string);
}

void CStringControl::Connect(IString* string) {
    m_writableString = string;
    m_gesture.SetTarget(*string);
    SetString(*string);
}

}  // namespace Quarn::DataModel::Controls
