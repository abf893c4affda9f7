#pragma once

#include "Quarn/Core/Command.h"
#include "Quarn/SkinEngine/Model/ISkinModel.h"

namespace Quarn::SkinEngine {

/// A reference by identifier, which is resolved later because its object may not exist yet. What is found goes to a
/// member of `Object` that takes the `Parameters`.
template <class Object, ModelFace Capture, class... Parameters>
class TBaseConnectCommand : public Core::TIReturnCommand<bool> {
public:
    using Member = void (Object::*)(Parameters...);

    /// `user` is the model that `object` belongs to. Only the identifier is copied.
    TBaseConnectCommand(const ISkinDynamicObjectsDictionary& dictionary, ISkinModel& user, const char* id,
                        Object& object, Member connect)
        : m_dictionary(dictionary), m_user(user), m_id(id), m_object(object), m_connect(connect) {}

    /// False, with an error in the dictionary's log, when the identifier names no object of the kind.
    bool Execute() override {
        Capture* found = FindModelObject<Capture>(GetId(), m_dictionary);
        if (!found) return false;
        m_user.Retain(*m_dictionary.Find(GetId()));
        Connect(*found);
        return true;
    }

protected:
    const char* GetId() const { return m_id.GetString(); }
    void CallMember(Parameters... arguments) { (m_object.*m_connect)(arguments...); }

private:
    virtual void Connect(Capture& found) = 0;

    const ISkinDynamicObjectsDictionary& m_dictionary;
    ISkinModel& m_user;
    Core::CCharString m_id;
    Object& m_object;
    Member m_connect;
};

template <class Object, ModelFace Capture>
class TConnectCommand : public TBaseConnectCommand<Object, Capture, Capture*> {
public:
    using TConnectCommand::TBaseConnectCommand::TBaseConnectCommand;

private:
    void Connect(Capture& found) override { this->CallMember(&found); }
};

template <class Object, ModelFace Capture>
class TConnectByRefCommand : public TBaseConnectCommand<Object, Capture, Capture&> {
public:
    using TConnectByRefCommand::TBaseConnectCommand::TBaseConnectCommand;

private:
    void Connect(Capture& found) override { this->CallMember(found); }
};

/// For an object that tells its sources apart by their identifiers.
template <class Object, ModelFace Capture>
class TConnectByRefWithIdCommand : public TBaseConnectCommand<Object, Capture, const char*, Capture&> {
public:
    using TConnectByRefWithIdCommand::TBaseConnectCommand::TBaseConnectCommand;

private:
    void Connect(Capture& found) override { this->CallMember(this->GetId(), found); }
};

/// The command that suits a pointer to a member function.
template <class Member>
struct TConnectCommandFor;
template <class Object, class Capture>
struct TConnectCommandFor<void (Object::*)(Capture*)> {
    using Type = TConnectCommand<Object, Capture>;
};
template <class Object, class Capture>
struct TConnectCommandFor<void (Object::*)(Capture&)> {
    using Type = TConnectByRefCommand<Object, Capture>;
};
template <class Object, class Capture>
struct TConnectCommandFor<void (Object::*)(const char*, Capture&)> {
    using Type = TConnectByRefWithIdCommand<Object, Capture>;
};

}  // namespace Quarn::SkinEngine
