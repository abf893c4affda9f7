/*
 * Holds the named objects of a skin together with the links and connections between them, and
 * decides when each may die. One dictionary has all objects; two others pick out those whose state
 * is saved and those exposed to others. Teardown runs in two stages: Disconnect silences and
 * separates the objects, and Clear then destroys them. Collection items that are removed while
 * other models may still use them are retired, and a posted clean-up destroys them once their use
 * tokens are free.
 */
#include "Quarn/SkinEngine/Model/SkinModel.h"

#include <algorithm>

#include "Quarn/Core/ScopedFlag.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using Runtime::IDynamicObject;

namespace {

constexpr const char* kUnknown = "?";

void DescribeAsNotFound(CBaseObjectInfo& info, const char* comment) {
    info.StoreName(kUnknown);
    info.StoreComment(comment);
}

/// Null for an object that has no state to save.
Core::IEventProvider* GetStateEvent(IDynamicObject& entry) {
    // The value is asked for first, so an object that has both a value and a count is watched
    // through its value alone.
    if (const auto* value = GetFace<Core::IValueChangedEventProvider>(entry)) return &value->GetValueChangedEvent();
    if (const auto* collection = GetFace<ICollection>(entry)) return &collection->GetCountChangedEventProvider();
    return nullptr;
}

}  // namespace

void RemoveModelObjects(const ISkinModel& source, ISkinModel& target) {
    source.GetObjects().ForEach([&](const char* name, IDynamicObject& entry) {
        // Comparing the object and not just the name leaves alone an entry of the target that has
        // the same name but is another object.
        if (target.GetObjects().Find(name) == &entry) target.RemoveObject(name);
    });
}

CSkinModel::CSkinModel(System::ITimerProvider& timerProvider, System::IThreadInvoker& threadInvoker,
                       Core::IMessageLog* log)
    : CEnable(false),
      m_timerProvider(timerProvider),
      m_threadInvoker(threadInvoker),
      m_objects(log),
      m_poster(threadInvoker) {
    PrepareNotFoundObjects();
}

CSkinModel::~CSkinModel() { Clear(); }

void CSkinModel::PrepareNotFoundObjects() {
    Objects::CCurveInfo& curve = m_notFoundCurve.EditInfo();
    Objects::CSurfaceInfo& surface = m_notFoundSurface.EditInfo();
    const Objects::CParamInfo unknown(kUnknown, 0, Objects::EParamType::Float, 0, 0, kUnknown);
    // The shared defaults, a range from 0 to 0 with the unit "?", are copied first, so that the
    // descriptions below are laid over them.
    for (Objects::CParamInfo* info : {&m_notFoundParam.EditInfo(), &curve.EditXInfo(), &curve.EditYInfo(),
                                      &surface.EditXInfo(), &surface.EditYInfo(), &surface.EditZInfo()}) {
        info->CopyFrom(unknown);
    }
    DescribeAsNotFound(m_notFoundParam.EditInfo(), "Parameter not found");
    DescribeAsNotFound(curve, "Curve not found");
    DescribeAsNotFound(surface, "Surface not found");

    m_notFoundString.EditInfo().SetName(kUnknown);
    m_notFoundString.EditInfo().SetComment("String not found");
    m_notFoundString.SetValue(kUnknown);
    m_notFoundAction.EditInfo().SetName(kUnknown);
    m_notFoundAction.EditInfo().SetComment("Action not found");
}

void CSkinModel::Disconnect() {
    Enable(false);
    // The state listeners go before anything is disconnected, so that values changing on the way
    // down are not reported as changes of state.
    m_stateListeners.clear();
    m_heldBack.Clear();
    // The exchange empties the member before the loop: a connection added meanwhile cannot disturb
    // the iteration, and a second Disconnect does not meet the same pointers again. The links
    // below are treated alike.
    for (Core::IDisconnect* connection : std::exchange(m_connections, {})) connection->Disconnect();
    for (IDisconnectAndPause* link : std::exchange(m_links, {})) link->Disconnect();
    m_proxies.clear();
    m_retainedModels.clear();
}

// The order matters: objects are cut loose while all still exist, then leave the dictionaries, and
// owned objects die newest first, since later ones may use earlier ones. The flag makes Retire
// queue items without posting a clean-up, and the last loop repeats until dying items retire no
// more.
void CSkinModel::Clear() {
    Disconnect();
    m_exposedObjects.RemoveAll();
    m_persistentObjects.RemoveAll();
    m_objects.RemoveAll();

    // Dying collections retire their items, and dying items those of the collections inside them.
    const Core::CScopedFlag cleaningUp(m_isCleanUpDue);
    while (!m_ownedObjects.empty()) m_ownedObjects.pop_back();
    while (!m_retiredItems.empty()) std::exchange(m_retiredItems, {}).clear();
}

