#pragma once

#include <string_view>

#include "Quarn/Core/Command.h"
#include "Quarn/Core/Text.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/System/Shell.h"

namespace Quarn::SkinEngine {

/// What FUNCTION_INVOKE_ACTION calls the command below.
inline constexpr const char* kOpenUrlFunction = "OpenUrl";

/// An argument between single quotes is a text itself; any other is the identifier of a string.
inline bool IsQuotedLiteral(const char* argument) {
    const std::string_view text = Core::OrEmpty(argument);
    return text.size() > 1 && text.starts_with('\'') && text.ends_with('\'');
}

/// Has the shell open the current text of a borrowed string. Without a string it does nothing.
class COpenUrlFunctionWrapperCommand : public Core::ICommand,
                                       public Core::IDisconnect,
                                       public Core::TIConnect<const DataModel::IConstString> {
public:
    void Connect(const DataModel::IConstString* url) override { m_url = url; }
    void Disconnect() override { m_url = nullptr; }

    void Execute() override {
        if (m_url) System::OpenWithShell(m_url->GetValue());
    }

private:
    const DataModel::IConstString* m_url = nullptr;
};

}  // namespace Quarn::SkinEngine
