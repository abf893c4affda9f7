/*
 * Lets COM callers walk a filter's pins or a pin's media types, with one template that leaves the
 * differences to `Items`. `Next` and `Skip` both run through `Advance`, which asks `Items::Get`
 * for one index after another. Nothing is copied up front, so a walk sees the source as it is at
 * each call.
 */
#pragma once

#include "QuarnExt/DXPlugin/Base/BaseFilter.h"
#include "QuarnExt/DXPlugin/Base/BasePin.h"

namespace QuarnExt::DXPlugin {

/// A COM enumerator over the numbered items of a source, which it keeps alive. `Items` names the interface, the source
/// and the item, and has `Get(source, index, item)`: whether the item exists, handing it out unless `item` is null.
template <class Items>
class TEnumerator : public TSimpleComObject<typename Items::Face> {
public:
    using Face = typename Items::Face;
    using Source = typename Items::Source;
    using Item = typename Items::Item;

    TEnumerator(Source& source, int position) : m_source(&source), m_position(position) {}

    static HRESULT Create(Source& source, int position, Face** enumerator) {
        if (!enumerator) return E_POINTER;
        *enumerator = MakeComObject<TEnumerator>(source, position).Detach();
        return *enumerator ? S_OK : E_OUTOFMEMORY;
    }

    STDMETHODIMP Next(ULONG count, Item** items, ULONG* fetched) override {
        if (!items) return E_POINTER;
        // Without `fetched`, the result alone must tell how many items came, which works only for
        // a count of up to one.
        if (!fetched && count > 1) return E_INVALIDARG;
        const ULONG taken = Advance(count, items);
        if (fetched) *fetched = taken;
        return taken == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG count) override { return Advance(count, nullptr) == count ? S_OK : S_FALSE; }

    STDMETHODIMP Reset() override {
        m_position = 0;
        return S_OK;
    }

    // The copy starts at the current position, then moves independently.
    STDMETHODIMP Clone(Face** copy) override { return Create(*m_source.Get(), m_position, copy); }

private:
    // The position moves only past items that exist. With two items and position 1, `Skip(5)`
    // takes one, stops at position 2 and gives S_FALSE.
    ULONG Advance(ULONG count, Item** items) {
        ULONG taken = 0;
        while (taken < count && Items::Get(*m_source.Get(), m_position, items ? items + taken : nullptr)) {
            ++taken;
            ++m_position;
        }
        return taken;
    }

    TComPtr<Source> m_source;
    int m_position;
};

struct CPinItems {
    using Face = IEnumPins;
    using Source = CBaseFilter;
    using Item = IPin;

    static bool Get(CBaseFilter& filter, int index, IPin** item) {
        CBasePin* pin = filter.GetPin(index);
        // The temporary pointer adds the reference that `Answer` hands to the caller.
        if (pin && item) Answer(item, TComPtr<IPin>(pin));
        return pin != nullptr;
    }
};

struct CMediaTypeItems {
    using Face = IEnumMediaTypes;
    using Source = CBasePin;
    using Item = AM_MEDIA_TYPE;

    static bool Get(CBasePin& pin, int index, AM_MEDIA_TYPE** item) {
        // `GetMediaType` is a hook of the deriving pin, so it runs under the filter lock.
        const std::scoped_lock lock(pin.GetFilter().GetLock());
        CMediaType type;
        if (pin.GetMediaType(index, type) != S_OK) return false;
        if (item) *item = CloneMediaType(type).release();
        // A null clone counts as a missing item, so `Next` never counts an empty entry as fetched.
        return !item || *item;
    }
};

using CEnumPins = TEnumerator<CPinItems>;
using CEnumMediaTypes = TEnumerator<CMediaTypeItems>;

}  // namespace QuarnExt::DXPlugin
