// The tags of buttons, switches, menu buttons and action buttons. Each has a form with images and an invisible one.

#include <memory>
#include <string>

#include "Quarn/DataModel/GUIWidgets/Buttons/ActionButtons.h"
#include "Quarn/DataModel/GUIWidgets/Buttons/MenuButtons.h"
#include "Quarn/DataModel/GUIWidgets/Buttons/ParamButtons.h"
#include "Quarn/SkinEngine/UI/Tags/TagReaders.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;

/// Inserts a button of either form, with its images if it shows any.
template <class Button>
bool AddButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Button& button) {
    // The type of the look picks the form at compile time, and the other branch is dropped, so
    // ReadStateImages need not accept an empty look. The comparison is with a non-const reference:
    // a GetLook that returned a value or a const reference would send an invisible button to the
    // image branch.
    if constexpr (std::is_same_v<decltype(button.GetLook()), Graphics::C2DEmptyGraphics&>) {
        return AddSizedWidget(handler, attributes, button, EMouseDefault::Takes);
    } else {
        handler.ReadStateImages(button.GetLook(), attributes);
        return AddPushableImageWidget(handler, attributes, button);
    }
}

template <class Look>
bool ReadParamButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                     TParamButton<Look>& button) {
    button.SetLoop(attributes.GetFlag("loop", true));
    return ReadControl(handler, attributes, button);
}

bool OpenImageParamButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& button = CreateParamWidget<CGUIImageParamButton>(handler);
    // This button takes film strip images where AddButton would read state images, so it inserts
    // the widget itself.
    ReadFilmStripLayout(attributes, button);
    const bool ok = ReadParamButton(handler, attributes, button);
    ReadFilmStripImages(handler, attributes, button.GetLook());
    // The insertion stands on the left of `&&`, so the button is added even when reading its
    // attributes failed, and the failure is still returned. AddToggleSwitch and AddMenuButton keep
    // the same order.
    return AddPushableImageWidget(handler, attributes, button) && ok;
}

bool OpenInvisibleParamButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& button = CreateParamWidget<CGUIInvisibleParamButton>(handler);
    const bool ok = ReadParamButton(handler, attributes, button);
    return AddButton(handler, attributes, button) && ok;
}

template <class Switch>
bool AddToggleSwitch(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Switch& toggle) {
    const bool ok = ReadControl(handler, attributes, toggle);
    return AddButton(handler, attributes, toggle) && ok;
}

bool OpenImageParamToggleSwitch(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return AddToggleSwitch(handler, attributes, CreateParamWidget<CGUIImageParamToggleSwitch>(handler));
}

bool OpenInvisibleParamToggleSwitch(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return AddToggleSwitch(handler, attributes, CreateParamWidget<CGUIInvisibleParamToggleSwitch>(handler));
}

/// Connects a menu button's control to its parameter, then notes in the log when the menu spreads fewer entries over
/// the parameter's positions than it has. That is no fault of the skin, so it raises no warning.
class CMenuConnection {
public:
    // The log and the element's name are held by value, since the parser may have moved on to
    // another element when the connection is made. The control is only referred to and must still
    // exist then.
    CMenuConnection(const CParseLog& log, const char* element, DataModel::Controls::CParamControl& control)
        : m_log(log), m_element(element), m_control(control) {}

    void Connect(DataModel::IParam* param) {
        // Connecting comes first, because both counts below are asked of the control and depend on
        // its parameter. With 128 positions and 32 entries, the note reads "offers 32 menu entries
        // spread over 128 positions" after the element's name.
        m_control.Connect(param);
        const int positions = m_control.GetPositionsCount();
        const int entries = CDropDownListButtonAction::GetSpreadCount(m_control);
        if (entries == positions) return;
        m_log.Information(m_element + ", offers " + Core::CCharString(std::to_string(entries)) +
                          " menu entries spread over " + Core::CCharString(std::to_string(positions)) + " positions");
    }

private:
    CParseLog m_log;
    Core::CCharString m_element;
    DataModel::Controls::CParamControl& m_control;
};

template <class Button>
bool AddMenuButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Button& button) {
    // As `CSkinUIElementsHandler::LookupParam` does, but through the check. The disconnection keeps it.
    DataModel::Controls::CParamControl& control = button.GetControl();
    DataModel::IParam& placeholder = handler.GetModel().GetNotFoundParam();
    // The queue is given a plain reference to this object, so something else has to keep it alive.
    // The shared pointer captured by the command below does that for as long as the command is
    // held.
    auto connection =
        std::make_shared<CMenuConnection>(handler.GetLog(), handler.GetParser().GetCurrentElementName(), control);
    handler.GetModelFactory().QueueConnect(attributes.Get("param_id"), *connection, &CMenuConnection::Connect);
    // Puts the control back on the model's not-found parameter. The command's body does not use
    // `connection`; it is captured for its lifetime alone. The control and the placeholder are
    // captured by reference, so both must still exist when the command runs.
    handler.GetSkinUI().AddConnection(
        Core::MakeCommand([connection, &control, &placeholder] { control.Connect(&placeholder); }));
    bool ok = handler.ReadFineRatio(control, button, attributes);
    ok &= handler.GetModelFactory().ReadValueFormat(attributes, button.GetConverter());
    return AddButton(handler, attributes, button) && ok;
}

bool OpenImageParamMenuButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return AddMenuButton(handler, attributes, CreateParamWidget<CGUIImageParamDropDownList>(handler));
}

bool OpenInvisibleParamMenuButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return AddMenuButton(handler, attributes, CreateParamWidget<CGUIInvisibleParamDropDownList>(handler));
}

template <class Button>
bool CreateActionButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    // The button starts on the model's not-found action, which gives it something to refer to
    // before the lookup. The lookup's outcome is not part of the result: only the insertion
    // decides whether the tag succeeds.
    auto& button = handler.CreateWidget<Button>(handler.GetModel().GetNotFoundAction());
    handler.LookupAction(button.GetAction(), attributes);
    return AddButton(handler, attributes, button);
}

bool OpenImageActionButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return CreateActionButton<CGUIImageActionButton>(handler, attributes);
}

bool OpenInvisibleActionButton(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return CreateActionButton<CGUIInvisibleActionButton>(handler, attributes);
}

// Each row joins a tag to the function that opens it in the building pass and to the one that runs
// in the pre-pass. The two must agree on the kind of reference: the parameter tags look up a
// parameter, the action tags an action. A new tag needs both, or the pre-pass will not tell the
// model about the id.
const CSkinTags kTags{
    {"IMAGE_PARAM_BUTTON", OpenImageParamButton, PreParseParamRef},
    {"INVISIBLE_PARAM_BUTTON", OpenInvisibleParamButton, PreParseParamRef},
    {"IMAGE_PARAM_TOGGLE_SWITCH", OpenImageParamToggleSwitch, PreParseParamRef},
    {"INVISIBLE_PARAM_TOGGLE_SWITCH", OpenInvisibleParamToggleSwitch, PreParseParamRef},
    {"IMAGE_PARAM_MENU_BUTTON", OpenImageParamMenuButton, PreParseParamRef},
    {"INVISIBLE_PARAM_MENU_BUTTON", OpenInvisibleParamMenuButton, PreParseParamRef},
    {"IMAGE_ACTION_BUTTON", OpenImageActionButton, PreParseActionRef},
    {"INVISIBLE_ACTION_BUTTON", OpenInvisibleActionButton, PreParseActionRef},
};

}  // namespace
}  // namespace Quarn::SkinEngine
