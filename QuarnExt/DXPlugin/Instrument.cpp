/*
 * Answers a host's questions about banks, patches, notes and controllers from small fixed tables.
 * The list methods of CInstrument each pass a static description to GetList, which builds a
 * CStringMap on the first request and hands out the same object afterwards. The cache is guarded
 * by a mutex, while a CStringMap never changes after construction and is read without a lock.
 */
#include "QuarnExt/DXPlugin/Instrument.h"

#include <iterator>

namespace QuarnExt::DXPlugin {

namespace {

constexpr char kInstrumentName[] = "Default";
constexpr int kAny = -1;
constexpr int kMidiValueCount = 128;
constexpr int kHighest14BitValue = 16383;

// Banks run from 0 to 16383, and -1 passes too.
bool IsBank(int bank) { return bank >= kAny && bank <= kHighest14BitValue; }

bool IsPatch(int bank, int patch) { return IsBank(bank) && patch >= kAny && patch < kMidiValueCount; }

/// A caller that wants no text passes a size of 0.
bool IsBuffer(const char* buffer, int size) { return buffer || size <= 0; }

// With a size of 0 or less nothing is written and the answer is still S_OK, so the buffer may be
// null then.
HRESULT AnswerText(std::string_view text, char* buffer, int size) {
    if (size > 0) CopyText(text, buffer, size);
    return S_OK;
}

}  // namespace

CStringMap::CStringMap(std::string title, int indexBound, Names names)
    : m_title(std::move(title)), m_indexBound(indexBound), m_names(std::move(names)) {}

IUnknown* CStringMap::FindInterface(REFIID iid) {
    IUnknown* face = FindAmong<IMfxNameList, IMfxNameList2>(this, iid);
    return face ? face : CUnknown::FindInterface(iid);
}

STDMETHODIMP CStringMap::GetTitle(char* buffer, int size) {
    // Unlike GetName, this refuses a null buffer even when the size is 0.
    return buffer ? AnswerText(m_title, buffer, size) : E_POINTER;
}

STDMETHODIMP CStringMap::GetIndexBound(int* bound) { return Answer(bound, m_indexBound); }

STDMETHODIMP CStringMap::GetName(int index, char* buffer, int size) {
    if (!IsBuffer(buffer, size)) return E_POINTER;
    if (index < 0 || index >= m_indexBound) return E_INVALIDARG;
    // Lookup's S_FALSE for a missing name turns into an empty text with S_OK.
    return Lookup(index, buffer, size) == S_OK ? S_OK : AnswerText("", buffer, size);
}

STDMETHODIMP CStringMap::GetCount(int* count) { return Answer(count, static_cast<int>(m_names.size())); }

// A position is the lowest number that the walk has not passed yet.
STDMETHODIMP CStringMap::GetFirstPosition(Position* position) { return Answer(position, 0); }

STDMETHODIMP CStringMap::GetNext(Position* position, int* index, char* buffer, int size) {
    if (!position || !IsBuffer(buffer, size)) return E_POINTER;
    // With names at 7 and 10, position 0 finds 7 and becomes 8, then 8 finds 10 and becomes 11,
    // and 11 finds nothing. The end leaves the position and the index untouched.
    const auto entry = m_names.lower_bound(static_cast<int>(*position));
    if (entry == m_names.end()) return S_FALSE;

    *position = entry->first + 1;
    if (index) *index = entry->first;
    return AnswerText(entry->second, buffer, size);
}

STDMETHODIMP CStringMap::Lookup(int index, char* buffer, int size) {
    if (!IsBuffer(buffer, size)) return E_POINTER;
    const auto entry = m_names.find(index);
    return entry == m_names.end() ? S_FALSE : AnswerText(entry->second, buffer, size);
}

// The address of a kind is part of the cache key, so each kind has to be one object that outlives
// the lists; the callers use function statics.
struct CInstrument::CListKind {
    const char* titleSuffix;
    int indexBound;
    CStringMap::Names names = {};
};

HRESULT CInstrument::GetList(const CListKind& kind, int key, IMfxNameList** names) try {
    if (!names) return E_POINTER;
    const std::scoped_lock lock(m_lock);
    // The first request inserts an empty entry. If the list cannot be made, the entry stays empty
    // and the next request tries again.
    TComPtr<CStringMap>& list = m_lists[{&kind, key}];
    if (!list) {
        list = MakeComObject<CStringMap>(std::string(kInstrumentName) + kind.titleSuffix, kind.indexBound, kind.names);
    }
    return list ? Answer(names, list) : E_OUTOFMEMORY;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CInstrument::GetInstrumentName(char* buffer, int size) {
    // The name is not cut here: the size must be at least 8, for "Default" and its terminator.
    return buffer && size >= std::ssize(kInstrumentName) ? AnswerText(kInstrumentName, buffer, size) : E_POINTER;
}

STDMETHODIMP CInstrument::GetBankSelectMethods(int** methods, int* count) {
    if (!methods || !count) return E_POINTER;
    *methods = AllocateTaskMemory<int>(1).release();
    // On failure the caller finds a null array and an unchanged count. On success the array is
    // task memory, which the caller frees.
    if (!*methods) return E_OUTOFMEMORY;
    **methods = 0;
    *count = 1;
    return S_OK;
}

// S_FALSE means a valid patch that is not a drum patch.
STDMETHODIMP CInstrument::IsDrumPatch(int bank, int patch) { return IsPatch(bank, patch) ? S_FALSE : E_INVALIDARG; }

STDMETHODIMP CInstrument::IsValidPatch(int bank, int patch) { return IsPatch(bank, patch) ? S_OK : E_INVALIDARG; }

STDMETHODIMP CInstrument::GetPatchNames(int bank, IMfxNameList** names) {
    static const CListKind kPatches{" Patches", kMidiValueCount, {{0, "Sine"}, {1, "Square"}, {2, "Saw-Tooth"}}};
    return IsBank(bank) ? GetList(kPatches, bank, names) : E_INVALIDARG;
}

STDMETHODIMP CInstrument::GetNoteNames(int bank, int patch, IMfxNameList** names) {
    static const CListKind kNotes{" Notes", kMidiValueCount};
    // The bank fills the upper 16 bits and the patch the lower: bank 2, patch 5 gives 131077. The
    // mask keeps a patch of -1 from overwriting the bank.
    const HRESULT result = IsBank(bank) ? GetList(kNotes, bank << 16 | (patch & 0xFFFF), names) : E_INVALIDARG;
    return FAILED(result) ? result : S_FALSE;
}

STDMETHODIMP CInstrument::GetControllerNames(IMfxNameList** names) {
    static const CListKind kControllers{" Controllers", kMidiValueCount, {{7, "Volume"}, {10, "Pan"}}};
    // There is one list of this kind, so the key is fixed.
    return GetList(kControllers, 0, names);
}

STDMETHODIMP CInstrument::GetRPNNames(IMfxNameList** names) {
    static const CListKind kRpns{" RPNs", kHighest14BitValue};
    return GetList(kRpns, 0, names);
}

STDMETHODIMP CInstrument::GetNRPNNames(IMfxNameList** names) {
    static const CListKind kNrpns{" NRPNs", kHighest14BitValue};
    return GetList(kNrpns, 0, names);
}

}  // namespace QuarnExt::DXPlugin
