/*
 * Enters the module's classes in the registry and takes them out again. COM registration comes
 * first, and only if it succeeds does ForEachClass run the filter's own setup and the edits of the
 * two host lists. Within a class, the first failing step ends the sequence, and what was written
 * before it stays. The names and pin descriptions are static because the setup structures and
 * class templates refer to them by pointer.
 */
#include "QuarnExt/DXPlugin/PluginRegistration.h"

#include "PluginsFilters/Ambrel.h"
#include "QuarnExt/DXPlugin/ClassIds.h"

namespace QuarnExt::DXPlugin {

namespace {

// Both lists must end in a backslash, as the class id is appended directly to form the key.
constexpr const wchar_t* kPluginList = L"DXPlugins\\";
constexpr const wchar_t* kSoftSynthList = L"MfxSoftSynths\\";

HRESULT AddToHostList(const wchar_t* list, const CFactoryTemplate& served) {
    const std::wstring key = list + ToRegistryString(*served.classId);
    HRESULT result = WriteClassesValue(key, L"Description", served.name);
    if (SUCCEEDED(result)) result = WriteClassesValue(key, L"HelpFilePath", L"");
    if (SUCCEEDED(result)) result = WriteClassesValue(key, L"HelpFileTopic", L"");
    return result;
}

HRESULT RemoveFromHostList(const wchar_t* list, const CFactoryTemplate& served) {
    return DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, list + ToRegistryString(*served.classId));
}

/// Null when the class cannot be created or is no filter.
TComPtr<IAMovieSetup> CreateSetup(const CFactoryTemplate& served) {
    TComPtr<IAMovieSetup> setup;
    CreateInstance(*served.classId, setup);
    return setup;
}

HRESULT AddPlugin(const CFactoryTemplate& served) {
    // Classes without a filter setup, such as the property page, do not belong in the hosts'
    // lists.
    if (!served.filterSetup) return S_OK;
    const auto setup = CreateSetup(served);
    // Without a setup interface this step counts as done, and the list entries are still written.
    HRESULT result = setup ? setup->Register() : S_OK;
    if (SUCCEEDED(result)) result = AddToHostList(kPluginList, served);
    if (SUCCEEDED(result)) result = AddToHostList(kSoftSynthList, served);
    return result;
}

HRESULT RemovePlugin(const CFactoryTemplate& served) {
    const auto setup = CreateSetup(served);
    HRESULT result = setup ? setup->Unregister() : S_OK;
    if (SUCCEEDED(result)) result = RemoveFromHostList(kPluginList, served);
    if (SUCCEEDED(result)) result = RemoveFromHostList(kSoftSynthList, served);
    return result;
}

REGFILTERPINS DescribePin(const wchar_t* name, bool isOutput, const wchar_t* connectsToPin) {
    // Static because the returned description keeps its address. The null subtype stands for any
    // audio format.
    static constexpr REGPINTYPES kAnyAudio = {&MEDIATYPE_Audio, &GUID_NULL};
    // The structure wants a non-const pointer and does not copy the text, so both names must
    // outlive it.
    return {.strName = const_cast<wchar_t*>(name),
            .bRendered = FALSE,
            .bOutput = isOutput,
            .bZero = FALSE,
            .bMany = FALSE,
            .clsConnectsToFilter = &GUID_NULL,
            .strConnectsToPin = connectsToPin,
            .nMediaTypes = 1,
            .lpMediaType = &kAnyAudio};
}

}  // namespace

std::wstring BuildPluginDisplayName(std::string_view productName) {
    constexpr std::wstring_view kPossessive = L"Tamsel's";
    std::wstring name = ToWide(productName);
    // Replaces each occurrence, going on one character after the start of the last match, so text
    // that a replacement has just completed is not matched again.
    for (size_t at = 0; (at = name.find(kPossessive, at)) != name.npos; ++at) {
        name.replace(at, kPossessive.size(), L"Tamsel");
    }
    return name;
}

const wchar_t* GetPluginDisplayName() {
    // Built once, on first use, and never changed afterwards, which keeps the returned pointer
    // valid for the templates that store it.
    static const std::wstring name = BuildPluginDisplayName(PluginsFilters::GetPluginProductInfo().GetName());
    return name.c_str();
}

const CFilterSetup& GetFilterSetup() {
    static const REGFILTERPINS pins[] = {DescribePin(kInputPinName, false, kOutputPinName),
                                         DescribePin(kOutputPinName, true, kInputPinName)};
    // This merit keeps DirectShow from picking the filter by itself when it connects a graph.
    static const CFilterSetup setup = {&kFilterClassId, GetPluginDisplayName(), MERIT_DO_NOT_USE, pins};
    return setup;
}

HRESULT RegisterPlugin(std::span<const CFactoryTemplate> templates) {
    const HRESULT result = RegisterServer(templates);
    return FAILED(result) ? result : ForEachClass(templates, AddPlugin);
}

HRESULT UnregisterPlugin(std::span<const CFactoryTemplate> templates) {
    const HRESULT result = UnregisterServer(templates);
    return FAILED(result) ? result : ForEachClass(templates, RemovePlugin);
}

// Looks only for the key that AddToHostList creates, not for its values, so deleting the key is
// enough to leave the list.
bool IsRegisteredAsSoftSynth() { return HasClassesKey(kSoftSynthList + ToRegistryString(kFilterClassId)); }

}  // namespace QuarnExt::DXPlugin
