#pragma once

#include "Quarn/DataModel/CaptureObjectBase.h"

namespace Quarn::DataModel::Objects {

class CCaptureParam : public TWritable<CParamBase, IParam> {
public:
    /// Reads 0, in a range from 0 to 0 until its descriptor is filled.
    CCaptureParam();
    /// Copies the descriptor and starts at its default.
    explicit CCaptureParam(const IConstParamInfo& info);
    ~CCaptureParam() override;

    float GetValue() const override { return m_value; }
    /// Clamps to the range, the maximum last, and notifies when the value changes. A NaN is stored and is always a
    /// change.
    void SetValue(float value) override;

    /// Fires at the end of every `SetValue`, whether or not the value changed.
    Core::IEventProvider& GetValueSetEvent() const { return m_valueSet; }

private:
    float m_value = 0;
    mutable Core::CEventProvider m_valueSet;
};

}  // namespace Quarn::DataModel::Objects
