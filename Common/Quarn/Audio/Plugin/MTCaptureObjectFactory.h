#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Quarn/Containers/Vector.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/System/MTEventProvider.h"

namespace Quarn::Audio::Plugin {

/// The copy of a core's curve, surface or text through which other threads read it. Its events fire on the thread that
/// changes it. The descriptor and the lock are borrowed. [any thread]
template <class T, class IConstInfo>
class TMTCaptureObjectFactory : public DataModel::TICaptureObjectFactory<T, IConstInfo> {
public:
    TMTCaptureObjectFactory(const IConstInfo& info, T value, Core::ILock& lock) : m_info(info), m_lock(lock) {
        m_value.Set(value);
    }

    const IConstInfo& GetInfo() const override { return m_info; }

    Core::TValueCopy<T> CreateValue() const override {
        const Core::CAutoLock guard(m_lock);
        return m_value.CreateCopy();
    }

    void SetValue(T value) override {
        StoreValue(value);
        NotifyValueChanged();
    }

    /// Fires nothing, and says whether the value is new. A function always is.
    bool StoreValue(T value) {
        const Core::CAutoLock guard(m_lock);
        if (m_value.Equals(value)) return false;
        m_value.Set(value);
        return true;
    }

    void NotifyValueChanged() const { m_valueChanged.Notify(); }
    Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }

    void Capture() override {
        if (!m_captured.exchange(true)) m_captureEvent.Notify();
    }
    void Release() override {
        if (m_captured.exchange(false)) m_releaseEvent.Notify();
    }
    bool IsCaptured() const override { return m_captured; }
    Core::IEventProvider& GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider& GetReleaseEvent() const override { return m_releaseEvent; }

private:
    const IConstInfo& m_info;
    Core::ILock& m_lock;
    Core::TValueStorage<T> m_value;  // never handed out: the next store would free it under its reader
    std::atomic<bool> m_captured = false;
    mutable System::CMTEventProvider m_valueChanged;
    mutable System::CMTEventProvider m_captureEvent;
    mutable System::CMTEventProvider m_releaseEvent;
};

/// One copy for each of a core's outputs of one kind. Storing and announcing are two steps, so that a listener finds
/// all outputs of one refresh in place; both are for one thread at a time.
template <class T, class IConstInfo>
class TConstMTCaptureObjectFactories
    : public Containers::IConstVector<DataModel::TIConstCaptureObjectFactory<T, IConstInfo>> {
public:
    TConstMTCaptureObjectFactories(const Containers::IConstVector<IConstInfo>& infos,
                                   const Containers::IConstValueVector<T>& values, Core::ILock& lock) {
        for (int i = 0; i < infos.GetCount(); ++i) {
            m_entries.push_back({std::make_unique<Copy>(*infos.GetAt(i), values.GetValue(i), lock)});
        }
    }

    int GetCount() const override { return static_cast<int>(m_entries.size()); }
    const DataModel::TIConstCaptureObjectFactory<T, IConstInfo>* GetAt(int index) const override {
        return m_entries[index].copy.get();
    }

    void Store(int index, T value) { m_entries[index].changed |= m_entries[index].copy->StoreValue(value); }

    /// Fires the event of each copy that `Store` has changed.
    void AnnounceChanges() {
        for (Entry& entry : m_entries) {
            if (std::exchange(entry.changed, false)) entry.copy->NotifyValueChanged();
        }
    }

private:
    using Copy = TMTCaptureObjectFactory<T, IConstInfo>;

    struct Entry {
        std::unique_ptr<Copy> copy;
        bool changed = false;
    };

    std::vector<Entry> m_entries;
};

}  // namespace Quarn::Audio::Plugin
