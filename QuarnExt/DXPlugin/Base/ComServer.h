#pragma once

#include <memory>
#include <span>

#include "QuarnExt/DXPlugin/Base/Registration.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"

namespace QuarnExt::DXPlugin {

/// One class that the module serves.
struct CFactoryTemplate {
    const wchar_t* name;
    const CLSID* classId;
    /// Null or `std::bad_alloc` mean that memory ran out; other failures go to `result`, which starts as S_OK.
    std::unique_ptr<CUnknown> (*create)(IUnknown* outer, HRESULT* result);
    /// Null for a class that is not a filter.
    const CFilterSetup* filterSetup;
};

/// Runs the action on each class, with COM initialised, up to the first failure.
HRESULT ForEachClass(std::span<const CFactoryTemplate> templates, HRESULT (*action)(const CFactoryTemplate&));

/// The work behind `DllGetClassObject`. The templates must outlive the factories.
HRESULT GetClassObject(std::span<const CFactoryTemplate> templates, REFCLSID classId, REFIID iid, void** factory);

/// The work behind `DllCanUnloadNow`: S_OK once no object, factory or server lock is left.
HRESULT CanUnloadNow();

/// Registers this module as the in-process server of the classes, and the filters among them with the filter mapper.
/// Stops at the first failure.
HRESULT RegisterServer(std::span<const CFactoryTemplate> templates);

/// Undoes `RegisterServer`; succeeds when there is nothing to undo.
HRESULT UnregisterServer(std::span<const CFactoryTemplate> templates);

}  // namespace QuarnExt::DXPlugin
