/*
 * Stands in for a plug-in's editor by storing what each call passes in public fields and answering
 * queries from them. A test sets `size` or `title` directly and has to fire the matching event
 * itself, since no setter does so.
 */
#pragma once

#include <string>

#include "Quarn/Audio/Plugin/PluginGUI.h"
#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Testing {

/// An editor without a window, which remembers what it is told. Its state is the integer "zoom", 1 by default.
class CFakeEditor : public Audio::Plugin::IPluginGUI {
public:
    void SetPlugin(const Audio::Plugin::IPluginGUIConnections* newConnections) override {
        connections = newConnections;
    }
    bool Open(HWND__* newParent) override {
        // Set before the callback runs, so that `whileOpening` sees an open editor and may call
        // `Close`. The result depends on `newParent` alone, whatever the callback did.
        parent = newParent;
        if (whileOpening) whileOpening();
        return newParent != nullptr;
    }
    void Close() override { parent = nullptr; }
    void Show(bool show) override { shown = show; }
    void SetRect(const Core::C2DRectangle& newRectangle) override { rectangle = newRectangle; }
    // Runs the call at once on the caller's thread, so its effects are there on return.
    void RunStateCall(const std::function<void()>& call) const override { call(); }
    void Invalidate() override {}
    void OnIdle() override { ++idleCalls; }

    Core::C2DSize GetSize() const override { return size; }
    const char* GetTitle() const override { return title.c_str(); }
    HWND__* GetWindowHandle() const override { return nullptr; }
    float GetOpacity() const override { return 1; }
    Core::IEventProvider& GetSizeChangedEvent() const override { return sizeChanged; }
    Core::IEventProvider& GetModifiedEvent() const override { return modified; }
    Core::IEventProvider& GetOpacityChangedEvent() const override { return opacityChanged; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("zoom", zoom); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        // Back to the default first, so that the old zoom does not outlast a stream that supplies
        // none.
        zoom = 1;
        return stream.ReadInt("zoom", zoom);
    }

    const Audio::Plugin::IPluginGUIConnections* connections = nullptr;
    HWND__* parent = nullptr;            ///< null while closed
    std::function<void()> whileOpening;  ///< what the host does under a dialog
    bool shown = false;
    Core::C2DRectangle rectangle;
    Core::C2DSize size{320, 200};
    std::string title;
    int idleCalls = 0;
    int zoom = 1;
    // The event getters are const but return a reference through which listeners can register,
    // hence `mutable` on all three.
    mutable Core::CEventProvider sizeChanged;
    mutable Core::CEventProvider modified;
    mutable Core::CEventProvider opacityChanged;
};

}  // namespace Quarn::Testing
