#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Quarn/Audio/Plugin/AudioPluginInternals.h"
#include "Quarn/DataModel/Objects/CaptureParam.h"
#include "Tests/Support/FakeCore.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::Testing {

/// An installation of its own, which stands in for the configuration of the process. Write its files before the first
/// plug-in is made on it.
class CTestInstallation : public Audio::Plugin::IStaticSettings {
public:
    CTempFolder data;
    CTempFolder user;

    void Init(const Audio::Plugin::IConstParamInfos& inputs, const Audio::Plugin::IConstParamInfos& outputs) override {
        m_config.Init(inputs, outputs);
    }
    Audio::Plugin::CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_config.GetDefaultSettings(); }
    const Audio::Plugin::IAudioPluginDataPath& GetDataPaths() const override { return m_config.GetDataPaths(); }

private:
    using Paths = Audio::Plugin::CAudioPluginFilePathsBase;

    Audio::Plugin::TAudioPluginConfig<Paths> m_config{Paths(data.Path().c_str(), user.Path().c_str())};
};

/// Plain parameters, one for each descriptor, in the place of a host adapter's.
template <class Face>
class TTestParams : public Containers::IVector<Face> {
public:
    explicit TTestParams(const Audio::Plugin::IConstParamInfos& infos) {
        for (int i = 0; i < infos.GetCount(); ++i) {
            m_params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>(*infos.GetAt(i)));
        }
    }

    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const Face* GetAt(int index) const override { return m_params[index].get(); }
    Face* GetAt(int index) override { return m_params[index].get(); }
    DataModel::Objects::CCaptureParam& operator[](int index) { return *m_params[index]; }

    std::vector<float> GetValues() const {
        std::vector<float> values;
        for (const auto& param : m_params) values.push_back(param->GetValue());
        return values;
    }

private:
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_params;
};

/// A connected plug-in without a host, at a default refresh rate of 50 Hz. Nothing hands the core its parameters.
class CTestPlugin : public Audio::Plugin::CAudioPluginInternalsBase {
public:
    explicit CTestPlugin(Audio::Plugin::IStaticSettings& installation,
                         std::unique_ptr<Audio::DSP::IFilter> core = std::make_unique<CFakeCore>(),
                         std::unique_ptr<Audio::Plugin::IPluginGUI> editor = nullptr)
        : CAudioPluginInternalsBase(std::move(core), std::move(editor), nullptr, installation, 50) {
        Connect(inputs, outputs);
    }
    ~CTestPlugin() override { Disconnect(); }

    TTestParams<DataModel::IParam> inputs{GetInputParamInfos()};
    TTestParams<DataModel::IConstParam> outputs{GetOutputParamInfos()};
};

}  // namespace Quarn::Testing
