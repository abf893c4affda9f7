#pragma once

#include "QuarnExt/DXPlugin/Base/DirectShow.h"

namespace QuarnExt::DXPlugin {

/// A media type that owns its format block. It starts empty, which as a partial type matches everything.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType() : AM_MEDIA_TYPE{} {}
    CMediaType(const CMediaType&) = delete;
    CMediaType& operator=(const CMediaType&) = delete;
    ~CMediaType() { Clear(); }

    /// On E_OUTOFMEMORY the type stays as it was.
    HRESULT Assign(const AM_MEDIA_TYPE& source);
    /// Becomes uncompressed audio in this format, of which only the fixed part is taken.
    HRESULT Assign(const WAVEFORMATEX& format);
    void Clear();
};

struct CMediaTypeDeleter {
    void operator()(AM_MEDIA_TYPE* type) const;
};

/// A media type that is itself task memory, as enumerators and samples hand them out.
using CTaskMediaType = std::unique_ptr<AM_MEDIA_TYPE, CMediaTypeDeleter>;

/// Copies into a record that holds nothing yet; its owner frees the format block. On E_OUTOFMEMORY it is untouched.
HRESULT CopyMediaType(const AM_MEDIA_TYPE& source, AM_MEDIA_TYPE& destination);

/// Null when memory runs out.
CTaskMediaType CloneMediaType(const AM_MEDIA_TYPE& source);

/// Whether the type leaves its major type or its format open.
bool IsPartial(const AM_MEDIA_TYPE& type);

/// Whether `type` agrees with all that `partial` specifies.
bool MatchesPartial(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& partial);

/// Floats for 32 bits, else PCM.
constexpr WAVEFORMATEX MakeWaveFormat(WORD bits, WORD channels, DWORD sampleRate) {
    const WORD tag = bits == 32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    const WORD frameSize = static_cast<WORD>(channels * bits / 8);
    return {tag, channels, sampleRate, sampleRate * frameSize, frameSize, bits, 0};
}

/// The format block read as a wave format; null when it is missing or too short for one.
WAVEFORMATEX* GetWaveFormat(AM_MEDIA_TYPE& type);
const WAVEFORMATEX* GetWaveFormat(const AM_MEDIA_TYPE& type);

}  // namespace QuarnExt::DXPlugin
