#pragma once

#include "QuarnExt/DXPlugin/Base/Com.h"

namespace Quarn::Audio::Plugin {
class IPluginGUI;
class IPluginGUIConnections;
}  // namespace Quarn::Audio::Plugin

/// How the property page reaches into the filter; private to this module. What it returns lives as long as the filter.
struct IDXCustomData : IUnknown {
    STDMETHOD_(const Quarn::Audio::Plugin::IPluginGUIConnections*, GetGUIConnections)() = 0;
    /// Null for a filter without an editor.
    STDMETHOD_(Quarn::Audio::Plugin::IPluginGUI*, GetPluginGUI)() = 0;
};
__CRT_UUID_DECL(IDXCustomData, 0xD15A84E7, 0x6C02, 0x4B39, 0x8F, 0xD1, 0x4A, 0xE3, 0x97, 0x0B, 0x62, 0x5C)
