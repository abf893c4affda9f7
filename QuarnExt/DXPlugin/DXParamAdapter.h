#pragma once

#include <atomic>
#include <deque>

#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/Serialization/Serializable.h"
#include "Quarn/System/MTEventProvider.h"
#include "QuarnExt/DXPlugin/MediaParams.h"

namespace QuarnExt::DXPlugin {

/// A media parameter as the editor and the model see it. What they do to it reaches the host. It fires on whichever
/// thread makes the change, and never needs the filter lock. [any thread]
class CDXParamAdapter final : public virtual Quarn::DataModel::IParam {
public:
    /// The parameters and the descriptor must outlive it.
    CDXParamAdapter(CMediaParams& params, DWORD index, const Info& info)
        : m_params(params), m_index(index), m_info(info) {}

    const Info& GetInfo() const override { return m_info; }
    float GetValue() const override { return m_params.GetEnvelope(m_index).GetValue(); }
    void SetValue(float value) override { m_params.ParamsChanged(&m_index, 1, &value); }

    bool IsCaptured() const override { return m_captured; }
    void Capture() override;
    void Release() override;

    Quarn::Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
    Quarn::Core::IEventProvider& GetCaptureEvent() const override { return m_captureEvent; }
    Quarn::Core::IEventProvider& GetReleaseEvent() const override { return m_releaseEvent; }
    void NotifyValueChanged() const { m_valueChanged.Notify(); }

private:
    CMediaParams& m_params;
    const DWORD m_index;
    const Info& m_info;
    mutable Quarn::System::CMTEventProvider m_valueChanged;
    mutable Quarn::System::CMTEventProvider m_captureEvent;
    mutable Quarn::System::CMTEventProvider m_releaseEvent;
    std::atomic<bool> m_captured = false;
};

/// An adapter for each descriptor, over the media parameters from `firstIndex` on.
template <class Face>
class TDXParamsAdapter : public virtual Quarn::Containers::IVector<Face> {
public:
    TDXParamsAdapter(CMediaParams& params, DWORD firstIndex, const IConstParamInfos& infos) {
        for (int i = 0; i < infos.GetCount(); ++i) m_adapters.emplace_back(params, firstIndex + i, *infos.GetAt(i));
    }

    int GetCount() const override { return static_cast<int>(m_adapters.size()); }
    const Face* GetAt(int index) const override { return &m_adapters[index]; }
    Face* GetAt(int index) override { return &m_adapters[index]; }
    void NotifyValueChanged(int index) const { m_adapters[index].NotifyValueChanged(); }

private:
    std::deque<CDXParamAdapter> m_adapters;
};

using CConstDXParamsAdapter = TDXParamsAdapter<Quarn::DataModel::IConstParam>;

/// The inputs, "Bypass" first. They serialise like those in the plug-in state, without "Bypass".
class CDXParamsAdapter final : public TDXParamsAdapter<Quarn::DataModel::IParam>,
                               public virtual Quarn::Serialization::ISerializable {
public:
    CDXParamsAdapter(CMediaParams& params, const IConstParamInfos& infos) : TDXParamsAdapter(params, 0, infos) {}

    bool Serialize(Quarn::Serialization::IWriteDataStream& stream) const override;
    /// Unlike the plug-in state, it keeps the parameters that are not stored. False when the count is absent.
    bool DeSerialize(const Quarn::Serialization::IReadDataStream& stream) override;
};

}  // namespace QuarnExt::DXPlugin
