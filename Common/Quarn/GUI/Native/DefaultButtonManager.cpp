#include "Quarn/GUI/Native/DefaultButtonManager.h"

#include <algorithm>

namespace Quarn::GUI {

class CDefaultButtonManager::CButtonFocusCommand final : public Core::ICommand {
public:
    CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(manager), m_button(button) {}

    void Execute() override { m_manager.SetDefault(&m_button); }

private:
    CDefaultButtonManager& m_manager;
    IButton& m_button;
};

void CDefaultButtonManager::SetDefault(IButton* button) {
    if (button) {
        if (IButton* const previous = GetDefault()) previous->SetDefault(false);
        if (!IsRegistered(button)) {
            m_entries.push_back(
                {button, {button->GetFocusChangedEvent(), std::make_unique<CButtonFocusCommand>(*this, *button)}});
        }
        button->SetDefault(true);
    }
    m_default = button;
}

IButton* CDefaultButtonManager::GetDefault() const { return IsRegistered(m_default) ? m_default : nullptr; }

void CDefaultButtonManager::Clear() {
    m_default = nullptr;
    m_entries.clear();
}

bool CDefaultButtonManager::IsRegistered(const IButton* button) const {
    return std::ranges::any_of(m_entries, [button](const CEntry& entry) {
        return entry.button == button && entry.focusListener.IsConnected();
    });
}

}  // namespace Quarn::GUI
