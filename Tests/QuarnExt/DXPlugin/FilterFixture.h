#pragma once

#include <gmock/gmock.h>

#include "Tests/Support/FakeEditor.h"
#include "Tests/Support/FakeHost.h"
#include "Tests/Support/TestFilter.h"
#include "Tools/TestHost/AudioRig.h"

namespace QuarnExt::DXPlugin {

/// A filter around the fake core and the fake editor, with a host that listens to its parameters.
class CFilterFixture : public testing::Test {
protected:
    enum EParam : DWORD { kBypass, kGain, kMode, kInvert, kPeak, kApplied };

    explicit CFilterFixture(int outputChannels = 2)
        : m_filter(Quarn::Testing::MakeFilter(m_installation,
                                              std::make_unique<Quarn::Testing::CFakeCore>(2, outputChannels),
                                              std::make_unique<Quarn::Testing::CFakeEditor>())) {
        m_params.SetUICallback(m_hostLog.Get());
    }

    IBaseFilter* GetFilter() const { return m_filter.Get(); }
    float GetParam(DWORD index) const { return Quarn::Testing::GetParam(GetFilter(), index); }

    /// Stereo floats with the same value throughout.
    static std::string Constant(float value, int frames) {
        return TestHost::ToBytes<float>(std::vector<float>(2 * frames, value));
    }

    const CComScope m_com;
    Quarn::Testing::CTestInstallation m_installation;
    const TComPtr<Quarn::Testing::CParamsLog> m_hostLog = MakeComObject<Quarn::Testing::CParamsLog>();
    const TComPtr<CDXPlug> m_filter;
    CMediaParams& m_params = m_filter->GetMediaParams();
    const Quarn::Audio::Plugin::IPluginGUIConnections& m_plugin = *m_filter->GetGUIConnections();
    Quarn::Audio::Plugin::IMIDIController& m_controller = *m_plugin.GetMIDIController();
    Quarn::Testing::CFakeCore& m_core = dynamic_cast<Quarn::Testing::CFakeCore&>(*m_filter->GetInternals().GetCore());
    Quarn::Testing::CFakeEditor& m_editor = dynamic_cast<Quarn::Testing::CFakeEditor&>(*m_filter->GetPluginGUI());
};

}  // namespace QuarnExt::DXPlugin
