/*
 * Reports the capture and release of a parameter to the host and then to listeners, and saves and
 * restores the values of the input parameters. Reading sets values through the adapters, so the
 * host learns of each one.
 */
#include "QuarnExt/DXPlugin/DXParamAdapter.h"

#include <algorithm>

#include "Quarn/Audio/Plugin/PluginState.h"
#include "Quarn/Serialization/ContainerSerializers.h"

namespace QuarnExt::DXPlugin {

using namespace Quarn;
using Audio::Plugin::kFirstCoreParam;

void CDXParamAdapter::Capture() {
    // The exchange tests and sets in one step, so of two threads only one begins the capture.
    // Captures do not nest: after two of them, the first Release ends it.
    if (m_captured.exchange(true)) return;
    m_params.ParamsBeginCapture(&m_index, 1);
    m_captureEvent.Notify();
}

void CDXParamAdapter::Release() {
    if (!m_captured.exchange(false)) return;
    m_params.ParamsEndCapture(&m_index, 1);
    m_releaseEvent.Notify();
}

bool CDXParamsAdapter::Serialize(Serialization::IWriteDataStream& stream) const {
    // The serializer also reads, and so takes only a writable list.
    auto& params = const_cast<CDXParamsAdapter&>(*this);
    return Audio::Plugin::CAudioPluginInternalsBase::CInputParamsSerializer(params).Serialize(stream);
}

bool CDXParamsAdapter::DeSerialize(const Serialization::IReadDataStream& stream) {
    const int coreParamCount = GetCount() - kFirstCoreParam;
    if (coreParamCount <= 0) return true;

    int storedCount = 0;
    if (!stream.ReadInt("paramCount", storedCount)) return false;
    // With five stored values and three core parameters only the first three are read; with more
    // parameters than values, the rest stay as they are.
    for (int i = 0; i < std::min(storedCount, coreParamCount); ++i) {
        DataModel::IParam& param = *GetAt(kFirstCoreParam + i);
        float value = param.GetValue();
        if (stream.ReadFloat(Serialization::MakeItemName("param", i).GetString(), value)) param.SetValue(value);
    }
    return true;
}

}  // namespace QuarnExt::DXPlugin
