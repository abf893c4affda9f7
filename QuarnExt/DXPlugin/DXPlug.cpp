/*
 * Joins streaming, the plug-in's processing, its property page, presets and saved state in one
 * filter object. Stop, Pause and Run change state under the filter lock; when only the output is
 * connected, a background task sends the end of the stream, and stopping or destroying the filter
 * cancels it. Preset and state changes go through RunStateCall, which turns to the editor first
 * and takes the lock second.
 */
#include "QuarnExt/DXPlugin/DXPlug.h"

#include <exception>

#include "Quarn/Core/Text.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "QuarnExt/DXPlugin/ClassIds.h"
#include "QuarnExt/DXPlugin/PluginRegistration.h"
#include "QuarnExt/DXPlugin/StateChunk.h"

namespace QuarnExt::DXPlugin {

namespace {

constexpr double kDefaultRefreshRate = 50;

bool IsRunning(const std::future<HRESULT>& task) {
    // A future that was never set or has been moved from has no state to wait on, so `valid` must
    // come first. The wait of zero seconds only polls.
    return task.valid() && task.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

}  // namespace

std::unique_ptr<CDXPlug> CreateDXPlug(IUnknown* outer, CPluginParts parts) {
    if (!parts.core) return nullptr;
    bool resetParams = true;
    // The core gets its default sample rate before the filter is built around it.
    parts.core->SetSampleRate(CDXPlug::kDefaultSampleRate, resetParams);
    return std::make_unique<CDXPlug>(outer, std::move(parts), kDefaultRefreshRate);
}

// The soft synth registration is looked up once, here, so a later change only affects filters
// created after it.
CDXPlug::CDXPlug(IUnknown* outer, CPluginParts parts, double refreshRate)
    : TComObject(outer, GetHeld(), kFilterClassId),
      CDXPlugProcessor(GetOwner(), std::move(parts), refreshRate),
      m_isSoftSynth(IsRegisteredAsSoftSynth()) {}

// The task uses this object through its captured `this`, so it must be over before the members go.
CDXPlug::~CDXPlug() { CancelUnfedStream(); }

// The first match wins. The soft synth's interfaces are offered only if the filter is registered
// as one, and the base is asked last.
IUnknown* CDXPlug::FindInterface(REFIID iid) {
    IUnknown* face = FindAmong<ISpecifyPropertyPages, IPersistStream, IDXCustomData, IStaticFilterPreset>(this, iid);
    if (!face && m_isSoftSynth) face = m_softSynth.FindInterface(iid);
    if (!face) face = GetMediaParams().FindInterface(iid);
    return face ? face : CBaseFilter::FindInterface(iid);
}

const CFilterSetup* CDXPlug::GetSetupData() const { return &GetFilterSetup(); }

CBasePin* CDXPlug::GetPin(int index) {
    if (index == 0) return &m_input;
    return index == 1 ? &m_output : nullptr;
}

STDMETHODIMP CDXPlug::Stop() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    std::unique_lock lock(GetLock());
    if (GetFilterState() == State_Stopped) return S_OK;
    const HRESULT result = CBaseFilter::Stop();
    if (SUCCEEDED(result)) FreeResources();
    EndStreaming();

    // CancelUnfedStream lets go of the lock before it waits for the task, which would not work
    // while this call still held it.
    lock.unlock();
    CancelUnfedStream();
    return result;
}

STDMETHODIMP CDXPlug::Pause() try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(GetLock());
    // Read before the base call changes it. Only the step from stopped resets the position and
    // allocates; going from running to paused keeps both.
    const FILTER_STATE earlier = GetFilterState();
    if (earlier == State_Paused) return S_OK;
    if (const HRESULT result = CBaseFilter::Pause(); FAILED(result)) return result;

    EndStreaming();
    if (earlier == State_Stopped) {
        m_position = 0;
        AllocateResources();
    }
    EndUnfedStream();
    return S_OK;
} catch (const std::exception&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::Run(REFERENCE_TIME start) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(GetLock());
    const HRESULT result = CBaseFilter::Run(start);
    if (SUCCEEDED(result)) EndUnfedStream();
    return result;
} catch (const std::exception&) {
    return E_OUTOFMEMORY;
}

void CDXPlug::EndUnfedStream() {
    // A connected input brings its own end of stream, and without an output nobody would receive
    // one. A running task must not be replaced either: assigning over its future would block here,
    // under the lock, until the task is done.
    if (m_input.IsConnected() || !m_output.IsConnected() || IsRunning(m_unfedStream)) return;
    // Not on the host's thread: a paused renderer keeps whoever delivers to it until that thread runs the graph.
    m_unfedStream = std::async(std::launch::async, [this] { return m_input.EndOfStream(); });
}

