/*
 * Drives the pins through the stopped, paused and running states and answers the graph's questions
 * about the filter. Leaving Stopped activates the pins and returning to it deactivates them, while
 * moves between Paused and Running change only the state. Changes of state, clock and graph
 * membership are made under the filter lock; the state is also atomic, so it can be read without
 * it.
 */
#include "QuarnExt/DXPlugin/Base/BaseFilter.h"

#include <iterator>

#include "QuarnExt/DXPlugin/Base/BasePin.h"
#include "QuarnExt/DXPlugin/Base/Enumerators.h"
#include "QuarnExt/DXPlugin/Base/Registration.h"

namespace QuarnExt::DXPlugin {

CBaseFilter::CBaseFilter(IUnknown* outer, CCritSec& lock, REFCLSID classId)
    : TComObject(outer), m_lock(lock), m_classId(classId) {}

IUnknown* CBaseFilter::FindInterface(REFIID iid) {
    IUnknown* face = FindAmong<IBaseFilter, IMediaFilter, IPersist, IAMovieSetup>(this, iid);
    return face ? face : CUnknown::FindInterface(iid);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* classId) { return Answer(classId, m_classId); }

STDMETHODIMP CBaseFilter::Stop() {
    const std::scoped_lock lock(m_lock);
    // The state changes before the pins are told, so a streaming thread that checks it already
    // sees Stopped. A repeated stop leaves the pins alone.
    return m_state.exchange(State_Stopped) == State_Stopped ? S_OK : DeactivatePins();
}

STDMETHODIMP CBaseFilter::Pause() {
    const std::scoped_lock lock(m_lock);
    // Coming from Running, the pins are already active. If activation fails, the state stays
    // Stopped.
    const HRESULT result = m_state == State_Stopped ? ActivatePins() : S_OK;
    if (SUCCEEDED(result)) m_state = State_Paused;
    return result;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME) {
    // Before locking: an override of Pause may deliver samples.
    if (m_state == State_Stopped) {
        if (const HRESULT result = Pause(); FAILED(result)) return result;
    }
    const std::scoped_lock lock(m_lock);
    // Another thread may have stopped the filter between the pause and this lock. Running now
    // would leave the state at Running with inactive pins.
    if (m_state == State_Stopped) return VFW_E_STATE_CHANGED;
    m_state = State_Running;
    return S_OK;
}

HRESULT CBaseFilter::ActivatePins() {
    for (int i = 0; i < GetPinCount(); ++i) {
        if (const HRESULT result = GetPin(i)->Active(); FAILED(result)) {
            // This reaches the pins after the failed one too, so `Inactive` must cope with a pin
            // that was never activated.
            DeactivatePins();
            return result;
        }
    }
    return S_OK;
}

HRESULT CBaseFilter::DeactivatePins() {
    HRESULT firstFailure = S_OK;
    for (int i = 0; i < GetPinCount(); ++i) {
        const HRESULT result = GetPin(i)->Inactive();
        // A failure does not end the loop: the remaining pins must still be deactivated, and the
        // first error is the one reported.
        if (FAILED(result) && SUCCEEDED(firstFailure)) firstFailure = result;
    }
    return firstFailure;
}

// The timeout is ignored and no lock is taken, so the answer comes at once even while a state
// change is in progress.
STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* state) { return Answer(state, GetFilterState()); }

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock) {
    const std::scoped_lock lock(m_lock);
    m_clock = clock;
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock) {
    const std::scoped_lock lock(m_lock);
    return Answer(clock, m_clock);
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins) { return CEnumPins::Create(*this, 0, pins); }

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
    if (!id || !pin) return E_POINTER;
    for (int i = 0; i < GetPinCount(); ++i) {
        if (GetPin(i)->GetName() == id) return Answer(pin, TComPtr<IPin>(GetPin(i)));
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
    if (!info) return E_POINTER;
    const std::scoped_lock lock(m_lock);
    CopyText(m_name, info->achName, std::size(info->achName));
    return Answer(&info->pGraph, TComPtr<IFilterGraph>(m_graph));
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
    const std::scoped_lock lock(m_lock);
    m_graph = graph;
    CopyText(name ? name : L"", m_name, std::size(m_name));
    return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

STDMETHODIMP CBaseFilter::Register() { return GetSetupData() ? RegisterFilter(*GetSetupData()) : S_FALSE; }

STDMETHODIMP CBaseFilter::Unregister() { return GetSetupData() ? UnregisterFilter(*GetSetupData()) : S_FALSE; }

}  // namespace QuarnExt::DXPlugin
