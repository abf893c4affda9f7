#pragma once

#include <memory>
#include <optional>

#include "Quarn/Core/CharString.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Links/MultipleCaptureObjectLink.h"
#include "Quarn/DataModel/Links/MuxFunctions.h"
#include "Quarn/DataModel/Reverse.h"
#include "Quarn/Math/Aggregates.h"

namespace Quarn::DataModel::Objects {

/// Combines parameters with a mux function, `MuxMax` at first. Reversed, it writes 1 minus the result. The parameter
/// whose change caused an update is not written back.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstParam, IParam>, public CReverse {
public:
    /// Null makes the link write nothing.
    void SetMuxFunction(MuxFunction function);
    /// Works on positions within each parameter's range instead of on values.
    void SetNormalized(bool normalized);

    /// Only a source that moves to a value within these inclusive bounds causes an update. Updates that no source
    /// caused then spare the targets that lie within the bounds.
    void SetTriggerMinimum(float minimum) { m_triggerMinimum = minimum; }
    void SetTriggerMaximum(float maximum) { m_triggerMaximum = maximum; }

protected:
    void OnSourceValueChanged(const IConstParam* originator) override;
    void ApplyReverse() override { ApplyOptions(); }

private:
    float Read(const IConstParam& param) const;
    bool Triggers(const IConstParam& param) const;
    float Combine() const;

    MuxFunction m_mux = MuxMax;
    bool m_normalized = false;
    std::optional<float> m_triggerMinimum;
    std::optional<float> m_triggerMaximum;
};

/// Combines curves with an operation, the sum at first. The curve whose change caused an update is not written back.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCurve, ICurve> {
public:
    using Operation = Math::TNFunctionsAggregate<Math::IFunction>;

    CMultipleCaptureCurveLink();

    /// Only the kind of the operation counts, not its entries.
    void SetOperation(const Operation& operation);

protected:
    void OnSourceValueChanged(const IConstCurve* originator) override;

private:
    std::unique_ptr<Operation> m_operation;  // without entries
};

/// Joins strings with a separator, none at first, and writes every target.
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstString, IString> {
public:
    void SetSeparator(const char* separator);

protected:
    void OnSourceValueChanged(const IConstString* originator) override;

private:
    Core::CCharString m_separator;
};

}  // namespace Quarn::DataModel::Objects
