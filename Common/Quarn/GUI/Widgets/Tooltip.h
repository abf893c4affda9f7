#pragma once

#include <optional>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/CaptureText.h"
#include "Quarn/GUI/Widgets/StandardControl.h"
#include "Quarn/Graphics/Color.h"

struct tagTOOLINFOA;

namespace Quarn::GUI::Widgets {

enum class ETooltipStyle { Standard, Balloon };

/// Shows a text over another widget, its tool, when the mouse rests there. Creating the tooltip "in" a native or light
/// widget makes that the tool, and mouse sensitive. The tool may die first. All settings are kept.
///
/// The control itself is made when the pointer first moves over the tool, or when its font is asked for: each control
/// is a window of the desktop's, and a skin with many tips would otherwise open slowly.
class CTooltipBase : public CStandardControl {
public:
    /// Leaves a time to the system.
    static constexpr int kDefaultTime = -1;

    /// The text must outlive the tooltip, and change only on the GUI thread.
    CTooltipBase(const Core::TIConstValue<const char*>& text, ETooltipStyle style);

    bool Create(IWidget& tool) override;
    /// False for a widget without a host.
    bool CreateAtParentOffset(ILightWidget& tool) override;

    /// In milliseconds, of which the system takes the low 16 bits.
    void SetDelay(int milliseconds);
    void SetShowTime(int milliseconds);
    /// A click on the tool then shows the tip instead of hiding it.
    void SetShowOnClick(bool show) { m_showOnClick = show; }
    void SetTextColor(const Graphics::CRGBColor& color);
    void SetBackgroundColor(const Graphics::CRGBColor& color);

    /// The font that was set, or a copy of the one that the control chose, which makes the control if need be. Valid
    /// until the next call, or SetFont.
    const Graphics::IFont& GetFont();
    /// For a light tool, its host. Null without a tool.
    IWidget* GetToolWidget() const;

private:
    bool AttachTo(IWidget& host, IWidgetBase& tool);
    /// Makes the control for the tool, once. False when there is no tool window to make it for.
    bool CreateTooltipWindow();
    tagTOOLINFOA DescribeTool(const char* text) const;
    void UpdateToolText();
    void SendSettings();
    void OnToolInput(const IEvent& event);
    void OnToolMouseOverChanged(const IWidgetBase& tool);
    void RelayMouseMove();
    void HideTip();

    const Core::TIConstValue<const char*>& m_text;
    ETooltipStyle m_style;
    HWND m_toolWindow = nullptr;
    bool m_showOnClick = false;
    int m_delay = kDefaultTime;
    int m_showTime = kDefaultTime;
    std::optional<Graphics::CRGBColor> m_textColor;
    std::optional<Graphics::CRGBColor> m_backgroundColor;
    Graphics::CSharedFont m_controlFont;
    Core::CScopedListener m_textListener;
    Core::TScopedArgListener<const IEvent&> m_inputListener;
    Core::CScopedListener m_mouseOverListener;
};

/// A tooltip with a text of its own: GetHeld.
class CTooltip : public Core::THolder<DataModel::CCaptureText>, public CTooltipBase {
public:
    explicit CTooltip(ETooltipStyle style = ETooltipStyle::Standard) : CTooltipBase(GetHeld(), style) {}
};

}  // namespace Quarn::GUI::Widgets
