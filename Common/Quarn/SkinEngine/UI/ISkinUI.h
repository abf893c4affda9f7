#pragma once

#include <memory>

#include "Quarn/Core/Capture.h"
#include "Quarn/Core/Command.h"

namespace Quarn::GUI {
class ILightWidget;
class IWidget;
}  // namespace Quarn::GUI

namespace Quarn::Layout {
class ILayoutCell;
class ITableLayoutRow;
}  // namespace Quarn::Layout

namespace Quarn::SkinEngine {

class ISkinModel;

/// With any but the default, a skin's refresh is timed on a thread of its own.
enum class ERefreshPriority { Default, Normal, High };

/// Keeps all that one skin, or one item of a collection, has made. The trees of widgets and cells only borrow their
/// nodes from it. It is captured while the user is in the middle of a gesture. [GUI thread]
class ISkinUI : public virtual Core::IConstCapture {
public:
    /// Takes over one addition of a private font, which it undoes when it is cleared.
    virtual void AddFontFile(const char* path) = 0;
    virtual void AddNativeWidget(std::unique_ptr<GUI::IWidget> widget) = 0;
    virtual void AddLightWidget(std::unique_ptr<GUI::ILightWidget> widget) = 0;
    virtual void AddLayoutCell(std::unique_ptr<Layout::ILayoutCell> cell) = 0;
    /// A row in the table of another skin UI, to be removed with this one.
    virtual void AddTableRow(Layout::ITableLayoutRow& row) = 0;
    /// The command runs once, when the model has been disconnected and before anything is deleted.
    virtual void AddConnection(std::unique_ptr<Core::ICommand> disconnect) = 0;
    /// Fires at that same moment.
    virtual Core::IEventProvider& GetDisconnectEvent() const = 0;

    /// The source is borrowed. Removing one that is captured counts as its release.
    virtual void AddCaptureSource(const Core::IConstCapture& source) = 0;
    virtual void RemoveCaptureSource(const Core::IConstCapture& source) = 0;

    virtual ERefreshPriority GetValue() const = 0;
    virtual void SetValue(ERefreshPriority priority) = 0;

    virtual ISkinModel& GetModel() = 0;
};

}  // namespace Quarn::SkinEngine
