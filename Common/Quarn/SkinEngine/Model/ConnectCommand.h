#pragma once

#include <functional>

#include "Quarn/Core/Command.h"
#include "Quarn/SkinEngine/Model/ISkinModel.h"

namespace Quarn::SkinEngine {

/// A reference by identifier, which is resolved later because its object may not exist yet.
template <ModelFace Capture>
class TConnectCommand : public Core::TIReturnCommand<bool> {
public:
    using Connect = std::function<void(Capture&)>;

    /// `user` is the model of whatever `connect` hands the object to. It and the dictionary are borrowed.
    TConnectCommand(const ISkinDynamicObjectsDictionary& dictionary, ISkinModel& user, const char* id, Connect connect)
        : m_dictionary(dictionary), m_user(user), m_id(id), m_connect(std::move(connect)) {}

    /// False, with an error in the dictionary's log, when the identifier names no object of the kind.
    bool Execute() override {
        Capture* object = FindModelObject<Capture>(m_id.GetString(), m_dictionary);
        if (!object) return false;
        m_user.Retain(*m_dictionary.Find(m_id.GetString()));
        m_connect(*object);
        return true;
    }

private:
    const ISkinDynamicObjectsDictionary& m_dictionary;
    ISkinModel& m_user;
    Core::CCharString m_id;
    Connect m_connect;
};

}  // namespace Quarn::SkinEngine