void CSkinModel::AddLink(Core::TOwnership<IDisconnectAndPause> link) {
    // The raw pointer is kept for Disconnect, whoever owns the link, and is taken before Disown
    // hands the ownership on. A borrowed link must live until the model is disconnected.
    m_links.push_back(link.Get());
    if (link.IsOwned()) Adopt(std::unique_ptr<IDisconnectAndPause>(link.Disown()));
}

void CSkinModel::AddConnection(Core::TOwnership<Core::IDisconnect> connection) {
    m_connections.push_back(connection.Get());
    if (connection.IsOwned()) Adopt(std::unique_ptr<Core::IDisconnect>(connection.Disown()));
}

void CSkinModel::AddOwnedObject(std::unique_ptr<Core::IDestroy> object) {
    if (object) m_ownedObjects.push_back(std::move(object));
}

bool CSkinModel::SetPersistent(const char* name, bool notifyModified) {
    IDynamicObject* entry = m_objects.Find(name);
    if (!entry || !m_persistentObjects.Add(name, Core::TOwnership(*entry))) return false;
    // The object's own value is saved from now on. Nobody listens yet, so what it takes is no change to tell of; what
    // it builds may take it away again.
    if (!m_heldBack.unbuiltNames.empty()) {
        GiveHeldBack(name, *entry);
        // Looked up again because the values just given may have led to the object's removal; the
        // old pointer must not be used after that.
        entry = m_persistentObjects.Find(name);
        if (!entry) return true;
    }

    if (Core::IEventProvider* event = GetStateEvent(*entry)) {
        m_stateListeners[name] = {*event, [this, notifyModified] {
                                      m_stateChanged.Notify();
                                      if (notifyModified) m_stateModified.Notify();
                                  }};
    }
    return true;
}

bool CSkinModel::SetExposed(const char* name) {
    IDynamicObject* entry = m_objects.Find(name);
    if (!entry) return false;

    // There is no telling for how long other models and threads will use it.
    Retain(*entry);
    return m_exposedObjects.Add(name, Core::TOwnership(*entry));
}

void CSkinModel::RemoveObject(const char* name) {
    if (!m_objects.Find(name)) return;

    // The listener goes first, while the object whose event it listens to is still registered; the
    // main dictionary lets go of the object last.
    m_stateListeners.erase(name);
    // An object of that name that comes later is another.
    if (!m_heldBack.counts.empty()) m_heldBack.counts.erase(name);
    if (!m_heldBack.unbuiltNames.empty()) TakeBackGiven(name);
    m_exposedObjects.Remove(name);
    m_persistentObjects.Remove(name);
    m_objects.Remove(name);
}

void CSkinModel::Retain(IDynamicObject& entry) {
    const ISkinModel* home = GetFace<ISkinModel>(entry);
    // Objects without a model of their own, and this model itself, need no token. The set holds a
    // token once, however many entries share that model.
    if (home && home != this) m_retainedModels.insert(home->GetUseToken());
}

void CSkinModel::Retire(std::unique_ptr<Core::IDestroy> item, const ISkinModel& itemModel) {
    // The token is stored as a weak pointer, so that waiting here does not itself count as use.
    m_retiredItems.push_back({std::move(item), itemModel.GetUseToken()});
    // Only a retiring item lets go of others, so this is also the time to look at those again.
    if (!m_isCleanUpDue) m_isCleanUpDue = m_poster.Post([this] { DestroyUnusedItems(); });
}

void CSkinModel::DestroyUnusedItems() {
    // Cleared before items die, so that one that retires others while dying can post the next
    // clean-up.
    m_isCleanUpDue = false;
    for (SRetiredItem& retired : std::exchange(m_retiredItems, {})) {
        // The item's own model holds one reference: a count of 1 means nobody else uses it, while
        // 2 means that one other holder remains. Items not moved back die with the exchanged list
        // after the loop; the others wait for a later Retire or for Clear.
        const bool isRetained = retired.useToken.use_count() > 1;
        if (isRetained) m_retiredItems.push_back(std::move(retired));
    }
}

}  // namespace Quarn::SkinEngine
