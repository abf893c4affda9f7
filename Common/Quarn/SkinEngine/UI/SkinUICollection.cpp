#include "Quarn/SkinEngine/UI/SkinUICollection.h"

#include "Quarn/Layout/ILayoutCell.h"
#include "Quarn/SkinEngine/UI/GUISkinData.h"
#include "Quarn/SkinEngine/UI/PaintCost.h"
#include "Quarn/SkinEngine/UI/ReportQueue.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {
namespace {

class CSkinUICollectionItem : public ISkinCollectionItem {
public:
    explicit CSkinUICollectionItem(ISkinUI& owner)
        : m_owner(owner),
          m_data(owner.GetModel().GetTimerProvider(), owner.GetModel().GetThreadInvoker()),
          m_poster(owner.GetModel().GetThreadInvoker()) {
        m_data.GetModel().SetHeldBytesAccount(owner.GetModel().GetHeldBytesAccount());
        m_data.SetValue(owner.GetValue());
        m_owner.AddCaptureSource(m_data);
    }

    ~CSkinUICollectionItem() override {
        RemoveModelObjects(m_data.GetModel(), m_owner.GetModel());
        LeaveOwnersGesture();
    }

    ISkinUI& GetSkinUI() { return m_data; }
    ISkinModel& GetModel() override { return m_data.GetModel(); }

    void Disconnect() override {
        RemoveModelObjects(m_data.GetModel(), m_owner.GetModel());
        m_data.Disconnect();
        // A widget that removes its own item never sees the button go up. Its gesture ends once the change is complete,
        // so that it still makes an undo step.
        if (m_data.IsCaptured()) m_poster.Post([this] { LeaveOwnersGesture(); });
    }

private:
    void LeaveOwnersGesture() { m_owner.RemoveCaptureSource(m_data); }

    ISkinUI& m_owner;
    CGUISkinData m_data;
    System::CScopedPoster m_poster;
};

/// How many resizes of collections of widgets are under way on this thread, one inside the other: only the outermost
/// lays out, and so paints. [each thread its own]
thread_local int resizesUnderWay = 0;

/// The widget from which the paint of a window that is on the screen starts, or null when `widget`'s is not shown.
const GUI::ILightWidget* FindShownRoot(const GUI::ILightWidget* widget) {
    const GUI::IWidget* const host = widget ? widget->GetHostHandle() : nullptr;
    if (!host || !host->IsShown()) return nullptr;
    while (widget->GetParent()) widget = widget->GetParent();
    return widget;
}

}  // namespace

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& owner, ISkinUI& container, SRecordedContent content,
                                                           GUI::CResourcesManager& resources,
                                                           const CHandlerState& state)
    : CRecordedItemFactory(
          owner.GetModel(), std::move(content),
          {.item = CItemBudget::kItemCost + CItemBudget::kWidgetItemCost, .element = CItemBudget::kWidgetElementCost}),
      m_owner(owner),
      m_resources(resources),
      m_states{state},
      m_group(state.scope.group),
      m_containerListener(container.GetDisconnectEvent(), [this] { m_group = nullptr; }) {}

SInsertionPoint CSkinUICollectionItemFactory::FindInsertionPoint(const CHandlerState& state) {
    const CHandlerState* place = &state;
    while (place->precedingCollection) place = &place->precedingCollection->m_states.back();
    return place->insertionPoint;
}

void CSkinUICollectionItemFactory::BeginResize(int delta) {
    CRecordedItemFactory::BeginResize(delta);
    m_paintBefore.reset();
    const bool isOutermost = resizesUnderWay++ == 0;
    if (!m_group) return;
    m_wasAutoUpdating = m_group->GetAutoUpdate();
    // A load measures its window's first paint itself, once it is laid out.
    const GUI::ILightWidget* const root = FindShownRoot(m_states.front().scope.lightParent);
    if (isOutermost && delta > 0 && root && m_wasAutoUpdating && GetResizeBudget())
        m_paintBefore = MeasurePaintCost(*root);
    m_group->SetAutoUpdate(false);
}

void CSkinUICollectionItemFactory::EndResize(int delta) {
    --resizesUnderWay;
    // Laid out, the items tell what their paint will cost, before the resize's budget ends.
    if (m_group) m_group->SetAutoUpdate(m_wasAutoUpdating);
    const GUI::ILightWidget* const root = m_group ? FindShownRoot(m_states.front().scope.lightParent) : nullptr;
    if (CLoadBudget* const budget = GetResizeBudget(); m_paintBefore && delta > 0 && root && budget) {
        const std::uint64_t after = MeasurePaintCost(*root);
        budget->Charge(after - std::min(after, *m_paintBefore), "painting widgets",
                       [] { return "the items grown into the open window"; });
    }
    m_paintBefore.reset();
    CRecordedItemFactory::EndResize(delta);
}

void CSkinUICollectionItemFactory::DestroyItem(int index) {
    if (index + 1 < std::ssize(m_states)) m_states.resize(index + 1);
    CRecordedItemFactory::DestroyItem(index);
}

std::unique_ptr<ISkinCollectionItem> CSkinUICollectionItemFactory::BuildItem(const SItemParse& parse) {
    auto item = std::make_unique<CSkinUICollectionItem>(m_owner);
    CSkinUIElementsHandler handler(item->GetSkinUI(), parse.parser, &parse.log, m_resources, &m_owner);
    handler.RegisterElements();
    handler.SetHandlerState(m_states.back());
    handler.GetModelFactory().BeginItem();
    parse.Replay();

    // Taken before the link phase, in which the item's own collections move the insertion point. The next item may come
    // at any time, and so waits only for the skin that the collection itself was part of.
    CHandlerState end = handler.GetCurrentState();
    end.openList = m_states.front().openList;
    m_states.push_back(std::move(end));
    handler.BuildWidgets();

    // An item that its budget cut short is taken away again, and that refusal is logged where the resize is.
    const CLoadBudget* const budget = parse.parser.GetLoadBudget();
    if (parse.log.CountFrom(Core::EMessageKind::Error) > 0 && !(budget && budget->IsSpent())) {
        m_states.front().reports->Add(parse.log, /*showWarnings=*/true, /*showInformation=*/false);
    }
    return item;
}

}  // namespace Quarn::SkinEngine
