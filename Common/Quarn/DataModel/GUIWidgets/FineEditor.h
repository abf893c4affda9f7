#pragma once

#include <memory>

#include "Quarn/Core/Geometry.h"
#include "Quarn/DataModel/CaptureObject.h"

namespace Quarn::GUI {
class ILightWidget;
}

namespace Quarn::DataModel::Controls {
class IParamControl;
}

namespace Quarn::DataModel::GUIWidgets {

class CBaseFineEditDialog;

/// Lets a widget's input handler open a dialog for typing an exact value. It keeps one at most, which closes when the
/// next is opened or this object is destroyed; what the dialog edits must live until then. [GUI thread]
class CFineEditor {
public:
    /// The widget must outlive this object.
    explicit CFineEditor(const GUI::ILightWidget& widget);
    ~CFineEditor();

    /// The dialog's corner goes to `point`, in the widget's coordinates. It takes the focus, and holds the gesture of
    /// what it edits until it closes.
    void Open(Controls::IParamControl& control, const Core::C2DPoint& point = {});
    void Open(IString& string, const Core::C2DPoint& point = {});

private:
    void Show(std::unique_ptr<CBaseFineEditDialog> dialog, const Core::C2DPoint& point);

    const GUI::ILightWidget& m_widget;
    std::unique_ptr<CBaseFineEditDialog> m_dialog;
};

}  // namespace Quarn::DataModel::GUIWidgets
