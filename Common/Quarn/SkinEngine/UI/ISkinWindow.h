#pragma once

#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/SkinEngine/UI/ISkinUI.h"

namespace Quarn::SkinEngine {

class CSkinReportQueue;

/// The window as the SKIN element sets it up. A null text is the empty one. [GUI thread]
class ISkinWindow : public virtual GUI::ICreatableWidget {
public:
    virtual void SetAuthor(const char* author) = 0;
    virtual void SetComment(const char* comment) = 0;
    virtual void SetName(const char* name) = 0;
    virtual void SetLanguageVersion(const char* version) = 0;
    virtual void SetEngineVersion(const char* version) = 0;

    /// What the report after a parse lists beside the errors.
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    /// Those of both passes and of collection items, for the window's owner to show.
    virtual CSkinReportQueue& GetReports() = 0;

    virtual ISkinUI& GetContent() = 0;
    virtual void SetRefreshPriority(ERefreshPriority priority) = 0;

    virtual bool IsLoaded() const = 0;
    virtual Core::IEventProvider& GetLoadedEvent() const = 0;

    /// What the window paints by itself. Null for nothing.
    virtual void SetBackground(std::unique_ptr<Graphics::I2DGraphics> background) = 0;

    /// The opacity of the whole top-level window around the skin, which stays faintly visible even at 0.
    virtual void SetWindowOpacity(float opacity) = 0;
    /// 1 while that window is not layered.
    virtual float GetWindowOpacity() const = 0;
};

}  // namespace Quarn::SkinEngine
