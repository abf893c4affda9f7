/*
 * Frames a saved state: Save writes a fixed version text and then the deriving class's body, and
 * Load skips the version before it hands the stream to ReadFromStream. Reads and writes of the
 * frame go through ReadExactly and WriteExactly, which turn a short transfer into a failure.
 */
#include "QuarnExt/DXPlugin/Base/PersistStream.h"

#include <string_view>

#include "Quarn/System/FloatingPointGuard.h"
#include "QuarnExt/DXPlugin/Base/DirectShow.h"

namespace QuarnExt::DXPlugin {

namespace {

using namespace std::string_view_literals;

// Eleven digits and a space, which is the terminator that SkipVersion looks for.
constexpr auto kVersionText = L"00000000000 "sv;
constexpr ULONG kVersionSize = kVersionText.size() * sizeof(wchar_t);
// The `sv` literal counts its characters, so the leading null is one of the terminators and does
// not end the text.
constexpr auto kVersionTerminators = L"\0\t\n\r "sv;

// Reads one character at a time, so that the stream stands right at the body when it returns. "-12
// " takes four reads; "1-2" fails at the minus, which may only come first.
HRESULT SkipVersion(IStream& stream) {
    for (bool first = true;; first = false) {
        wchar_t next;
        if (const HRESULT result = ReadExactly(stream, &next, sizeof next); FAILED(result)) return result;
        if ((next >= L'0' && next <= L'9') || (first && next == L'-')) continue;
        return kVersionTerminators.find(next) == kVersionTerminators.npos ? VFW_E_INVALID_FILE_FORMAT : S_OK;
    }
}

// A stream may report success though it moved fewer bytes than asked, so the count is checked too.
HRESULT CheckTransfer(HRESULT result, ULONG moved, ULONG wanted) {
    if (FAILED(result)) return result;
    return moved == wanted ? S_OK : E_FAIL;
}

}  // namespace

HRESULT ReadExactly(IStream& stream, void* data, ULONG size) {
    ULONG read = 0;
    const HRESULT result = stream.Read(data, size, &read);
    return CheckTransfer(result, read, size);
}

HRESULT WriteExactly(IStream& stream, const void* data, ULONG size) {
    ULONG written = 0;
    const HRESULT result = stream.Write(data, size, &written);
    return CheckTransfer(result, written, size);
}

STDMETHODIMP CPersistStream::IsDirty() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return m_dirty ? S_OK : S_FALSE;
}

STDMETHODIMP CPersistStream::Load(IStream* stream) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!stream) return E_POINTER;
    const HRESULT result = SkipVersion(*stream);
    return FAILED(result) ? result : ReadFromStream(*stream);
}

STDMETHODIMP CPersistStream::Save(IStream* stream, BOOL clearDirty) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!stream) return E_POINTER;
    HRESULT result = WriteExactly(*stream, kVersionText.data(), kVersionSize);
    if (SUCCEEDED(result)) result = WriteToStream(*stream);
    if (SUCCEEDED(result)) m_dirty = !clearDirty;
    return result;
}

STDMETHODIMP CPersistStream::GetSizeMax(ULARGE_INTEGER* size) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!size) return E_POINTER;
    // Twelve characters of two bytes are 24, so a body of at most 1000 bytes gives 1024.
    size->QuadPart = kVersionSize + static_cast<ULONG>(SizeMax());
    return S_OK;
}

}  // namespace QuarnExt::DXPlugin
