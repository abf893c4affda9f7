#pragma once

#include "Quarn/DataModel/Controls/ParamControl.h"
#include "Quarn/DataModel/Controls/ParamTextControl.h"
#include "Quarn/DataModel/Controls/StringControl.h"
#include "Quarn/GUI/Widgets/Button.h"
#include "Quarn/GUI/Widgets/DropDownList.h"
#include "Quarn/GUI/Widgets/TextEditBox.h"
#include "Quarn/GUI/Widgets/Tooltip.h"

// The system's controls, bound to a model object that must outlive them. `GetControl` or `GetHeld` gives what binds
// them, through which they are connected to another. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

/// Ticked while the parameter is in the upper half of its travel.
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
public:
    explicit CGUISysParamCheckBox(IParam& param);

    Controls::CParamControl& GetControl() { return m_control; }
    GUI::Widgets::IButtonEventsHandler& GetEventsHandler() override { return m_eventsHandler; }
    /// Also brings the tick up to date.
    void Invalidate() override;

private:
    class CGUISysParamCheckBoxEventsHandler : public GUI::Widgets::IButtonEventsHandler {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& box) : m_box(box) {}

        void OnClick() override;

    private:
        CGUISysParamCheckBox& m_box;
    };

    Controls::CParamControl m_control;
    CGUISysParamCheckBoxEventsHandler m_eventsHandler{*this};
    Core::CScopedListener m_positionListener;
};

/// Spreads its items evenly over the parameter's travel. Its owner adds them and then calls `Invalidate`.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
public:
    explicit CGUISysParamDropDownList(IParam& param);

    Controls::CParamControl& GetControl() { return m_control; }
    GUI::Widgets::IDropDownListEventsHandler& GetEventsHandler() override { return m_eventsHandler; }
    /// Also selects the item nearest to the parameter.
    void Invalidate() override;

private:
    class CGUISysParamDropDownListEventsHandler : public GUI::Widgets::IDropDownListEventsHandler {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list) : m_list(list) {}

        void OnSelectionChanged(int index) override;
        // The system does not pair these with the change, so they cannot bracket its gesture.
        void OnSelectionAccepted() override {}
        void OnSelectionCancelled() override {}

    private:
        CGUISysParamDropDownList& m_list;
    };

    Controls::CParamControl m_control;
    CGUISysParamDropDownListEventsHandler m_eventsHandler{*this};
    Core::CScopedListener m_positionListener;
};

/// Writes on Enter and when the focus leaves, but not while the user types.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl>,
                                public GUI::Widgets::CTextEditBoxBase {
public:
    explicit CGUISysParamTextEditBox(IParam& param) : TRefHolder(param), CTextEditBoxBase(GetHeld()) {
        SetUpdateWhileTyping(false);
    }
};

/// Writes at every keystroke.
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl>, public GUI::Widgets::CTextEditBoxBase {
public:
    explicit CGUISysStringEditBox(IString& string) : TRefHolder(string), CTextEditBoxBase(GetHeld()) {}
};

class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer>, public GUI::Widgets::CTooltipBase {
public:
    CGUISysParamTooltip(const IConstParam& param, GUI::Widgets::ETooltipStyle style)
        : TRefHolder(param), CTooltipBase(GetHeld(), style) {}
};

class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer>, public GUI::Widgets::CTooltipBase {
public:
    explicit CGUISysStringTooltip(const IConstString& string)
        : TRefHolder(string), CTooltipBase(GetHeld(), GUI::Widgets::ETooltipStyle::Standard) {}
};

}  // namespace Quarn::DataModel::GUIWidgets
