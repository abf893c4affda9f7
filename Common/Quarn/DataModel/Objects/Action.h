#pragma once

#include <utility>

#include "Quarn/Core/Command.h"
#include "Quarn/Core/Enable.h"
#include "Quarn/Core/Ownership.h"
#include "Quarn/DataModel/Info/ActionInfo.h"

namespace Quarn::DataModel::Objects {

/// A command as a model object: what buttons and menu items trigger.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
public:
    virtual const IConstActionInfo& GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable {};

/// Gives an action a descriptor of its own.
class CActionBase : public virtual IConstAction {
public:
    const IConstActionInfo& GetInfo() const override { return m_info; }
    /// For whoever builds the action.
    CActionInfo& EditInfo() { return m_info; }

private:
    CActionInfo m_info;
};

/// Runs its command, if it has one, while it is enabled, as it is at first.
class CAction : public CActionBase, public Core::CEnable, public virtual IAction {
public:
    explicit CAction(Core::TOwnership<Core::ICommand> command = {}) : m_command(std::move(command)) {}

    void Execute() override {
        if (IsEnabled() && m_command) m_command->Execute();
    }

private:
    Core::TOwnership<Core::ICommand> m_command;
};

}  // namespace Quarn::DataModel::Objects
