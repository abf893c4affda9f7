#pragma once

#include <memory>
#include <string>

#include "QuarnExt/DXPlugin/Base/HostInterfaces.h"
#include "Tools/TestHost/HostError.h"

namespace TestHost {

/// A new instance of the registered plug-in. COM must be initialised.
TComPtr<IBaseFilter> CreatePlugin();

/// The filter's first pin of that direction.
TComPtr<IPin> GetPin(IBaseFilter& filter, PIN_DIRECTION direction);

/// A COM server's DLL, kept loaded while this object lives.
class CServerLibrary {
public:
    explicit CServerLibrary(const std::string& path);

    HRESULT Register() const { return Call("DllRegisterServer"); }
    HRESULT Unregister() const { return Call("DllUnregisterServer"); }
    HRESULT CanUnloadNow() const { return Call("DllCanUnloadNow"); }

private:
    HRESULT Call(const char* entryPoint) const;

    std::unique_ptr<HINSTANCE__, decltype(&FreeLibrary)> m_module;
};

}  // namespace TestHost
