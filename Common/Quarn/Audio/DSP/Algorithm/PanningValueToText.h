#pragma once

#include "Quarn/DataModel/Info/ParamValueToText.h"

namespace Quarn::Audio::DSP::Algorithm {

/// A stereo position as a percentage to the left or the right of the centre: "50% L", "C", "100% R".
class CPanningValueToText : public DataModel::Objects::IParamValueToText {
public:
    /// `range` is the value that reads as 100 %.
    explicit CPanningValueToText(float range) : m_range(range) {}

    Core::CCharString GetText(float value) const override {
        const float percent = value / m_range * 100;
        if (percent < 0) return Core::FormatText("%.0f%% L", -percent);
        return percent > 0 ? Core::FormatText("%.0f%% R", percent) : "C";
    }

    std::unique_ptr<IParamValueToText> Clone() const override { return std::make_unique<CPanningValueToText>(*this); }

private:
    float m_range;
};

}  // namespace Quarn::Audio::DSP::Algorithm
