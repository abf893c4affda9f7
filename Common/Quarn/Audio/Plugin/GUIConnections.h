#pragma once

#include "Quarn/Audio/DSP/ProcessInfo.h"
#include "Quarn/Containers/Vector.h"
#include "Quarn/Core/Value.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Info/ProductInfo.h"
#include "Quarn/Serialization/HistoryManager.h"
#include "Quarn/Serialization/Serializable.h"

namespace Quarn::Audio::Plugin {

class IAudioPluginDataPath;
class IAudioPluginDefaultSettings;
class IAudioPluginModel;
class IMIDIController;
class IPreset;

using IInputParams = Containers::IVector<DataModel::IParam>;
using IOutputParams = Containers::IConstVector<DataModel::IConstParam>;
using IOutputCurves = Containers::IConstVector<DataModel::IConstCurveFactory>;
using IOutputStrings = Containers::IConstVector<DataModel::IConstStringFactory>;
using IOutputSurfaces = Containers::IConstVector<DataModel::IConstSurfaceFactory>;
using IPresets = Containers::IVector<IPreset>;

/// A list that a plug-in does not have counts as empty.
inline int CountOf(const Containers::IConstCount* list) { return list ? list->GetCount() : 0; }

/// The objects of one plug-in instance that its editor and its model bind to. They are borrowed, and any may be null.
class IPluginGUIConnections {
public:
    virtual const DataModel::Objects::CProductInfo* GetProductInfo() const = 0;
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;

    /// "Bypass", then the core's inputs. They may be read and written, and may fire, on any thread.
    virtual IInputParams* GetInputParams() const = 0;
    virtual const IOutputParams* GetOutputParams() const = 0;

    /// These three fire on the audio thread.
    virtual const IOutputCurves* GetCurves() const = 0;
    virtual const IOutputStrings* GetStrings() const = 0;
    virtual const IOutputSurfaces* GetSurfaces() const = 0;

    virtual IAudioPluginModel* GetModel() const = 0;
    virtual Serialization::ISerializable* GetPluginState() const = 0;
    virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
    virtual IMIDIController* GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;

    /// While one of these three is on, the instance follows the global settings of that kind.
    virtual Core::TValue<bool>* GetMIDIInputDefault() const = 0;
    virtual Core::TValue<bool>* GetMIDIOutputDefault() const = 0;
    virtual Core::TValue<bool>* GetAutomationOutputDefault() const = 0;

    virtual IPresets* GetPresets() const = 0;
    virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
    virtual ~IPluginGUIConnections() = default;
};

/// The connections as a plain record.
struct CGUIConnections : virtual IPluginGUIConnections {
    /// Takes every connection of the source; null clears them all.
    void Assign(const IPluginGUIConnections* source);

    const DataModel::Objects::CProductInfo* GetProductInfo() const override { return productInfo; }
    const DSP::IProcessInfo* GetProcessInfo() const override { return processInfo; }
    IInputParams* GetInputParams() const override { return inputParams; }
    const IOutputParams* GetOutputParams() const override { return outputParams; }
    const IOutputCurves* GetCurves() const override { return curves; }
    const IOutputStrings* GetStrings() const override { return strings; }
    const IOutputSurfaces* GetSurfaces() const override { return surfaces; }
    IAudioPluginModel* GetModel() const override { return model; }
    Serialization::ISerializable* GetPluginState() const override { return pluginState; }
    Serialization::IHistoryManager* GetHistoryManager() const override { return historyManager; }
    IMIDIController* GetMIDIController() const override { return midiController; }
    IAudioPluginDefaultSettings* GetDefaultSettings() const override { return defaultSettings; }
    Core::TValue<bool>* GetMIDIInputDefault() const override { return midiInputDefault; }
    Core::TValue<bool>* GetMIDIOutputDefault() const override { return midiOutputDefault; }
    Core::TValue<bool>* GetAutomationOutputDefault() const override { return automationOutputDefault; }
    IPresets* GetPresets() const override { return presets; }
    const IAudioPluginDataPath* GetDataPaths() const override { return dataPaths; }

    const DataModel::Objects::CProductInfo* productInfo = nullptr;
    const DSP::IProcessInfo* processInfo = nullptr;
    IInputParams* inputParams = nullptr;
    const IOutputParams* outputParams = nullptr;
    const IOutputCurves* curves = nullptr;
    const IOutputStrings* strings = nullptr;
    const IOutputSurfaces* surfaces = nullptr;
    IAudioPluginModel* model = nullptr;
    Serialization::ISerializable* pluginState = nullptr;
    Serialization::IHistoryManager* historyManager = nullptr;
    IMIDIController* midiController = nullptr;
    IAudioPluginDefaultSettings* defaultSettings = nullptr;
    Core::TValue<bool>* midiInputDefault = nullptr;
    Core::TValue<bool>* midiOutputDefault = nullptr;
    Core::TValue<bool>* automationOutputDefault = nullptr;
    IPresets* presets = nullptr;
    const IAudioPluginDataPath* dataPaths = nullptr;
};

}  // namespace Quarn::Audio::Plugin
