#pragma once

#include <map>
#include <mutex>
#include <string>

#include "QuarnExt/DXPlugin/Base/HostInterfaces.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"

namespace QuarnExt::DXPlugin {

/// Names by number, fixed at construction. A name that does not fit the caller's buffer is cut short. [any thread]
class CStringMap final : public TComObject<CUnknown, IMfxNameList2> {
public:
    using Names = std::map<int, std::string>;

    /// Numbers run from 0 to just below `indexBound`.
    CStringMap(std::string title, int indexBound, Names names);

    STDMETHODIMP GetTitle(char* buffer, int size) override;
    STDMETHODIMP GetIndexBound(int* bound) override;
    /// A number without a name gives an empty one.
    STDMETHODIMP GetName(int index, char* buffer, int size) override;

    STDMETHODIMP GetCount(int* count) override;
    STDMETHODIMP GetFirstPosition(Position* position) override;
    /// S_FALSE at the end.
    STDMETHODIMP GetNext(Position* position, int* index, char* buffer, int size) override;
    /// S_FALSE for a number without a name.
    STDMETHODIMP Lookup(int index, char* buffer, int size) override;

private:
    IUnknown* FindInterface(REFIID iid) override;

    const std::string m_title;
    const int m_indexBound;
    const Names m_names;
};

/// The least that a host's instrument browser expects of a soft synth. The plug-in makes no sound of its own, so these
/// patches and controllers do nothing. Each list is built when it is first asked for. [any thread]
class CInstrument final : public TSimpleComObject<IMfxInstrument> {
public:
    STDMETHODIMP GetInstrumentName(char* buffer, int size) override;
    STDMETHODIMP GetBankSelectMethods(int** methods, int* count) override;
    STDMETHODIMP IsDrumPatch(int bank, int patch) override;
    STDMETHODIMP IsValidPatch(int bank, int patch) override;
    STDMETHODIMP GetPatchNames(int bank, IMfxNameList** names) override;
    /// Gives an empty list, with S_FALSE.
    STDMETHODIMP GetNoteNames(int bank, int patch, IMfxNameList** names) override;
    STDMETHODIMP GetControllerNames(IMfxNameList** names) override;
    STDMETHODIMP GetRPNNames(IMfxNameList** names) override;
    STDMETHODIMP GetNRPNNames(IMfxNameList** names) override;

private:
    struct CListKind;

    /// `key` tells the lists of one kind apart.
    HRESULT GetList(const CListKind& kind, int key, IMfxNameList** names);

    std::mutex m_lock;
    std::map<std::pair<const CListKind*, int>, TComPtr<CStringMap>> m_lists;
};

}  // namespace QuarnExt::DXPlugin
