#pragma once

#include "Quarn/DataModel/Objects/CaptureParam.h"

namespace Quarn::Testing {

/// A continuous parameter that starts at `value`, which is also its default.
class CTestParam : public DataModel::Objects::CCaptureParam {
public:
    explicit CTestParam(float min = 0, float max = 1, float value = 0)
        : CCaptureParam(DataModel::Objects::CParamInfo("", min, DataModel::Objects::EParamType::Float, max, value)) {}
};

}  // namespace Quarn::Testing
