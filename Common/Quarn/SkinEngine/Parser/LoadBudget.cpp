#include "Quarn/SkinEngine/Parser/LoadBudget.h"

#include <string>

namespace Quarn::SkinEngine {

void CLoadBudget::Refuse(const char* cause, const Core::CCharString& place) const {
    m_log.Error(Core::CCharString("Fatal error: loading would take more than the ") +
                std::to_string(GetLimit()).c_str() + " units of work that the " +
                std::to_string(GetDocumentBytes()).c_str() + " bytes of its files allow: " + cause + ", for " + place);
}

}  // namespace Quarn::SkinEngine
