#pragma once

#include <memory>
#include <utility>

#include "Quarn/DataModel/CaptureObjectBase.h"
#include "Quarn/Math/Constants.h"

namespace Quarn::DataModel::Objects {

/// A read-only parameter that evaluates a constant at each read. It never notifies by itself: a derived class changes
/// the constant in place and does.
class CConstantToCaptureParamAdapter : public CParamBase {
public:
    /// Without a constant it reads 0.
    explicit CConstantToCaptureParamAdapter(Core::TOwnership<const Math::IConstant> constant = {})
        : m_constant(std::move(constant)) {
        if (!m_constant) m_constant = std::make_unique<Math::CConstant>(0.0f);
    }

    float GetValue() const override { return m_constant->GetValue(); }

private:
    Core::TOwnership<const Math::IConstant> m_constant;
};

}  // namespace Quarn::DataModel::Objects
