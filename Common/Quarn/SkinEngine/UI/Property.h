#pragma once

#include <optional>

#include "Quarn/DataModel/Info/ParamInfo.h"

namespace Quarn::SkinEngine {

/// Describes a setting of a widget, cell or window that a skin can use as a parameter. Nothing clamps to its range.
struct SProperty {
    using EType = DataModel::Objects::EParamType;

    static constexpr SProperty Switch(const char* states = nullptr, const char* label = nullptr) {
        return {.type = EType::Boolean, .valueNames = states, .label = label};
    }
    static constexpr SProperty Choice(float min, float max, const char* names, const char* label = nullptr) {
        return {.type = EType::Integer, .min = min, .max = max, .valueNames = names, .label = label};
    }
    /// Of pixels or positions.
    static constexpr SProperty Count() { return {.type = EType::Integer, .max = 2147483648.0f}; }

    DataModel::Objects::CParamInfo Describe(const char* name, float currentValue) const;

    EType type = EType::Float;
    float min = 0;
    float max = 1;
    const char* valueNames = nullptr;                  ///< separated by semicolons, from the minimum up
    const char* format = nullptr;                      ///< for a value without names; two decimals by default
    const char* label = nullptr;                       ///< the descriptor's name; by default the property's own
    std::optional<float> defaultValue = std::nullopt;  ///< by default the value at the time of exposure
};

}  // namespace Quarn::SkinEngine
