#pragma once

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "QuarnExt/DXPlugin/Base/HostInterfaces.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"

// What a host hands a plug-in.

namespace Quarn::Testing {

/// Writes down what it hears: "[1" for the start of a gesture on parameter 1, "1=0.5" for a change, "1]" for the end.
class CParamsLog : public QuarnExt::DXPlugin::TSimpleComObject<IMediaParamsUICallback> {
public:
    STDMETHODIMP ParamsBeginCapture(const DWORD* indices, DWORD) override { return Add("[", *indices); }
    STDMETHODIMP ParamsChanged(const DWORD* indices, DWORD, const MP_DATA* values) override {
        return Add(*indices, "=", *values);
    }
    STDMETHODIMP ParamsEndCapture(const DWORD* indices, DWORD) override { return Add(*indices, "]"); }

    std::vector<std::string> Take() { return std::exchange(m_entries, {}); }

private:
    HRESULT Add(auto... parts) {
        std::ostringstream entry;
        (entry << ... << parts);
        m_entries.push_back(entry.str());
        return S_OK;
    }

    std::vector<std::string> m_entries;
};

/// A queue for the length of a call.
template <class Record>
class TMfxQueue : public QuarnExt::DXPlugin::TComObject<QuarnExt::DXPlugin::CUnknown, TIMfxQueue<Record>> {
public:
    explicit TMfxQueue(std::vector<Record> records) : m_records(std::move(records)) {}

    STDMETHODIMP Add(const Record&) override { return E_NOTIMPL; }
    STDMETHODIMP GetCount(int* count) override {
        return QuarnExt::DXPlugin::Answer(count, static_cast<int>(m_records.size()) + unreadableCount);
    }
    STDMETHODIMP GetAt(int index, Record* record) override {
        return index < std::ssize(m_records) ? QuarnExt::DXPlugin::Answer(record, m_records[index]) : E_FAIL;
    }

    /// How many records it claims to have beyond those that it has.
    int unreadableCount = 0;

private:
    std::vector<Record> m_records;
};

/// Live MIDI input: one message of three bytes.
inline HRESULT SendMidi(IMfxSoftSynth& synth, BYTE status, BYTE data1, BYTE data2) {
    TMfxQueue<CMfxShortMessage> queue({{0, status, data1, data2, 0}});
    return synth.OnInput(0, &queue);
}

/// NaN when the filter has no such parameter.
inline float GetParam(IUnknown* filter, DWORD index) {
    float value = std::numeric_limits<float>::quiet_NaN();
    QuarnExt::DXPlugin::Query<IMediaParams>(filter)->GetParam(index, &value);
    return value;
}

inline HRESULT AddSegment(IUnknown* filter, DWORD index, MP_ENVELOPE_SEGMENT segment) {
    return QuarnExt::DXPlugin::Query<IMediaParams>(filter)->AddEnvelope(index, 1, &segment);
}

}  // namespace Quarn::Testing
