#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Quarn::Core {

/// A unit of deferred work: what threads, timers and menus run, and what listens to an event.
class ICommand {
public:
    virtual void Execute() = 0;
    virtual ~ICommand() = default;
};

template <class A>
class TIArgCommand {
public:
    using Argument = A;

    virtual void Execute(A argument) = 0;
    virtual ~TIArgCommand() = default;
};

template <class R>
class TIReturnCommand {
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() = default;
};

template <class R, class A>
class TIArgReturnCommand {
public:
    virtual R Execute(A argument) = 0;
    virtual ~TIArgReturnCommand() = default;
};

/// Implements the command interface `Face` by calling a member function. The object is borrowed and must outlive every
/// execution.
template <class Face, class T, class Member, class R, class... A>
class TMemberCommand : public Face {
public:
    TMemberCommand(T* object, Member member) : m_object(object), m_member(member) {}
    TMemberCommand(T& object, Member member) : TMemberCommand(&object, member) {}

    R Execute(A... arguments) override { return (m_object->*m_member)(std::forward<A>(arguments)...); }

private:
    T* m_object;
    Member m_member;
};

template <class T>
using TCommand = TMemberCommand<ICommand, T, void (T::*)(), void>;
template <class T>
using TConstCommand = TMemberCommand<ICommand, const T, void (T::*)() const, void>;
template <class T, class A>
using TArgCommand = TMemberCommand<TIArgCommand<A>, T, void (T::*)(A), void, A>;
template <class T, class A>
using TConstArgCommand = TMemberCommand<TIArgCommand<A>, const T, void (T::*)(A) const, void, A>;
template <class T, class R>
using TReturnCommand = TMemberCommand<TIReturnCommand<R>, T, R (T::*)(), R>;
template <class T, class R, class A>
using TArgReturnCommand = TMemberCommand<TIArgReturnCommand<R, A>, T, R (T::*)(A), R, A>;

/// Runs an argument command, which it owns, with one stored argument. An argument that `C` takes by reference stays a
/// reference.
template <class C>
class TArgCommandWrapper : public ICommand {
public:
    using Argument = typename C::Argument;

    TArgCommandWrapper(std::unique_ptr<TIArgCommand<Argument>> command, Argument argument)
        : m_command(std::move(command)), m_argument(argument) {}

    void Execute() override { m_command->Execute(m_argument); }

private:
    std::unique_ptr<TIArgCommand<Argument>> m_command;
    Argument m_argument;
};

/// Implements the command interface `Face` with a callable.
template <class Face, class F, class R, class... A>
class TCallableCommand final : public Face {
public:
    explicit TCallableCommand(F callable) : m_callable(std::move(callable)) {}

    R Execute(A... arguments) override { return static_cast<R>(m_callable(std::forward<A>(arguments)...)); }

private:
    F m_callable;
};

template <class F>
std::unique_ptr<ICommand> MakeCommand(F callable) {
    return std::make_unique<TCallableCommand<ICommand, F, void>>(std::move(callable));
}

template <class A, class F>
std::unique_ptr<TIArgCommand<A>> MakeArgCommand(F callable) {
    return std::make_unique<TCallableCommand<TIArgCommand<A>, F, void, A>>(std::move(callable));
}

template <class F, class R = std::invoke_result_t<F&>>
std::unique_ptr<TIReturnCommand<R>> MakeReturnCommand(F callable) {
    return std::make_unique<TCallableCommand<TIReturnCommand<R>, F, R>>(std::move(callable));
}

template <class A, class F, class R = std::invoke_result_t<F&, A>>
std::unique_ptr<TIArgReturnCommand<R, A>> MakeArgReturnCommand(F callable) {
    return std::make_unique<TCallableCommand<TIArgReturnCommand<R, A>, F, R, A>>(std::move(callable));
}

/// Wraps a callable so that it survives a call during which the wrapper is destroyed.
template <class F>
auto KeepAliveWhileRunning(F callable) {
    return [shared = std::make_shared<F>(std::move(callable))](auto&&... arguments) {
        const auto running = shared;
        (*running)(std::forward<decltype(arguments)>(arguments)...);
    };
}

/// The last step of every removal that takes a destroy flag: when it is set, deletes the command and clears the
/// pointer.
template <class Command>
void DestroyIf(bool destroy, Command*& command) {
    if (destroy) delete std::exchange(command, nullptr);
}

}  // namespace Quarn::Core
