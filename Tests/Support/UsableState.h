#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Quarn/Audio/Plugin/GUIConnections.h"
#include "Quarn/Audio/Plugin/Settings/MIDIController.h"

// What a plug-in may be left with after reading a damaged file: anything the file may say, as long as it can be used.

namespace Quarn::Testing {

/// As many settings as there are parameters, with finite ranges and a response that exists. Channels and numbers may
/// be anything, since their users clamp them.
inline ::testing::AssertionResult AreUsable(const Audio::Plugin::IConstMIDICCSettings& settings, int count) {
    if (settings.GetCount() != count) return ::testing::AssertionFailure() << settings.GetCount() << " settings";
    for (int i = 0; i < count; ++i) {
        const Audio::Plugin::IMIDICCSetting& setting = *settings.GetAt(i);
        if (!std::isfinite(setting.GetMin()) || !std::isfinite(setting.GetMax())) {
            return ::testing::AssertionFailure()
                   << "setting " << i << " from " << setting.GetMin() << " to " << setting.GetMax();
        }
        if (setting.GetResponse() < 0 || setting.GetResponse() >= Math::kResponseCurvesCount) {
            return ::testing::AssertionFailure() << "setting " << i << " has response " << setting.GetResponse();
        }
    }
    return ::testing::AssertionSuccess();
}

/// Every input within its range, and the controller's lists usable and of their full length.
inline ::testing::AssertionResult IsUsable(const Audio::Plugin::IPluginGUIConnections& plugin) {
    const Audio::Plugin::IInputParams& inputs = *plugin.GetInputParams();
    for (int i = 0; i < inputs.GetCount(); ++i) {
        const DataModel::IParam& param = *inputs.GetAt(i);
        const float value = param.GetValue();
        if (!(value >= param.GetInfo().GetMin() && value <= param.GetInfo().GetMax())) {
            return ::testing::AssertionFailure() << "input " << i << " is " << value;
        }
    }
    const Audio::Plugin::IMIDIController& controller = *plugin.GetMIDIController();
    const int outputCount = plugin.GetOutputParams()->GetCount();
    if (auto usable = AreUsable(controller.GetMIDIInputSettings(), inputs.GetCount()); !usable) return usable;
    if (auto usable = AreUsable(controller.GetMIDIOutputSettings(), outputCount); !usable) return usable;
    if (controller.GetAutomationOutputSettings().GetCount() != outputCount) {
        return ::testing::AssertionFailure()
               << "automation for " << controller.GetAutomationOutputSettings().GetCount();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Quarn::Testing
