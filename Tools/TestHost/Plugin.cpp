/*
 * Creates the registered filter, finds pins by direction and calls entry points of a COM server's
 * DLL, turning failures to obtain any of these into host errors.
 */
#include "Tools/TestHost/Plugin.h"

#include "QuarnExt/DXPlugin/ClassIds.h"

namespace TestHost {

using namespace QuarnExt::DXPlugin;

TComPtr<IBaseFilter> CreatePlugin() {
    TComPtr<IBaseFilter> filter;
    const HRESULT result = CreateInstance(kFilterClassId, filter);
    if (result == REGDB_E_CLASSNOTREG) throw CHostError("the plug-in is not registered: run regsvr32 Ambrel.dll");
    Check(result, "create the plug-in");
    return filter;
}

TComPtr<IPin> GetPin(IBaseFilter& filter, PIN_DIRECTION direction) {
    TComPtr<IEnumPins> pins;
    Check(filter.EnumPins(pins.GetAddressOf()), "list a filter's pins");
    // `Next` answers S_FALSE at the end of the list. The previous pin is released before its
    // pointer is filled again.
    for (TComPtr<IPin> pin; pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
        PIN_DIRECTION found;
        if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction) return pin;
    }
    throw CHostError("a filter lacks a pin");
}

// A null handle never reaches the deleter, so a failed load frees nothing.
CServerLibrary::CServerLibrary(const std::string& path) : m_module(LoadLibraryA(path.c_str()), FreeLibrary) {
    if (!m_module) throw CHostError("could not load " + path);
}

HRESULT CServerLibrary::Call(const char* entryPoint) const {
    void* address = reinterpret_cast<void*>(GetProcAddress(m_module.get(), entryPoint));
    if (!address) throw CHostError(std::string("the library lacks ") + entryPoint);
    // The cast fits only entry points that take no arguments and return an HRESULT. That result
    // goes to the caller unchecked; only a missing entry point throws.
    return reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(address)();
}

}  // namespace TestHost
