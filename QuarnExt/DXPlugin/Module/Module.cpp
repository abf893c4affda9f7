// What makes the framework this product: its core, its editor, and the COM server that hosts load.

#include "PluginsFilters/Ambrel.h"
#include "PluginsFilters/Maker.h"
#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "QuarnExt/DXPlugin/ClassIds.h"
#include "QuarnExt/DXPlugin/DXPlug.h"
#include "QuarnExt/DXPlugin/DXPlugPropPage.h"
#include "QuarnExt/DXPlugin/PluginRegistration.h"

namespace QuarnExt::DXPlugin {
namespace {

using namespace Quarn::Audio;

std::unique_ptr<DSP::IFilter> CreatePluginCore() { return std::make_unique<PluginsFilters::CAmbrel>(); }

std::unique_ptr<Plugin::IPluginGUI> CreatePluginGUI() {
    return std::make_unique<Plugin::CAudioPluginSkinGUI>(PluginsFilters::kWebAddress);
}

std::unique_ptr<CUnknown> CreateDXPlugInstance(IUnknown* outer, HRESULT*) {
    return CreateDXPlug(outer, {CreatePluginCore(), CreatePluginGUI(), PluginsFilters::GetPluginProductInfo(),
                                Plugin::GetStaticSettings()});
}

std::unique_ptr<CUnknown> CreateDXPlugPropPageInstance(IUnknown* outer, HRESULT*) {
    return CreateDXPlugPropPage(outer);
}

std::span<const CFactoryTemplate> GetTemplates() {
    static const CFactoryTemplate templates[] = {
        {GetPluginDisplayName(), &kFilterClassId, CreateDXPlugInstance, &GetFilterSetup()},
        {GetPluginDisplayName(), &kPageClassId, CreateDXPlugPropPageInstance, nullptr},
    };
    return templates;
}

}  // namespace
}  // namespace QuarnExt::DXPlugin

using namespace QuarnExt::DXPlugin;

// Hosts call in with the floating-point state of their own thread, which may have exceptions unmasked: these, and the
// methods of the objects that they hand out, run under a guard.

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** factory) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return GetClassObject(GetTemplates(), classId, iid, factory);
}

STDAPI DllCanUnloadNow() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return CanUnloadNow();
}

STDAPI DllRegisterServer() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return RegisterPlugin(GetTemplates());
}

STDAPI DllUnregisterServer() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return UnregisterPlugin(GetTemplates());
}
