/*
 * Copies each pointer of a connections source into the plain record by way of the interface's
 * getters, so any implementation can be the source. The objects themselves stay with their owners.
 */
#include "Quarn/Audio/Plugin/GUIConnections.h"

namespace Quarn::Audio::Plugin {

void CGUIConnections::Assign(const IPluginGUIConnections* source) {
    // A default record holds null throughout, so a null source clears the fields through the same
    // assignments.
    const CGUIConnections none;
    const IPluginGUIConnections& from = source ? *source : none;
    productInfo = from.GetProductInfo();
    processInfo = from.GetProcessInfo();
    inputParams = from.GetInputParams();
    outputParams = from.GetOutputParams();
    curves = from.GetCurves();
    strings = from.GetStrings();
    surfaces = from.GetSurfaces();
    model = from.GetModel();
    pluginState = from.GetPluginState();
    historyManager = from.GetHistoryManager();
    midiController = from.GetMIDIController();
    defaultSettings = from.GetDefaultSettings();
    midiInputDefault = from.GetMIDIInputDefault();
    midiOutputDefault = from.GetMIDIOutputDefault();
    automationOutputDefault = from.GetAutomationOutputDefault();
    presets = from.GetPresets();
    dataPaths = from.GetDataPaths();
}

}  // namespace Quarn::Audio::Plugin
