#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

#include "Quarn/Layout/GroupLayoutCell.h"
#include "Quarn/Layout/TableLayoutCell.h"
#include "Quarn/Layout/WidgetLayoutCell.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/UI/SkinUICollection.h"
#include "Quarn/SkinEngine/UI/WidgetOpenList.h"

namespace Quarn::SkinEngine {

using Containers::IConstNamedAttributes;

namespace {

// What the window spends to build and first draw a widget, in units of the load's budget (`LoadWeights`). Each
// invalidation of a light widget walks up through its ancestors, so it costs more in a deep parent; its siblings cost
// it nothing more, since the parent finds those that lie near it through an index of their places. A tooltip's window
// costs less than a widget, and a widget in a window of its own, which the system opens, repaints and closes, much
// more.
constexpr std::uint64_t kWidgetCost = LoadWeights::kWidget;
constexpr std::uint64_t kAncestorCost = LoadWeights::kAncestor;
constexpr std::uint64_t kWindowCost = LoadWeights::kWindow;
constexpr std::uint64_t kNativeWidgetCost = LoadWeights::kNativeWidget;

/// Whether the group lays its cells over one another.
bool IsStacked(const Layout::IGroupLayoutCell* group) {
    if (const auto* cell = dynamic_cast<const Layout::CGroupLayoutCell*>(group))
        return cell->GetLayoutType() == Layout::ELayoutType::Stack;
    if (const auto* cell = dynamic_cast<const Layout::CBaseWidgetLayoutCell*>(group))
        return cell->GetLayoutType() == Layout::ELayoutType::Stack;
    return false;
}

SInsertionPoint GetInsertionPoint(const SElementScope& scope) {
    return {.cell = scope.group ? scope.group->GetInsertionPoint() : nullptr,
            .row = scope.table ? scope.table->GetCurrentRow() : nullptr};
}

}  // namespace

CSkinUIElementsHandler::CSkinUIElementsHandler(ISkinUI& skinUI, CSkinParser& parser, Core::IMessageLog* log,
                                               GUI::CResourcesManager& resources, ISkinUI* parentSkinUI)
    : m_skinUI(skinUI),
      m_outermostSkinUI(parentSkinUI ? *parentSkinUI : skinUI),
      m_parser(parser),
      m_log(log),
      m_resources(resources),
      m_modelFactory(log, parser, skinUI.GetModel(), parentSkinUI ? &parentSkinUI->GetModel() : nullptr),
      m_elements(1),
      m_isItem(parentSkinUI != nullptr) {}

void CSkinUIElementsHandler::RegisterPreParseElements() {
    m_modelFactory.RegisterModelPreParseHandlers();
    for (const SSkinTag& tag : CSkinTags::GetAll()) {
        if (!tag.preParse) continue;
        m_parser.SetOpenElementHandler(tag.name, [this, &tag](const IConstNamedAttributes& attributes) {
            tag.preParse(m_modelFactory.GetExposure(), attributes);
            return true;
        });
    }
}

void CSkinUIElementsHandler::RegisterElements() {
    m_modelFactory.RegisterModelParseHandlers();
    for (const SSkinTag& tag : CSkinTags::GetAll()) {
        m_parser.SetOpenElementHandler(tag.name, [this, &tag](const IConstNamedAttributes& attributes) {
            OpenElement();
            if (tag.hasTextStyle) PushTextStyle(attributes);
            return tag.open(*this, attributes);
        });
        m_parser.SetCloseElementHandler(tag.name, [this] {
            CloseElement();
            return true;
        });
    }
    // These open as they do in a model, but their items may hold widgets.
    for (const char* tag : {"COLLECTION", "FOREACH"}) {
        m_parser.SetCloseElementHandler(tag, [this] { return CloseCollection(); });
    }
    m_parser.SetCloseElementHandler("MODEL", [this] { return CloseModel(); });
}

void CSkinUIElementsHandler::SetHandlerState(const CHandlerState& state) {
    m_startState = state;
    m_elements.assign(1, {state.scope});
    m_previousNative = state.previousNative;
    m_collectionMarks.clear();
    MoveTo(state);
}

void CSkinUIElementsHandler::MoveTo(const CHandlerState& state) {
    // The row first: in a table, the front is that of the current row.
    const SInsertionPoint point = CSkinUICollectionItemFactory::FindInsertionPoint(state);
    if (state.scope.table) state.scope.table->SetCurrentRow(point.row);
    if (state.scope.group) state.scope.group->SetInsertionPoint(point.cell);
    m_collectionMarks.push_back({state.precedingCollection, state.scope.group, GetInsertionPoint(state.scope)});
}

CHandlerState CSkinUIElementsHandler::GetStateOf(const SElementScope& scope) {
    CHandlerState state = m_startState;
    state.scope = scope;
    state.insertionPoint = GetInsertionPoint(scope);
    state.previousNative = m_previousNative;
    state.openList = GetOpenList();

    state.precedingCollection = nullptr;
    for (const SCollectionMark& mark : m_collectionMarks) {
        if (mark.group == state.scope.group && mark.point == state.insertionPoint) {
            state.precedingCollection = mark.collection;
        }
    }
    return state;
}

bool CSkinUIElementsHandler::BuildWidgets(Layout::ILayoutCell* root) {
    const bool isLinked = m_modelFactory.LinkObjects();
    if (root) root->SetAutoUpdate(true);

    m_log.Information("Building widgets...");
    if (const auto openList = std::exchange(m_ownOpenList, nullptr)) openList->OpenWidgets();
    return isLinked;
}

void CSkinUIElementsHandler::ClearStacks() {
    m_ownOpenList.reset();
    m_lightAncestors.clear();
    m_stackedWidgets.clear();
    m_prepaidOverlaps = 0;
    m_modelFactory.ClearQueues();
    SetHandlerState({});
}

void CSkinUIElementsHandler::OpenElement() { m_elements.push_back({GetScope()}); }

void CSkinUIElementsHandler::CloseElement() {
    if (m_elements.size() == 1) return;
    if (m_elements.back().isWidget) m_previousNative = GetScope().nativeParent;
    m_elements.pop_back();
}

void CSkinUIElementsHandler::PushParentWidget(GUI::IWidget* native, GUI::ILightWidget* light) {
    GetScope().nativeParent = native;
    GetScope().lightParent = light;
    m_elements.back().isWidget = true;
}

bool CSkinUIElementsHandler::CloseCollection() {
    return m_modelFactory.CloseCollection([this](SRecordedContent content) {
        auto factory = std::make_unique<CSkinUICollectionItemFactory>(m_outermostSkinUI, m_skinUI, std::move(content),
                                                                      m_resources, GetCurrentState());
        m_collectionMarks.push_back({factory.get(), GetScope().group, GetInsertionPoint(GetScope())});
        return factory;
    });
}

bool CSkinUIElementsHandler::CloseModel() {
    // The collections so far now get their items, and those move the insertion points of groups that are still open.
    std::vector<CHandlerState> places;
    for (const SOpenElement& element : m_elements) places.push_back(GetStateOf(element.scope));
    const bool isLinked = m_modelFactory.OnModelClose();

    m_collectionMarks.clear();
    for (const CHandlerState& place : places) MoveTo(place);
    return isLinked;
}

std::shared_ptr<ISkinWidgetOpenList> CSkinUIElementsHandler::GetOpenList() {
    if (auto outer = m_startState.openList.lock()) return outer;
    if (!m_ownOpenList) m_ownOpenList = std::make_shared<CSkinWidgetOpenList>();
    return m_ownOpenList;
}

template <template <class> class Command, class... Arguments>
void CSkinUIElementsHandler::QueueOpen(GUI::ICreatableWidget& widget, Arguments... arguments) {
    std::unique_ptr<Core::ICommand> open;
    if (GUI::ILightWidget* const light = GetScope().lightParent) {
        open = std::make_unique<Command<GUI::ILightWidget>>(widget, *light, arguments...);
    } else if (GUI::IWidget* const native = GetScope().nativeParent) {
        open = std::make_unique<Command<GUI::IWidget>>(widget, *native, arguments...);
    } else {
        return;
    }

    const auto openList = GetOpenList();
    openList->AddWidget(widget, std::move(open));
    // A link may remove an item again before the skin around it is complete.
    m_skinUI.AddConnection(Core::MakeCommand([&widget, waiting = std::weak_ptr(openList)] {
        if (const auto list = waiting.lock()) list->RemoveWidget(widget);
    }));
}

void CSkinUIElementsHandler::QueueOpenWidget(GUI::ICreatableWidget& widget) {
    QueueOpen<TOpenWidgetCommand>(widget, m_previousNative);
}

void CSkinUIElementsHandler::QueueOpenWindow(GUI::ICreatableWidget& window) {
    // A refusal stops the load after this element.
    m_parser.SpendOnLoad(kWindowCost, "building widgets");
    QueueOpen<TOpenWindowCommand>(window);
}

bool CSkinUIElementsHandler::MayNestCell() {
    if (GetScope().depth < kMostNesting) return true;
    // An item's element is named by the element of the load that builds it.
    const CSkinParser* const load = CSkinParser::ThreadLoad();
    const CCharString error =
        Core::FormatText("cells and widgets may nest no more than %d deep, which a host's stack holds: ",
                         kMostNesting) +
        (load ? *load : m_parser).DescribeSource();
    // To the load's log, which an item's parser lends, and nothing more is built.
    if (CLoadBudget* const budget = m_parser.GetLoadBudget()) {
        budget->Stop(error);
    } else {
        m_log.Error("Fatal error: " + error);
    }
    return false;
}

bool CSkinUIElementsHandler::SpendOnGroupCell() {
    if (!MayNestCell()) return false;
    return m_parser.SpendOnLoad(LoadWeights::kGroupCell, "building widgets");
}

bool CSkinUIElementsHandler::SpendOnNativeWidget() {
    if (!MayNestCell()) return false;
    return m_parser.SpendOnLoad(kWidgetCost + kNativeWidgetCost, "building widgets");
}

bool CSkinUIElementsHandler::SpendOn3DObject() {
    if (!MayNestCell()) return false;
    return m_parser.SpendOnLoad(LoadWeights::kObject3D, "building widgets");
}

bool CSkinUIElementsHandler::SpendOnWidget(const GUI::ILightWidget* lightParent, const GUI::ILightWidget* widget) {
    if (!MayNestCell()) return false;
    std::uint64_t ancestors = 0;
    std::uint64_t below = 0;
    if (lightParent) {
        ancestors = m_lightAncestors[lightParent] + 1;
        if (widget) m_lightAncestors[widget] = ancestors;
        // Laid over those stacked before it, which each paint and invalidation of one looks over: known now, it
        // refuses a stack that costs too much before the layout, which costs as much again.
        if (Layout::IGroupLayoutCell* const group = GetScope().group; widget && !m_isItem && IsStacked(group)) {
            below = m_stackedWidgets[group]++;
            m_prepaidOverlaps += below;
        }
    }
    return m_parser.SpendOnLoad(kWidgetCost + ancestors * kAncestorCost + below * LoadWeights::kOverlap +
                                    (IsBuildingIntoOpenWindow() ? LoadWeights::kOpenWindowWidget : 0),
                                "building widgets");
}

bool CSkinUIElementsHandler::IsBuildingIntoOpenWindow() const {
    const GUI::ILightWidget* const parent = GetScope().lightParent;
    const GUI::IWidget* const host = parent ? parent->GetHostHandle() : nullptr;
    return m_isItem && host && host->IsShown();
}

}  // namespace Quarn::SkinEngine
