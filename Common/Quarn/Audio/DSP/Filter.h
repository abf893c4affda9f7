#pragma once

#include <memory>

#include "Quarn/Audio/DSP/AudioStream.h"
#include "Quarn/Audio/DSP/InfoCollection.h"
#include "Quarn/Audio/DSP/LegacyPresets.h"
#include "Quarn/Audio/DSP/OutputDataSync.h"
#include "Quarn/Audio/DSP/ParamsValues.h"
#include "Quarn/Audio/DSP/ProcessInfo.h"
#include "Quarn/Core/Dirty.h"
#include "Quarn/DataModel/Info/CurveInfo.h"
#include "Quarn/DataModel/Info/ParamInfo.h"
#include "Quarn/DataModel/Info/ProductInfo.h"
#include "Quarn/DataModel/Info/StringInfo.h"
#include "Quarn/DataModel/Info/SurfaceInfo.h"
#include "Quarn/Math/Function.h"

namespace Quarn::Audio::DSP {

using CParamInfos = TInfoCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
using CStringInfos = TInfoCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
using CCurveInfos = TInfoCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
using CSurfaceInfos = TInfoCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;

using IConstStringValues = Containers::IConstValueVector<const char*>;
using IConstCurves = Containers::IConstValueVector<const Math::IFunction&>;
using IConstSurfaces = Containers::IConstValueVector<const Math::IBinaryFunction&>;
using IDirtyFlags = Containers::IVector<Core::IDirty>;

/// Each parameter's default.
inline CParamsValues GetDefaultValues(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos) {
    CParamsValues defaults(infos.GetCount());
    for (int i = 0; i < infos.GetCount(); ++i) defaults.SetValue(i, infos.GetAt(i)->GetDefault());
    return defaults;
}

/// One block. Any of the pointers may be null, and none outlives the call.
struct CProcessArgs {
    const IConstAudioStreams* inputs = nullptr;
    IAudioStreams* outputs = nullptr;
    int sampleCount = 0;  ///< frames
    const IParamsVariations* variations = nullptr;
};

/// A DSP core: the part of a plug-in that turns audio into audio and into data to display.
///
/// Call `SetSampleRate` first, then `Process` or `ProcessSilence` for each block, and `UpdateOutputs` before reading
/// the outputs. Values and flags have the indexes of their descriptors, and all that is returned lives as long as the
/// core. A core takes no lock: its caller makes one call at a time.
class IFilter {
public:
    /// A clone needs `SetParams` before it processes.
    virtual std::unique_ptr<IFilter> Clone() const = 0;
    virtual const DataModel::Objects::CProductInfo& GetProductInfo() const = 0;

    /// Also makes the core forget its signal. With `resetParams`, which the core may change, every input parameter
    /// returns to its default; without, call `SetParams` next.
    virtual void SetSampleRate(double rate, bool& resetParams) = 0;
    virtual void Reserved() = 0;

    virtual const CParamInfos& GetInputParamInfos() const = 0;
    virtual CParamInfos& GetInputParamInfos() = 0;
    virtual void SetParams(const IConstParamsValues& values) = 0;

    virtual const IProcessInfo& GetProcessInfo() const = 0;
    /// For how many samples the core has to go on once its input is silent.
    virtual int GetTailLength() const = 0;
    virtual int GetLatency() const = 0;

    virtual void Process(const CProcessArgs& args) = 0;
    /// For a block whose input is silent. True while the core produces the outputs; after its tail they are zeroed.
    virtual bool ProcessSilence(const CProcessArgs& args) = 0;

    /// Null unless the core counts the samples between refreshes itself.
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    virtual void UpdateOutputs() = 0;

    virtual const CParamInfos& GetOutputParamInfos() const = 0;
    virtual CParamInfos& GetOutputParamInfos() = 0;
    virtual const CParamsValues& GetOutputParamValues() const = 0;

    virtual const CStringInfos& GetStringInfos() const = 0;
    virtual CStringInfos& GetStringInfos() = 0;
    virtual const IConstStringValues& GetStringValues() const = 0;

    virtual const CCurveInfos& GetCurveInfos() const = 0;
    virtual CCurveInfos& GetCurveInfos() = 0;
    virtual const IConstCurves& GetCurves() const = 0;
    /// The core sets a flag when its curve changes; whoever reads the curve clears it.
    virtual IDirtyFlags& GetCurveDirtyFlags() = 0;

    virtual const CSurfaceInfos& GetSurfaceInfos() const = 0;
    virtual CSurfaceInfos& GetSurfaceInfos() = 0;
    virtual const IConstSurfaces& GetSurfaces() const = 0;
    virtual IDirtyFlags& GetSurfaceDirtyFlags() = 0;

    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    virtual ~IFilter() = default;
};

}  // namespace Quarn::Audio::DSP
