/*
 * Reads a skin file twice into one window: a pre-pass with the pre-parse handlers, then a pass
 * that builds, in which the root tag has its own open and close handlers. Opening the root sets up
 * the window, its background and the cell for the content; closing it builds the widgets and
 * charges their paint to the load. The passes share one parser, whose handlers are replaced at the
 * start of each, and members that carry the window cell, the light root and the units spent from
 * step to step.
 */
#include "Quarn/SkinEngine/UI/SkinUIFactory.h"

#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Quarn/Layout/WidgetLayoutCell.h"
#include "Quarn/SkinEngine/Model/ItemBudget.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/SkinEngine/UI/PaintCost.h"

namespace Quarn::SkinEngine {
namespace {

constexpr const char* kRootTag = "SKIN";
constexpr const char* kEngineVersion = "1.8";

}  // namespace

CSkinUIFactory::CSkinUIFactory(ISkinWindow& window, Core::IMessageLog* log, CSkinParser& parser,
                               GUI::CResourcesManager& resources)
    : m_window(window), m_parser(parser), m_handler(window.GetContent(), parser, log, resources) {}

bool CSkinUIFactory::PreParseModel(const char* file) {
    BeginPass("Pre-Parsing the model...");
    m_handler.RegisterPreParseElements();
    // The pre-pass begins every load, and the pass that builds goes on from what it spent.
    m_isPreParsed = RunPass(file, LoadWeights::kLoad);
    // After a failed pre-pass both members are cleared, so a Parse that follows runs a pre-pass of
    // its own.
    m_prePassSpent = m_isPreParsed ? m_parser.GetLastLoadSpent() : 0;
    return m_isPreParsed;
}

bool CSkinUIFactory::Parse(const char* file) {
    // Lives until the function returns, so a pre-pass started from here and the building pass both
    // run within it.
    const CLoadBudgetScope load(m_parser);
    // Cleared first, so that a failed load does not leave the figures of an earlier skin.
    // CloseSkin sets it again.
    m_lastLoad.reset();
    const bool ok = (m_isPreParsed || PreParseModel(file)) && ParseElements(file);
    // A pre-pass serves one build, even a failed one. Nothing compares the file names, so a caller
    // that pre-parses separately must pass the same file to both calls.
    m_isPreParsed = false;
    m_prePassSpent = 0;
    return ok || m_handler.GetLog().Error("Fatal error: skin parsing failed");
}

void CSkinUIFactory::ResetHandlerState() {
    // Neither pointer below owns its object. They refer to what the last pass built, and would
    // dangle once that is destroyed.
    m_handler.ClearStacks();
    m_windowCell = nullptr;
    m_lightRoot = nullptr;
}

void CSkinUIFactory::BeginPass(const char* message) {
    m_handler.GetLog().Information(message);
    // Each pass calls this before it registers handlers, since the reset would otherwise discard
    // the new ones.
    m_parser.ResetElementHandlers();
    m_parser.SetRootElementName(kRootTag);
}

bool CSkinUIFactory::ParseElements(const char* file) {
    BeginPass("Parsing the skin...");
    m_parser.SetOpenElementHandler(
        kRootTag, [this](const Containers::IConstNamedAttributes& attributes) { return OpenSkin(attributes); });
    m_parser.SetCloseElementHandler(kRootTag, [this] { return CloseSkin(); });
    m_handler.RegisterElements();
    // Starts from the pre-pass's spending: if that used 300 units, this pass begins at 300.
    return RunPass(file, m_prePassSpent);
}

bool CSkinUIFactory::RunPass(const char* file, std::uint64_t spent) {
    m_handler.GetModelFactory().DefineVariables();
    return m_parser.ParseFile(file, spent);
}

bool CSkinUIFactory::OpenSkin(const Attributes& attributes) {
    bool ok = m_handler.GetModelFactory().OnModelOpen(attributes);
    ReadWindowSettings(attributes);

    const bool lightWidgets = attributes.GetFlag("light_mode", true);
    m_handler.SetHandlerState({.reports = &m_window.GetReports(), .lightWidgets = lightWidgets});
    m_handler.OpenElement();
    m_handler.PushTextStyle(attributes);

    // With neither attribute given, light_mode counts as on and system_widget as off, so the
    // background becomes a light widget.
    const bool isLightRoot = lightWidgets && !attributes.GetFlag("system_widget", false);
    ok &= isLightRoot ? AddLightBackground(ReadBackground(attributes), attributes)
                      : SetNativeBackground(ReadBackground(attributes), attributes);
    // Called on the left of `&&`, so the properties are exposed even when an earlier step failed.
    return ReadWindowProperties(attributes) && ok;
}

bool CSkinUIFactory::CloseSkin() {
    m_handler.CloseElement();
    bool ok = m_handler.BuildWidgets(m_windowCell);
    // Laid out now, the widgets tell what their paint will cost. A refusal ends the load here.
    if (ok && m_lightRoot)
        ok = m_parser.SpendOnLoad(MeasurePaintCost(*m_lightRoot, m_handler.GetPrepaidOverlaps()), "painting widgets");
    // Taken after the paint was charged, so the units include it. Without a budget, or with a
    // used-up one, the skin still loads but no figures are kept.
    if (const CLoadBudget* const budget = m_parser.GetLoadBudget(); ok && budget && !budget->IsSpent()) {
        m_lastLoad = SLoadSpending{budget->GetDocumentBytes(), budget->GetSpent()};
    }
    return ok;
}

void CSkinUIFactory::ReadWindowSettings(const Attributes& attributes) {
    m_window.SetShowInfo(attributes.GetFlag("show_info", false));
    m_window.SetShowWarnings(attributes.GetFlag("show_warnings", true));
    m_window.SetName(attributes.Get("name"));
    m_window.SetAuthor(attributes.Get("author"));
    m_window.SetComment(attributes.Get("comment"));
    m_window.SetEngineVersion(kEngineVersion);
    m_window.SetLanguageVersion(attributes.Get("language_version"));

    using enum ERefreshPriority;
    m_window.SetRefreshPriority(
        attributes.FindKeyword<ERefreshPriority>("refresh_priority", {{"normal", Normal}, {"high", High}})
            .value_or(Default));
}

CSkinUIFactory::SBackground CSkinUIFactory::ReadBackground(const Attributes& attributes) {
    SSizeRequest size = attributes.GetSizeRequest();
    auto image = std::make_unique<Graphics::CImageGraphics>();
    if (!m_handler.LoadImage(*image, attributes, "background_image")) {
        const Graphics::CRGBColor color = attributes.GetColor("background_color", Graphics::kBlack);
        return {std::make_unique<Graphics::CColorDrawer>(color, true), size};
    }

    // A 400 x 300 image with no width, height or repeat makes a plain 400 x 300 request. If either
    // dimension is given, the request stays as it was read.
    if (size.autoWidth && size.autoHeight && !attributes.GetFlag("repeat", false)) size = {image->GetImageSize()};
    return {std::move(image), size};
}

bool CSkinUIFactory::AddLightBackground(SBackground background, const Attributes& attributes) {
    const Containers::CNamedAttributes none;
    // The attributes and the size go to the background widget, so the cell gets neither. The
    // native form passes both to the cell instead. This call also pushes the window as the parent,
    // so it precedes AddWidget.
    const bool ok = CreateWindowCell(none, {.autoWidth = true, .autoHeight = true});
    auto& widget = m_handler.CreateWidget<GUI::LightWidgets::CGraphicsLightWidget>(std::move(background.graphics));
    m_lightRoot = &widget;
    return m_handler.AddWidget(attributes, widget, EMouseDefault::Ignores, background.size) && ok;
}

bool CSkinUIFactory::SetNativeBackground(SBackground background, const Attributes& attributes) {
    m_window.SetBackground(std::move(background.graphics));
    const bool ok = m_handler.ReadNativeWidgetAttributes(m_window, attributes);
    return CreateWindowCell(attributes, background.size) && ok;
}

bool CSkinUIFactory::CreateWindowCell(const Attributes& attributes, const SSizeRequest& size) {
    m_windowCell = m_handler.CreateWidgetCell(attributes, m_window, size);
    // The window becomes the parent even when no cell was created; only the result tells of that.
    m_handler.PushParentWidget(&m_window, nullptr);
    return m_windowCell != nullptr;
}

bool CSkinUIFactory::ReadWindowProperties(const Attributes& attributes) {
    const std::optional<float> opacity = attributes.FindOpacity("window.opacity");
    if (opacity) m_window.SetWindowOpacity(*opacity);

    CSkinModelFactory& factory = m_handler.GetModelFactory();
    // Without the attribute the window keeps its opacity, and 1 serves only in the property's
    // description. The lambdas capture locals by reference, so they are valid only during these
    // calls.
    bool ok = factory.ExposeProperty("window.opacity", [&](const char* name) {
        const auto info = SProperty{.label = "Window Opacity"}.Describe(name, opacity.value_or(1));
        return DataModel::CreateWrapper(m_window, info, &ISkinWindow::GetWindowOpacity, &ISkinWindow::SetWindowOpacity);
    });
    ok &= factory.ExposeProperty("window.loaded", [&](const char* name) {
        const auto info = SProperty::Switch("Not loaded;Loaded", "Window Loaded").Describe(name, 0);
        return DataModel::CreateConstWrapper(m_window, info, &ISkinWindow::IsLoaded, {&m_window.GetLoadedEvent()});
    });
    return ok;
}

}  // namespace Quarn::SkinEngine
