#pragma once

#include "Quarn/System/Win32.h"

#include <ole2.h>
#include <wrl/client.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "Quarn/System/CriticalSection.h"

namespace QuarnExt::DXPlugin {

/// One counted reference to a COM object.
template <class T>
using TComPtr = Microsoft::WRL::ComPtr<T>;

/// A COM reference that any thread may read without the filter lock.
template <class T>
class TSharedComPtr {
public:
    TComPtr<T> Load() const {
        const std::scoped_lock lock(m_lock);
        return m_object;
    }

    void Store(TComPtr<T> object) {
        const std::scoped_lock lock(m_lock);
        m_object.Swap(object);
    }

private:
    mutable std::mutex m_lock;
    TComPtr<T> m_object;
};

/// The object's `Face`; null when it has none or is null itself.
template <class Face>
TComPtr<Face> Query(IUnknown* object) {
    TComPtr<Face> face;
    if (object) object->QueryInterface(__uuidof(Face), reinterpret_cast<void**>(face.GetAddressOf()));
    return face;
}

/// Creates an object of a registered in-process class.
template <class Face>
HRESULT CreateInstance(REFCLSID classId, TComPtr<Face>& object, IUnknown* outer = nullptr) {
    return CoCreateInstance(classId, outer, CLSCTX_INPROC_SERVER, __uuidof(Face),
                            reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
}

/// Answers a caller through its out parameter, which may be null.
template <class T, class Value>
HRESULT Answer(T* destination, const Value& value) {
    if (!destination) return E_POINTER;
    *destination = value;
    return S_OK;
}

/// The same for an interface: the caller receives the reference.
template <class T, class Face>
HRESULT Answer(T** destination, TComPtr<Face> object) {
    if (!destination) return E_POINTER;
    *destination = object.Detach();
    return S_OK;
}

struct CTaskMemoryDeleter {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};

/// A block from the COM task allocator.
template <class T>
using TTaskMemory = std::unique_ptr<T, CTaskMemoryDeleter>;

/// Null when memory runs out.
template <class T>
TTaskMemory<T[]> AllocateTaskMemory(size_t count) {
    return TTaskMemory<T[]>(static_cast<T*>(CoTaskMemAlloc(count * sizeof(T))));
}

/// Copies as much of the text as fits and always terminates it. The buffer must hold at least one character.
template <class Char>
void CopyText(std::basic_string_view<std::type_identity_t<Char>> text, Char* buffer, size_t bufferSize) {
    buffer[text.copy(buffer, bufferSize - 1)] = 0;
}

/// Converts from the ANSI code page.
inline std::wstring ToWide(std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size));
    return wide;
}

/// Keeps COM initialised on the calling thread, in whichever apartment the thread already has.
class CComScope {
public:
    CComScope() : m_initialized(SUCCEEDED(CoInitialize(nullptr))) {}
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;
    ~CComScope() {
        if (m_initialized) CoUninitialize();
    }

private:
    bool m_initialized;
};

/// The lock of a filter and its pins. Re-entrant, because peers call back while they are being called. MinGW's
/// `std::recursive_mutex` would do, but never gives back its memory or its event.
class CCritSec {
public:
    void lock() { m_section.Lock(); }
    void unlock() { m_section.Unlock(); }

private:
    Quarn::System::CCriticalSection m_section;
};

}  // namespace QuarnExt::DXPlugin
