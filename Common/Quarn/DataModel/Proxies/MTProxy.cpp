/*
 * Mirrors an object of one thread on another by handing copies over under a lock. On the source's
 * thread, listeners leave the new state in a member and post an update; on the target's thread,
 * UpdateValue, UpdateInfo and UpdateCapture pick up the newest state and show it. The writable
 * proxy also works the other way: it shows a write or gesture first, then runs it on the source's
 * thread and waits for it.
 */
#include "Quarn/DataModel/Proxies/MTProxy.h"

#include <utility>

namespace Quarn::DataModel {

template <class T, class IConstInfo>
TConstObjectMTProxy<T, IConstInfo>::TConstObjectMTProxy(const Source& source, System::IThreadInvoker& targetInvoker,
                                                        System::IThreadInvoker& sourceInvoker)
    : m_sourceInvoker(sourceInvoker), m_source(source), m_poster(targetInvoker) {
    m_sourceInvoker.Call([this] { Connect(); });
}

template <class T, class IConstInfo>
TConstObjectMTProxy<T, IConstInfo>::~TConstObjectMTProxy() {
    // The listeners capture this, so they are removed on the source's thread, and the wait ensures
    // that this is done before the members are destroyed.
    m_sourceInvoker.Call([this] { Disconnect(); });
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::Connect() {
    // Reading and subscribing share one call on the source's thread, so no change made on that
    // thread can slip in between.
    m_current = Hold(m_source.GetValue());
    m_sourceCaptured = m_source.IsCaptured();
    StoreCaptured(m_sourceCaptured);
    m_listeners = {m_source, [this] { OnSourceValueChanged(); }, [this](bool captured) { OnSourceGesture(captured); }};
    m_info.CopyFrom(m_source.GetInfo());
    m_infoListener = {m_source.GetInfo().GetEventProvider(), [this] { OnSourceInfoChanged(); }};
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::Disconnect() {
    m_listeners = {};
    m_infoListener.Reset();
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::OnSourceValueChanged() {
    auto newest = Hold(m_source.GetValue());
    {
        const Core::CAutoLock guard(m_lock);
        // Equality with the shown value counts only while nothing is pending. If 1 is shown, 2 is
        // pending and the source returns to 1, the 1 must still replace the 2.
        if (!m_pending && m_current->Equals(newest->Get())) return;
    }
    Send(std::move(newest), m_pending, &TConstObjectMTProxy::UpdateValue);
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::OnSourceInfoChanged() {
    auto newest = std::make_unique<InfoHolder>();
    newest->CopyFrom(m_source.GetInfo());
    Send(std::move(newest), m_pendingInfo, &TConstObjectMTProxy::UpdateInfo);
}

template <class T, class IConstInfo>
template <class Copy>
void TConstObjectMTProxy<T, IConstInfo>::Send(std::unique_ptr<Copy> newest, std::unique_ptr<Copy>& pending,
                                              void (TConstObjectMTProxy::*update)()) {
    {
        const Core::CAutoLock guard(m_lock);
        pending.swap(newest);
    }
    // After the swap, newest holds what was pending before. If that is not null, its update has
    // not run yet and will pick up the newer copy, so no second post is needed.
    const bool alreadyPosted = newest != nullptr;
    if (alreadyPosted || m_poster.Post([this, update] { (this->*update)(); })) return;

    // No update is coming, so the next change has to try again.
    const Core::CAutoLock guard(m_lock);
    pending.reset();
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::UpdateInfo() {
    std::unique_ptr<InfoHolder> newest;
    {
        const Core::CAutoLock guard(m_lock);
        newest = std::move(m_pendingInfo);
    }
    if (newest) m_info.CopyFrom(*newest);
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::UpdateValue() {
    {
        const Core::CAutoLock guard(m_lock);
        // Emptying the slot makes the next change post again. The comparison drops a value that is
        // already shown, such as one that SetValue displayed itself.
        auto newest = std::move(m_pending);
        if (!newest || m_current->Equals(newest->Get())) return;
        m_current = std::move(newest);
    }
    // Outside the lock, because a listener may call SetValue, which waits for the source's thread,
    // and that thread may itself be waiting for this lock.
    NotifyValueChanged();
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::OnSourceGesture(bool captured) {
    {
        const Core::CAutoLock guard(m_lock);
        m_sourceCaptured = captured;
        // An update already queued reads m_sourceCaptured when it runs. A capture and release in
        // quick succession thus post once, and that update finds nothing to change.
        if (captured == CCaptureEvents::IsCaptured()) return;
    }
    m_poster.Post([this] { UpdateCapture(); });
}

template <class T, class IConstInfo>
void TConstObjectMTProxy<T, IConstInfo>::UpdateCapture() {
    {
        const Core::CAutoLock guard(m_lock);
        if (!StoreCaptured(m_sourceCaptured)) return;
    }
    NotifyGesture(IsCaptured());
}

template <class T, class IConstInfo>
auto TConstObjectMTProxy<T, IConstInfo>::Show(T value) -> std::unique_ptr<Holder> {
    if (m_current->Equals(value)) return nullptr;
    auto shown = Hold(value);
    const Core::CAutoLock guard(m_lock);
    // The old holder goes to the caller, which decides how long the previous value stays alive.
    return std::exchange(m_current, std::move(shown));
}

template <class T, class IConstInfo>
bool TConstObjectMTProxy<T, IConstInfo>::ShowCaptured(bool captured) {
    const Core::CAutoLock guard(m_lock);
    return StoreCaptured(captured);
}

template <class T, class IConstInfo>
auto TConstObjectMTProxy<T, IConstInfo>::Hold(T value) -> std::unique_ptr<Holder> {
    auto holder = std::make_unique<Holder>();
    holder->Set(value);
    return holder;
}

template <class T, class IConstInfo>
TObjectMTProxy<T, IConstInfo>::TObjectMTProxy(Source& source, System::IThreadInvoker& targetInvoker,
                                              System::IThreadInvoker& sourceInvoker)
    : TConstObjectMTProxy<T, IConstInfo>(source, targetInvoker, sourceInvoker), m_writableSource(source) {}

template <class T, class IConstInfo>
TObjectMTProxy<T, IConstInfo>::~TObjectMTProxy() = default;

template <class T, class IConstInfo>
void TObjectMTProxy<T, IConstInfo>::SetValue(T value) {
    // Kept to the end: the value may be the very one that the proxy was showing.
    const auto previous = this->Show(value);
    // With a source at its maximum of 1, writing 5 shows 5 at once; the source stays at 1, and the
    // explicit call below posts the 1 back to the proxy.
    this->m_sourceInvoker.Call([&] {
        m_writableSource.SetValue(value);
        // A source that clamps the value back to the one it had says nothing, and must be followed all the same.
        this->OnSourceValueChanged();
    });
    constexpr bool kIsFunction = std::is_reference_v<T>;
    // Announced only after the source has taken the value, so a listener that looks at the source
    // finds the write done.
    if (previous && !kIsFunction) this->NotifyValueChanged();
}

template <class T, class IConstInfo>
void TObjectMTProxy<T, IConstInfo>::Capture() {
    ForwardGesture(&Core::ICapture::Capture, true);
}

template <class T, class IConstInfo>
void TObjectMTProxy<T, IConstInfo>::Release() {
    ForwardGesture(&Core::ICapture::Release, false);
}

template <class T, class IConstInfo>
void TObjectMTProxy<T, IConstInfo>::ForwardGesture(void (Core::ICapture::*operation)(), bool captured) {
    // The flag is set before the source is told, so the source's matching event finds it equal in
    // OnSourceGesture and posts nothing; the one notification comes from here.
    const bool changed = this->ShowCaptured(captured);
    this->m_sourceInvoker.Call([&] { (m_writableSource.*operation)(); });
    if (changed) this->NotifyGesture(captured);
}

// The template bodies are in this file, so a further kind of value needs its instantiation here
// and the extern declaration in the header.
template class TConstObjectMTProxy<float, Objects::IConstParamInfo>;
template class TConstObjectMTProxy<const char*, Objects::IConstStringInfo>;
template class TConstObjectMTProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstObjectMTProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
template class TObjectMTProxy<float, Objects::IConstParamInfo>;
template class TObjectMTProxy<const char*, Objects::IConstStringInfo>;
template class TObjectMTProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TObjectMTProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;

}  // namespace Quarn::DataModel
