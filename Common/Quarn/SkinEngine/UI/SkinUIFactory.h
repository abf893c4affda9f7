#pragma once

#include <cstdint>
#include <optional>

#include "Quarn/SkinEngine/UI/ISkinWindow.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {

/// Loads skin files into a window, and handles their root element SKIN. [GUI thread]
class CSkinUIFactory {
public:
    /// Everything is borrowed, and the log may be null.
    CSkinUIFactory(ISkinWindow& window, Core::IMessageLog* log, CSkinParser& parser, GUI::CResourcesManager& resources);

    /// Variables that both passes start with.
    Containers::INamedAttributes& GetPredefinedVariables() {
        return m_handler.GetModelFactory().GetPredefinedVariables();
    }

    /// Tells the exposure of the window's model which ids the skin refers to, and creates nothing.
    bool PreParseModel(const char* file);
    /// Builds the skin, after a pre-pass unless one has just succeeded. Both passes are one load, on one budget. What
    /// was built before a failure stays in the window's content.
    bool Parse(const char* file);
    /// Drops every reference to what was built.
    void ResetHandlerState();

    /// What the last skin that was built had of its load's budget: the bytes of its files and the units spent, so that
    /// the state restored into it goes on from there. Nothing for a skin that was not built whole.
    struct SLoadSpending {
        std::uint64_t bytes = 0;
        std::uint64_t spent = 0;
    };
    const std::optional<SLoadSpending>& GetLastLoad() const { return m_lastLoad; }

private:
    using Attributes = CElementAttributes;

    struct SBackground {
        std::unique_ptr<Graphics::I2DGraphics> graphics;
        SSizeRequest size;
    };

    void BeginPass(const char* message);
    bool ParseElements(const char* file);
    bool RunPass(const char* file, std::uint64_t spent);

    bool OpenSkin(const Attributes& attributes);
    bool CloseSkin();
    void ReadWindowSettings(const Attributes& attributes);
    SBackground ReadBackground(const Attributes& attributes);
    bool AddLightBackground(SBackground background, const Attributes& attributes);
    bool SetNativeBackground(SBackground background, const Attributes& attributes);
    bool CreateWindowCell(const Attributes& attributes, const SSizeRequest& size);
    bool ReadWindowProperties(const Attributes& attributes);

    ISkinWindow& m_window;
    CSkinParser& m_parser;
    CSkinUIElementsHandler m_handler;
    Layout::ILayoutCell* m_windowCell = nullptr;
    const GUI::ILightWidget* m_lightRoot = nullptr;  ///< the light background, for measuring the paint
    bool m_isPreParsed = false;
    std::uint64_t m_prePassSpent = 0;  ///< of the load's budget, by the pre-pass that the next parse goes on from
    std::optional<SLoadSpending> m_lastLoad;
};

}  // namespace Quarn::SkinEngine
