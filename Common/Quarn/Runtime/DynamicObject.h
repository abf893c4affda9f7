#pragma once

#include <memory>
#include <unordered_map>

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/Ownership.h"

namespace Quarn::Runtime {

class IRTTypeInfo {
public:
    virtual const char* GetTypeName() const = 0;
    /// A GUID in braces.
    virtual const char* GetTypeId() const = 0;
    virtual ~IRTTypeInfo() = default;
};

/// Describes a class that states `kTypeName` and `kTypeId`.
template <class C>
class TTypeInfo : public IRTTypeInfo {
public:
    static const IRTTypeInfo& GetInstance() {
        static const TTypeInfo instance;
        return instance;
    }

    const char* GetTypeName() const override { return C::kTypeName; }
    const char* GetTypeId() const override { return C::kTypeId; }
};

/// An object made of named children. They are untyped: a name stands for one exact type, by its users' agreement.
class IDynamicObject {
public:
    virtual const IRTTypeInfo& GetTypeInfo() const = 0;
    /// Null when there is no child of that name.
    virtual const void* GetObject(const char* name) const = 0;
    virtual void* GetObject(const char* name) = 0;
    virtual ~IDynamicObject() = default;
};

class CDynamicObject : public virtual IDynamicObject {
public:
    static constexpr const char* kTypeName = "CDynamicObject";
    static constexpr const char* kTypeId = "{333790A5-1B99-4191-9302-B44A3503D4E4}";

    /// False when the name is taken; the holder then dies at once, with its object if it owns it.
    bool AddObject(std::unique_ptr<Core::IVoid> holder, const char* name);

    const IRTTypeInfo& GetTypeInfo() const override { return TTypeInfo<CDynamicObject>::GetInstance(); }
    const void* GetObject(const char* name) const override;
    void* GetObject(const char* name) override;

private:
    std::unordered_map<Core::CCharString, std::unique_ptr<Core::IVoid>> m_children;
};

}  // namespace Quarn::Runtime
