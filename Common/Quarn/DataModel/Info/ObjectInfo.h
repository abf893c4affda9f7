#pragma once

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/Value.h"

namespace Quarn::DataModel {

/// A descriptor: what tells widgets, links and hosts how to present a model object. [the thread of that object]
class IConstObjectInfo {
public:
    /// Name and comment are null in a parameter, curve, surface or product descriptor that was given null.
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;
    /// Fires after the descriptor was modified.
    virtual Core::IEventProvider& GetEventProvider() const = 0;
    virtual ~IConstObjectInfo() = default;
};

/// The text setters notify on every call, even with the text already held.
class IObjectInfo : public virtual IConstObjectInfo {
public:
    virtual void SetName(const char* name) = 0;
    virtual void SetComment(const char* comment) = 0;
};

/// A name and a comment that are never null.
class CObjectInfo : public virtual IObjectInfo {
public:
    explicit CObjectInfo(const char* name = nullptr) : m_name(name) {}

    const char* GetName() const override { return m_name.GetString(); }
    const char* GetComment() const override { return m_comment.GetString(); }
    Core::IEventProvider& GetEventProvider() const override { return m_changed; }

    void SetName(const char* name) override;
    void SetComment(const char* comment) override;
    /// Takes the other's name and comment and notifies once.
    virtual void CopyFrom(const IConstObjectInfo& other);

protected:
    void NotifyChanged() const { m_changed.Notify(); }

private:
    Core::CCharString m_name;
    Core::CCharString m_comment;
    mutable Core::CEventProvider m_changed;
};

/// The base of the descriptors that keep their name and comment as given, null included. A copy has no listeners.
class CBaseObjectInfo : public virtual IConstObjectInfo {
public:
    CBaseObjectInfo& operator=(const CBaseObjectInfo&) = delete;

    const char* GetName() const override { return m_name.Get(); }
    const char* GetComment() const override { return m_comment.Get(); }
    Core::IEventProvider& GetEventProvider() const override { return m_changed; }

    /// For setting a descriptor up: neither notifies.
    void StoreName(const char* name) { m_name.Set(name); }
    void StoreComment(const char* comment) { m_comment.Set(comment); }

protected:
    explicit CBaseObjectInfo(const char* name, const char* comment = "");
    CBaseObjectInfo(const CBaseObjectInfo& other) : CBaseObjectInfo(other.GetName(), other.GetComment()) {}

    void StoreTextsOf(const IConstObjectInfo& other);
    void NotifyChanged() const { m_changed.Notify(); }

private:
    Core::TValueStorage<const char*> m_name;
    Core::TValueStorage<const char*> m_comment;
    mutable Core::CEventProvider m_changed;
};

}  // namespace Quarn::DataModel
