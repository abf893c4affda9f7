#pragma once

#include <memory>
#include <vector>

#include "Quarn/Core/Value.h"
#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/DataModel/DisconnectAndPause.h"
#include "Quarn/DataModel/Links/MultipleLinks.h"
#include "Quarn/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Quarn/GUI/Widgets/ScrollablePane.h"
#include "Quarn/Graphics/Font.h"
#include "Quarn/Layout/GroupLayoutCell.h"

namespace Quarn::Audio::Plugin {

/// A page of the settings dialog. Its widgets, and the parameters and links behind them, exist while it has a window,
/// and are laid out once. What it edits is borrowed and must outlive it. [GUI thread]
class CSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
public:
    ~CSettingsPane() override;

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    void OnClose(const GUI::IEvent& event) override;

protected:
    using Cell = std::unique_ptr<Layout::ILayoutCell>;
    using Group = std::unique_ptr<Layout::CGroupLayoutCell>;
    using Link = DataModel::Objects::CMultipleCaptureParamLink;

    /// `useGlobal` is the preset's switch for following the global settings instead of this page; null for none.
    CSettingsPane(Core::TValue<bool>* useGlobal, int lineSpacing);

    /// Fills the column that spans the page.
    virtual void BuildLayout(Layout::IGroupLayoutCell& page) = 0;

    /// The check box of the switch, if there is one. Call it before `DisableWhileGlobal`.
    void AddUseGlobalSwitch(Layout::IGroupLayoutCell& page, const char* caption);
    void DisableWhileGlobal(Core::IEnable& widget);

    // The pane owns what these make.
    template <class Widget, class Bound>
    Widget& MakeControl(Bound& value) {
        return CreateControl(std::make_unique<Widget>(value));
    }
    template <class Widget>
    Widget& CreateControl(std::unique_ptr<Widget> control) {
        control->Create(m_content);
        return Keep(m_nativeWidgets, std::move(control));
    }
    Cell AdoptLightWidget(std::unique_ptr<GUI::ILightWidget> widget);
    Cell MakeLabel(const char* text, const Graphics::IFont& font = Graphics::GetDefaultFont());

    template <class Param>
    Param& AdoptParam(std::unique_ptr<Param> param) {
        return Keep(m_params, std::move(param));
    }
    /// A parameter with a value of its own, which starts at the default.
    DataModel::IParam& MakeParam(const DataModel::Objects::IConstParamInfo& info);
    DataModel::IParam& BindEnabled(Core::IEnable& target);

    template <class AnyLink>
    AnyLink& AdoptLink(std::unique_ptr<AnyLink> link) {
        return Keep(m_links, std::move(link));
    }
    /// An active link that writes its targets only when a source changes. The source may be null.
    Link& MakeChangeLink(const DataModel::IConstParam* source);

    static DataModel::Objects::CParamInfo DescribeSwitch();
    static Cell MakeCell(GUI::IWidget& widget);
    static Group MakeGroup(Layout::ELayoutType type, int spacing);
    static void AddAtLeft(Layout::IGroupLayoutCell& group, Cell cell);

private:
    template <class Base, class T>
    static T& Keep(std::vector<std::unique_ptr<Base>>& list, std::unique_ptr<T> object) {
        T& kept = *object;
        list.push_back(std::move(object));
        return kept;
    }

    void RemoveContents();

    Core::TValue<bool>* const m_useGlobal;
    const int m_lineSpacing;
    GUI::CLightWidgetAdapter m_content;
    std::vector<std::unique_ptr<DataModel::IConstParam>> m_params;
    std::vector<std::unique_ptr<GUI::IWidget>> m_nativeWidgets;
    std::vector<std::unique_ptr<DataModel::IDisconnectAndPause>> m_links;
    Link* m_useGlobalLink = nullptr;  // one of m_links; null without a switch
};

}  // namespace Quarn::Audio::Plugin
