#pragma once

#include <atomic>

#include "QuarnExt/DXPlugin/Base/Com.h"

namespace QuarnExt::DXPlugin {

/// Both give the stream's own error, or E_FAIL when it moves fewer bytes than asked.
HRESULT ReadExactly(IStream& stream, void* data, ULONG size);
HRESULT WriteExactly(IStream& stream, const void* data, ULONG size);

/// The frame of a saved state: a version text of twelve UTF-16 characters, then the deriving class's body. It also
/// keeps the dirty flag. `IUnknown` and `GetClassID` are left to the deriving class.
class CPersistStream : public IPersistStream {
public:
    /// [any thread]
    void SetDirty(bool dirty) { m_dirty = dirty; }

    STDMETHODIMP IsDirty() override;
    /// Takes any version; a text that is no number gives VFW_E_INVALID_FILE_FORMAT.
    STDMETHODIMP Load(IStream* stream) override;
    /// A successful save that is not asked to clear the flag sets it.
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

protected:
    ~CPersistStream() = default;

    virtual HRESULT WriteToStream(IStream& stream) = 0;
    virtual HRESULT ReadFromStream(IStream& stream) = 0;
    /// An upper bound of the body's size in bytes.
    virtual int SizeMax() = 0;

private:
    std::atomic<bool> m_dirty = false;
};

}  // namespace QuarnExt::DXPlugin
