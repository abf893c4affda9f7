/*
 * Creates, registers and unregisters the classes listed in a table of templates. `GetClassObject`
 * looks up a template by class id and wraps it in a factory, whose `CreateInstance` runs the
 * template's `create`. Registration walks the same kind of table through `ForEachClass`, passing
 * either `AddClass` or `RemoveClass`. Server locks count in `CModuleLock`, which `CanUnloadNow`
 * asks.
 */
#include "QuarnExt/DXPlugin/Base/ComServer.h"

#include <algorithm>
#include <new>

#include "Quarn/System/FloatingPointGuard.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace QuarnExt::DXPlugin {

namespace {

class CClassFactory : public TSimpleComObject<IClassFactory> {
public:
    explicit CClassFactory(const CFactoryTemplate& served) : m_served(served) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** face) override try {
        const Quarn::System::CFloatingPointGuard floatingPoint;
        if (!face) return E_POINTER;
        *face = nullptr;
        // An aggregating outer object may ask only for IUnknown: it needs the inner one, which
        // does not delegate back to the outer.
        if (outer && iid != __uuidof(IUnknown)) return E_NOINTERFACE;

        HRESULT result = S_OK;
        std::unique_ptr<CUnknown> object = m_served.create(outer, &result);
        if (FAILED(result)) return result;
        if (!object) return E_OUTOFMEMORY;

        // From here the reference count owns the object, not the `unique_ptr`. The query adds the
        // caller's reference and `Release` drops the one held here, so a failed query also
        // destroys the object.
        IUnknown& inner = object.release()->GetInner();
        result = inner.QueryInterface(iid, face);
        inner.Release();
        return result;
    } catch (const std::bad_alloc&) {
        // No C++ exception may cross a COM call. `*face` was cleared before `create` ran, so the
        // caller finds null.
        return E_OUTOFMEMORY;
    }

    STDMETHODIMP LockServer(BOOL lock) override {
        CModuleLock::Add(lock ? 1 : -1);
        return S_OK;
    }

private:
    const CFactoryTemplate& m_served;
};

// Wide, unlike the framework's paths: the module may lie in a folder that the ANSI code page cannot spell.
std::wstring GetServerPath() {
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    // The address of the module's own image header serves as its handle, so this gives the path of
    // this module and not of the host's executable. On failure the length is 0 and the path comes
    // back empty, which `AddClass` turns into E_FAIL.
    path.resize(GetModuleFileNameW(reinterpret_cast<HMODULE>(&__ImageBase), path.data(), UNICODE_STRING_MAX_CHARS));
    return path;
}

std::wstring GetClassKey(const CFactoryTemplate& served) { return L"CLSID\\" + ToRegistryString(*served.classId); }

HRESULT AddClass(const CFactoryTemplate& served) {
    const std::wstring path = GetServerPath();
    if (path.empty()) return E_FAIL;

    const std::wstring serverKey = GetClassKey(served) + L"\\InprocServer32";
    HRESULT result = WriteClassesValue(GetClassKey(served), nullptr, served.name);
    if (SUCCEEDED(result)) result = WriteClassesValue(serverKey, nullptr, path);
    // "Both" lets COM create the objects directly in single-threaded and multithreaded apartments
    // alike.
    if (SUCCEEDED(result)) result = WriteClassesValue(serverKey, L"ThreadingModel", L"Both");
    if (SUCCEEDED(result) && served.filterSetup) result = RegisterFilter(*served.filterSetup);
    return result;
}

HRESULT RemoveClass(const CFactoryTemplate& served) {
    // The filter's registration goes first; if that fails, the class key stays and the failure is
    // returned.
    const HRESULT result = served.filterSetup ? UnregisterFilter(*served.filterSetup) : S_OK;
    return FAILED(result) ? result : DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, GetClassKey(served));
}

}  // namespace

HRESULT ForEachClass(std::span<const CFactoryTemplate> templates, HRESULT (*action)(const CFactoryTemplate&)) {
    const CComScope com;
    for (const CFactoryTemplate& served : templates) {
        if (const HRESULT result = action(served); FAILED(result)) return result;
    }
    return S_OK;
}

HRESULT GetClassObject(std::span<const CFactoryTemplate> templates, REFCLSID classId, REFIID iid, void** factory) {
    if (!factory) return E_POINTER;
    *factory = nullptr;

    const auto served = std::ranges::find_if(templates, [&](const auto& each) { return *each.classId == classId; });
    if (served == templates.end()) return CLASS_E_CLASSNOTAVAILABLE;
    // The local reference ends on return, leaving the factory to the reference that the query gave
    // the caller.
    const auto object = MakeComObject<CClassFactory>(*served);
    return object ? object->QueryInterface(iid, factory) : E_OUTOFMEMORY;
}

HRESULT CanUnloadNow() { return CModuleLock::IsHeld() ? S_FALSE : S_OK; }

HRESULT RegisterServer(std::span<const CFactoryTemplate> templates) { return ForEachClass(templates, AddClass); }

HRESULT UnregisterServer(std::span<const CFactoryTemplate> templates) { return ForEachClass(templates, RemoveClass); }

}  // namespace QuarnExt::DXPlugin
