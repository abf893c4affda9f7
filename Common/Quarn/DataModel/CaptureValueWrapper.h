#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Quarn/Core/Numeric.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/CaptureObjectBase.h"

namespace Quarn::DataModel {

/// The events with which the owner of a property reports on it. Each may be null.
struct CTargetEvents {
    Core::IEventProvider* valueChanged = nullptr;
    Core::IEventProvider* capture = nullptr;
    Core::IEventProvider* release = nullptr;
};

/// What starts and ends a gesture on the owner of a property. Each may be empty.
struct CTargetGesture {
    std::function<void()> capture = nullptr;
    std::function<void()> release = nullptr;
};

/// Shows a property of any object, its target, as a read-only parameter (`CParamBase`) or string (`CStringBase`), and
/// repeats the target's events as its own. It caches nothing and takes no lock. Once disconnected it leaves the target
/// alone and reads the default of its descriptor.
template <class Base>
class TConstCaptureValueWrapper
    : public Base,
      public virtual TIConstCaptureObjectWrapper<typename Base::Value, typename Base::Info> {
public:
    using Value = typename Base::Value;
    using Info = typename Base::Info;
    using Getter = std::function<Value()>;

    /// The description is copied.
    TConstCaptureValueWrapper(const Info& description, Getter getter, const CTargetEvents& events);
    ~TConstCaptureValueWrapper() override;

    Value GetValue() const override;
    /// Also ends a gesture, without an event.
    void Disconnect() override;

protected:
    bool HasTarget() const { return m_hasTarget; }
    bool TargetReportsChanges() const { return m_valueListener.IsConnected(); }
    bool TargetReportsGesture(bool captured) const {
        return (captured ? m_captureListener : m_releaseListener).IsConnected();
    }

private:
    void OnTargetValueChanged() { this->NotifyValueChanged(); }
    void OnTargetCaptured();
    void OnTargetReleased();
    void DisconnectTargetEvents();

    const Getter m_getter;
    bool m_hasTarget = true;
    Core::CScopedListener m_captureListener;
    Core::CScopedListener m_releaseListener;
    Core::CScopedListener m_valueListener;
};

/// A wrapper that also writes the property, without clamping. What the target does not report, the wrapper reports
/// itself: every write, changed or not, and each start and end of a gesture.
template <class Base>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Base>,
                             public virtual TICaptureObjectWrapper<typename Base::Value, typename Base::Info> {
public:
    using Value = typename Base::Value;
    using Info = typename Base::Info;
    using Getter = std::function<Value()>;
    using Setter = std::function<void(Value)>;

    TCaptureValueWrapper(const Info& description, Getter getter, Setter setter, const CTargetEvents& events,
                         CTargetGesture gesture);
    ~TCaptureValueWrapper() override;

    void SetValue(Value value) override;
    void Capture() override;
    void Release() override;

private:
    void ForwardGesture(const std::function<void()>& operation, bool captured);

    const Setter m_setter;
    const CTargetGesture m_gesture;
};

extern template class TConstCaptureValueWrapper<CParamBase>;
extern template class TConstCaptureValueWrapper<CStringBase>;
extern template class TCaptureValueWrapper<CParamBase>;

/// A parameter's value as a property: a bool is true unless the value is 0, and integers and enumerations truncate.
template <class Property>
Property ToProperty(float value) {
    if constexpr (std::is_same_v<Property, bool>) {
        return value != 0;
    } else if constexpr (std::is_floating_point_v<Property>) {
        return value;
    } else {
        return static_cast<Property>(Core::SaturateToInt(value));
    }
}

/// Makes a numeric, bool or enumeration property read as a parameter's value.
template <class Target, class Getter>
std::function<float()> BindGetter(Target& target, Getter getter) {
    return [&target, getter] { return static_cast<float>(std::invoke(getter, target)); };
}

// The wrappers are created by the functions below. Getter and setter are member functions of the target, or callables
// that take it first. The target is borrowed until the wrapper is disconnected or destroyed.

template <class Target, class Getter>
std::unique_ptr<IConstParamWrapper> CreateConstWrapper(Target& target, const Objects::IConstParamInfo& description,
                                                       Getter getter, const CTargetEvents& events = {}) {
    return std::make_unique<TConstCaptureValueWrapper<CParamBase>>(description, BindGetter(target, getter), events);
}

/// The getter gives a text that the target keeps.
template <class Target, class Getter>
std::unique_ptr<IConstStringWrapper> CreateConstWrapper(Target& target, const Objects::IConstStringInfo& description,
                                                        Getter getter, const CTargetEvents& events = {}) {
    return std::make_unique<TConstCaptureValueWrapper<CStringBase>>(
        description, [&target, getter]() -> const char* { return std::invoke(getter, target); }, events);
}

/// The setter takes what the getter gives; for an enumeration it may take an `int` instead.
template <class Target, class Getter, class Setter>
std::unique_ptr<IParamWrapper> CreateWrapper(Target& target, const Objects::IConstParamInfo& description, Getter getter,
                                             Setter setter, const CTargetEvents& events = {},
                                             CTargetGesture gesture = {}) {
    using TGet = std::remove_cvref_t<std::invoke_result_t<Getter, Target&>>;
    using TSet = std::conditional_t<std::is_invocable_v<Setter, Target&, TGet>, TGet, int>;
    return std::make_unique<TCaptureValueWrapper<CParamBase>>(
        description, BindGetter(target, getter),
        [&target, setter](float value) { std::invoke(setter, target, ToProperty<TSet>(value)); }, events,
        std::move(gesture));
}

}  // namespace Quarn::DataModel
