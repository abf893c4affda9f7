#pragma once

#include <atomic>

#include "QuarnExt/DXPlugin/Base/DirectShow.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"

namespace QuarnExt::DXPlugin {

class CBasePin;
struct CFilterSetup;

/// A DirectShow filter with a fixed set of pins: its state, its clock and its place in a graph.
///
/// State changes wait for the filter lock, so the streaming thread must not hold it while it waits for someone else:
/// a paused renderer keeps that thread until the next `Run`, `Stop` or flush. See `CBaseOutputPin`.
class CBaseFilter : public TComObject<CUnknown, IBaseFilter, IAMovieSetup> {
public:
    /// The lock must outlive the filter.
    CBaseFilter(IUnknown* outer, CCritSec& lock, REFCLSID classId);

    virtual int GetPinCount() const = 0;
    /// Null for an index out of range.
    virtual CBasePin* GetPin(int index) = 0;

    CCritSec& GetLock() const { return m_lock; }
    FILTER_STATE GetFilterState() const { return m_state; }
    /// Null outside a graph. Hold the lock.
    IFilterGraph* GetGraph() const { return m_graph; }

    STDMETHODIMP GetClassID(CLSID* classId) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    /// From Stopped it goes through `Pause`, overrides included.
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* vendor) override;

    /// Both give S_FALSE for a filter without setup data.
    STDMETHODIMP Register() override;
    STDMETHODIMP Unregister() override;

protected:
    IUnknown* FindInterface(REFIID iid) override;
    virtual const CFilterSetup* GetSetupData() const { return nullptr; }

private:
    HRESULT ActivatePins();
    HRESULT DeactivatePins();

    CCritSec& m_lock;
    const CLSID m_classId;
    std::atomic<FILTER_STATE> m_state = State_Stopped;
    TComPtr<IReferenceClock> m_clock;
    IFilterGraph* m_graph = nullptr;  // not counted: the graph holds the filter
    wchar_t m_name[MAX_FILTER_NAME] = {};
};

}  // namespace QuarnExt::DXPlugin