void CDXPlug::CancelUnfedStream() {
    std::unique_lock lock(GetLock());
    // Moved out under the lock, so that just one caller gets to wait for the task and a later one
    // finds nothing to cancel.
    const std::future<HRESULT> stream = std::move(m_unfedStream);
    lock.unlock();
    if (!IsRunning(stream)) return;

    // The flush makes a delivery that is blocked downstream return; without it the wait might not
    // end. EndFlush has to follow the wait, so that data is let through again only after the task
    // is gone.
    m_input.BeginFlush();
    stream.wait();
    m_input.EndFlush();
}

void CDXPlug::SendMIDICCOutput(int output) {
    m_softSynth.SendOutput(output, GetInternals().GetCore()->GetOutputParamValues().GetValue(output));
}

STDMETHODIMP CDXPlug::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    // The host receives this array as task memory and frees it. It is allocated before `pages` is
    // written, so a failure leaves the host's record alone.
    auto classIds = AllocateTaskMemory<GUID>(1);
    if (!classIds) return E_OUTOFMEMORY;
    classIds[0] = kPageClassId;
    return Answer(pages, CAUUID{1, classIds.release()});
}

// Null for an index out of range, which the callers turn into E_INVALIDARG. With three presets, 0
// to 2 are valid.
const Quarn::Audio::Plugin::IPreset* CDXPlug::FindPreset(int index) {
    const auto& presets = GetInternals().GetPresets();
    return index >= 0 && index < presets.GetCount() ? presets.GetAt(index) : nullptr;
}

STDMETHODIMP CDXPlug::GetStaticPresetCount(int* count) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return count ? Answer(count, GetInternals().GetPresets().GetCount()) : E_INVALIDARG;
}

STDMETHODIMP CDXPlug::GetStaticPresetName(int index, wchar_t* buffer, int size) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const auto* preset = FindPreset(index);
    if (!preset || size <= 0) return E_INVALIDARG;
    if (!buffer) return E_POINTER;

    const char* name = preset->GetName();
    CopyText(ToWide(Quarn::Core::IsNullOrEmpty(name) ? "Unknown" : name), buffer, size);
    return S_OK;
}

STDMETHODIMP CDXPlug::SetStaticPreset(int index) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const auto* preset = FindPreset(index);
    if (!preset) return E_INVALIDARG;
    // Applying the preset and recording it in the history share one locked call, so no other
    // holder of the lock comes between them.
    RunStateCall([&] {
        preset->Apply();
        GetInternals().GetHistoryManager().SaveState();
    });
    return S_OK;
}

// Callers capture their locals by reference and read the results right afterwards, so the call
// must have finished when this returns. Without an editor it runs directly on the caller's thread.
void CDXPlug::RunStateCall(const std::function<void()>& call) {
    // A thread that waited for the editor's while holding the lock would hang a host that stops the filter from there.
    const auto lockedCall = [&] {
        const std::scoped_lock lock(GetLock());
        call();
    };
    const auto* editor = GetInternals().GetEditor();
    editor ? editor->RunStateCall(lockedCall) : lockedCall();
}

/// The plug-in state behind `RunStateCall`. The host's stream stays on the host's thread.
class CDXPlug::CGuardedState final : public Quarn::Serialization::ISerializable {
public:
    explicit CGuardedState(CDXPlug& plug) : m_plug(plug) {}

    bool Serialize(Quarn::Serialization::IWriteDataStream& stream) const override {
        // Stays false unless the call really runs and succeeds.
        bool written = false;
        m_plug.RunStateCall([&] { written = m_plug.GetInternals().Serialize(stream); });
        return written;
    }

    bool DeSerialize(const Quarn::Serialization::IReadDataStream& stream) override {
        bool read = false;
        m_plug.RunStateCall([&] {
            read = m_plug.GetInternals().DeSerialize(stream);
            // Belongs to the same locked call as the reading, so that no other holder of the lock
            // meets new parameters while the core still has the old values. A failed read pushes
            // nothing.
            if (read) m_plug.PushValuesToCore();
        });
        return read;
    }

private:
    CDXPlug& m_plug;
};

// The guard is a temporary that lives for this one call, and brings the serialising of the plug-in
// state under RunStateCall.
HRESULT CDXPlug::WriteToStream(IStream& stream) { return WriteStateChunk(CGuardedState(*this), stream); }

HRESULT CDXPlug::ReadFromStream(IStream& stream) {
    CGuardedState state(*this);
    const HRESULT result = ReadStateChunk(state, stream);
    // A call of its own, made after DeSerialize has let go of the lock.
    RunStateCall([this] { GetInternals().GetHistoryManager().SaveState(); });
    return result;
}

int CDXPlug::SizeMax() { return GetStateChunkSizeBound(GetInternals()); }

}  // namespace QuarnExt::DXPlugin
