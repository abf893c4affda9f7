#pragma once

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/CaptureText.h"
#include "Quarn/GUI/Widgets/StandardControl.h"
#include "Quarn/Graphics/Color.h"
#include "Quarn/Graphics/GdiObject.h"

struct HBRUSH__;

namespace Quarn::GUI::Widgets {

/// A single line of editable text that shows a value and writes it: on Enter, when the focus leaves and, unless told
/// otherwise, at every edit. The value is captured while the box has the focus. All settings are kept.
class CTextEditBoxBase : public CStandardControl {
public:
    /// The value must outlive the box.
    explicit CTextEditBoxBase(DataModel::IText& value);

    bool Create(IWidget& parent) override;

    /// What the control shows, which the value may not have been given yet.
    Core::CCharString GetText() const;
    void SelectAll();
    /// Destroys the control and ends the gesture, without the write that losing the focus would bring.
    void Discard();

    void SetTextColor(const Graphics::CRGBColor& color) { ChangeColor(m_textColor, color); }
    /// Behind the letters.
    void SetBackgroundColor(const Graphics::CRGBColor& color) { ChangeColor(m_backgroundColor, color); }
    /// Where there are no letters.
    void SetBrushColor(const Graphics::CRGBColor& color);
    void SetUpdateWhileTyping(bool update) { m_updateWhileTyping = update; }
    /// Takes effect at the next creation.
    void SetBorder(bool border) { m_border = border; }

    /// Fires after Enter has written the value.
    Core::IEventProvider& GetEnterEvent() const { return m_enter; }

protected:
    void Dispatch(INativeEvent& event) override;

private:
    void ShowValue();
    void WriteValue();
    /// Writes the value and ends its gesture.
    void Commit();
    void HandleEnter();
    void AnswerColorRequest(INativeEvent& event);
    void ChangeColor(Graphics::CRGBColor& stored, const Graphics::CRGBColor& color);

    DataModel::IText& m_value;
    Core::CScopedListener m_valueListener;
    mutable Core::CEventProvider m_enter;
    Graphics::CRGBColor m_textColor;
    Graphics::CRGBColor m_backgroundColor;
    Graphics::CRGBColor m_brushColor;
    Graphics::TGdiObject<HBRUSH__*> m_brush;
    CLifetime m_lifetime;
    bool m_showingValue = false;
    bool m_updateWhileTyping = true;
    bool m_border = true;
};

/// An edit box with a text of its own: GetHeld.
class CTextEditBox : public Core::THolder<DataModel::CCaptureText>, public CTextEditBoxBase {
public:
    CTextEditBox() : CTextEditBoxBase(GetHeld()) {}
};

}  // namespace Quarn::GUI::Widgets
