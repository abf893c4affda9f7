#pragma once

#include <memory>

#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Proxies/Proxy.h"
#include "Quarn/DataModel/Proxies/ValueHolders.h"
#include "Quarn/System/CriticalSection.h"
#include "Quarn/System/ScopedPoster.h"

namespace Quarn::DataModel {

/// Shows a model object that lives on one thread, the source's, on another, the target's. It keeps a copy of the value,
/// the gesture and the descriptor, so reads never lock. The source's thread never waits either: it leaves the newest
/// state behind and posts at most one update, however often it changes. Whatever happens, the proxy ends at the
/// source's value.
///
/// Construction and destruction wait for the source's thread. The source and both invokers must outlive the proxy.
/// [the target's thread]
template <class T, class IConstInfo>
class TConstObjectMTProxy : public CCaptureEvents,
                            public virtual TIConstCaptureObjectProxy<TIConstCaptureObject<T, IConstInfo>> {
public:
    using Source = TIConstCaptureObject<T, IConstInfo>;

    TConstObjectMTProxy(const Source& source, System::IThreadInvoker& targetInvoker,
                        System::IThreadInvoker& sourceInvoker);
    ~TConstObjectMTProxy() override;

    T GetValue() const override { return m_current->Get(); }
    const IConstInfo& GetInfo() const override { return m_info; }
    void UpdateValue() override;

protected:
    using Holder = Objects::TValueHolder<T>;

    /// Null when the value is the one already shown; otherwise what held the previous value.
    std::unique_ptr<Holder> Show(T value);
    /// `StoreCaptured` under the lock.
    bool ShowCaptured(bool captured);
    /// [the source's thread]
    void OnSourceValueChanged();

    System::IThreadInvoker& m_sourceInvoker;

private:
    using InfoHolder = Objects::TInfoHolder<IConstInfo>;

    // [the source's thread]
    void Connect();
    void Disconnect();
    void OnSourceGesture(bool captured);
    void OnSourceInfoChanged();
    /// Leaves `newest` in `pending`, and posts `update` unless one is due already.
    template <class Copy>
    void Send(std::unique_ptr<Copy> newest, std::unique_ptr<Copy>& pending, void (TConstObjectMTProxy::*update)());

    void UpdateCapture();
    void UpdateInfo();
    static std::unique_ptr<Holder> Hold(T value);

    const Source& m_source;
    System::CScopedPoster m_poster;
    CSourceListeners m_listeners;
    Core::CScopedListener m_infoListener;
    InfoHolder m_info;

    // Guards what follows, and the captured flag. The target's thread, which alone writes the current value and the
    // flag, reads those two without it.
    System::CCriticalSection m_lock;
    std::unique_ptr<Holder> m_current;
    std::unique_ptr<Holder> m_pending;          // not null exactly while an update is due
    std::unique_ptr<InfoHolder> m_pendingInfo;  // likewise
    bool m_sourceCaptured = false;
};

/// Writes and gestures show at once and wait until the source has taken them. If the source makes something else of a
/// value, an update follows. A written curve or surface is announced only by that update.
template <class T, class IConstInfo>
class TObjectMTProxy
    : public TConstObjectMTProxy<T, IConstInfo>,
      public virtual TICaptureObjectProxy<TIConstCaptureObject<T, IConstInfo>, TICaptureObject<T, IConstInfo>> {
public:
    using Source = TICaptureObject<T, IConstInfo>;

    TObjectMTProxy(Source& source, System::IThreadInvoker& targetInvoker, System::IThreadInvoker& sourceInvoker);
    ~TObjectMTProxy() override;

    void SetValue(T value) override;
    void Capture() override;
    void Release() override;

private:
    void ForwardGesture(void (Core::ICapture::*operation)(), bool captured);

    Source& m_writableSource;
};

/// The same proxies, for the kinds whose value is not an object: parameters and strings.
template <class T, class IConstInfo>
using TConstCaptureValueMTProxy = TConstObjectMTProxy<T, IConstInfo>;
template <class T, class IConstInfo>
using TCaptureValueMTProxy = TObjectMTProxy<T, IConstInfo>;

extern template class TConstObjectMTProxy<float, Objects::IConstParamInfo>;
extern template class TConstObjectMTProxy<const char*, Objects::IConstStringInfo>;
extern template class TConstObjectMTProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
extern template class TConstObjectMTProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
extern template class TObjectMTProxy<float, Objects::IConstParamInfo>;
extern template class TObjectMTProxy<const char*, Objects::IConstStringInfo>;
extern template class TObjectMTProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
extern template class TObjectMTProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;

}  // namespace Quarn::DataModel
