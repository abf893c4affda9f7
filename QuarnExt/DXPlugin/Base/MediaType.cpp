/*
 * Copies, frees and compares DirectShow media types, whose format block is a separate piece of
 * task memory. CopyMediaType makes the deep copy on which both Assign overloads and CloneMediaType
 * build, and FreeContents undoes it for Clear and the deleter. Format blocks are read through
 * GetFormatBlock, so a null pointer counts as an empty block whatever cbFormat says.
 */
#include "QuarnExt/DXPlugin/Base/MediaType.h"

#include <algorithm>
#include <span>

namespace QuarnExt::DXPlugin {

namespace {

std::span<BYTE> GetFormatBlock(const AM_MEDIA_TYPE& type) { return {type.pbFormat, type.pbFormat ? type.cbFormat : 0}; }

// Leaves the record zeroed, so that freeing it twice does no harm: CoTaskMemFree accepts null, and
// pUnk is null by then. The destructor relies on this after an explicit Clear.
void FreeContents(AM_MEDIA_TYPE& type) {
    CoTaskMemFree(type.pbFormat);
    if (type.pUnk) type.pUnk->Release();
    type = {};
}

}  // namespace

HRESULT CMediaType::Assign(const AM_MEDIA_TYPE& source) {
    // Copying comes before Clear, so a failure changes nothing and a source that is this very
    // object is still whole when read.
    AM_MEDIA_TYPE copy;
    if (const HRESULT result = CopyMediaType(source, copy); FAILED(result)) return result;
    Clear();
    static_cast<AM_MEDIA_TYPE&>(*this) = copy;
    return S_OK;
}

HRESULT CMediaType::Assign(const WAVEFORMATEX& format) {
    WAVEFORMATEX block = format;
    // Extra bytes behind the structure are not taken along, so the copy must not announce them.
    block.cbSize = 0;

    AM_MEDIA_TYPE type{};
    type.majortype = MEDIATYPE_Audio;
    type.subtype = format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = format.nBlockAlign;
    type.formattype = FORMAT_WaveFormatEx;
    type.cbFormat = sizeof block;
    // Points at a local, which is enough because Assign copies the block before this returns.
    type.pbFormat = reinterpret_cast<BYTE*>(&block);
    return Assign(type);
}

void CMediaType::Clear() { FreeContents(*this); }

void CMediaTypeDeleter::operator()(AM_MEDIA_TYPE* type) const {
    FreeContents(*type);
    CoTaskMemFree(type);
}

HRESULT CopyMediaType(const AM_MEDIA_TYPE& source, AM_MEDIA_TYPE& destination) {
    const auto format = GetFormatBlock(source);
    TTaskMemory<BYTE[]> formatCopy;
    if (!format.empty()) {
        formatCopy = AllocateTaskMemory<BYTE>(format.size());
        if (!formatCopy) return E_OUTOFMEMORY;
        std::ranges::copy(format, formatCopy.get());
    }
    // All that can fail is done by now. The assignment also brings over the source's own block
    // pointer, which must be replaced below, or two records would free the same block.
    destination = source;
    destination.cbFormat = static_cast<ULONG>(format.size());
    destination.pbFormat = formatCopy.release();
    if (destination.pUnk) destination.pUnk->AddRef();
    return S_OK;
}

CTaskMediaType CloneMediaType(const AM_MEDIA_TYPE& source) {
    auto memory = AllocateTaskMemory<AM_MEDIA_TYPE>(1);
    if (!memory || FAILED(CopyMediaType(source, memory[0]))) return nullptr;
    // Handed over only once filled, since this deleter frees the contents as well as the record.
    return CTaskMediaType(memory.release());
}

bool IsPartial(const AM_MEDIA_TYPE& type) { return type.majortype == GUID_NULL || type.formattype == GUID_NULL; }

bool MatchesPartial(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& partial) {
    if (partial.majortype != GUID_NULL && partial.majortype != type.majortype) return false;
    if (partial.subtype != GUID_NULL && partial.subtype != type.subtype) return false;
    if (partial.formattype == GUID_NULL) return true;
    // Compares length and bytes, so a partial type with a format type but no block matches only
    // types without a block.
    return partial.formattype == type.formattype && std::ranges::equal(GetFormatBlock(partial), GetFormatBlock(type));
}

WAVEFORMATEX* GetWaveFormat(AM_MEDIA_TYPE& type) {
    return const_cast<WAVEFORMATEX*>(GetWaveFormat(static_cast<const AM_MEDIA_TYPE&>(type)));
}

const WAVEFORMATEX* GetWaveFormat(const AM_MEDIA_TYPE& type) {
    const auto format = GetFormatBlock(type);
    // WAVEFORMATEX takes 18 bytes; a 16-byte PCM block without cbSize therefore gives null.
    return format.size() >= sizeof(WAVEFORMATEX) ? reinterpret_cast<const WAVEFORMATEX*>(format.data()) : nullptr;
}

}  // namespace QuarnExt::DXPlugin
