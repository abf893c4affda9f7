#pragma once

#include "Quarn/Core/Command.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/System/Shell.h"

namespace Quarn::SkinEngine {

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
