#pragma once

#include "QuarnExt/DXPlugin/DXPlug.h"
#include "Tests/Support/TestPlugin.h"

namespace Quarn::Testing {

/// The filter around any core, made without the DLL. COM must be initialised.
inline QuarnExt::DXPlugin::TComPtr<QuarnExt::DXPlugin::CDXPlug> MakeFilter(
    Audio::Plugin::IStaticSettings& installation, std::unique_ptr<Audio::DSP::IFilter> core,
    std::unique_ptr<Audio::Plugin::IPluginGUI> editor = nullptr) {
    using namespace QuarnExt::DXPlugin;
    const auto& product = core->GetProductInfo();
    return AdoptComObject(CreateDXPlug(nullptr, {std::move(core), std::move(editor), product, installation}));
}

/// A sample of a committed allocator that holds this audio.
inline QuarnExt::DXPlugin::TComPtr<IMediaSample> MakeSample(IMemAllocator& allocator, std::string_view audio) {
    QuarnExt::DXPlugin::TComPtr<IMediaSample> sample;
    BYTE* data = nullptr;
    allocator.GetBuffer(sample.GetAddressOf(), nullptr, nullptr, 0);
    sample->GetPointer(&data);
    sample->SetActualDataLength(static_cast<LONG>(audio.copy(reinterpret_cast<char*>(data), sample->GetSize())));
    return sample;
}

}  // namespace Quarn::Testing
