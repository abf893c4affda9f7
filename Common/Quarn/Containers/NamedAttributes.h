#pragma once

#include <map>
#include <memory>

#include "Quarn/Containers/Iterator.h"
#include "Quarn/Core/CharString.h"

namespace Quarn::Containers {

/// Texts under unique, case-sensitive names.
class IConstNamedAttributes {
public:
    using TextIterator = std::unique_ptr<IConstValueIterator<const char*>>;

    /// Null when the name is null or absent. Valid until that attribute changes.
    virtual const char* GetValue(const char* name) const = 0;
    /// The two walk in the same order.
    virtual TextIterator CreateNamesIterator() const = 0;
    virtual TextIterator CreateValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() = default;

    /// Calls `visit(name, value)` for every attribute. It may change values, but not add or remove any.
    template <class Visitor>
    void ForEach(Visitor visit) const {
        Visit(
            [](void* context, const char* name, const char* value) { (*static_cast<Visitor*>(context))(name, value); },
            &visit);
    }

protected:
    using VisitText = void (*)(void* context, const char* name, const char* value);
    /// Calls `visit(context, name, value)` for every attribute, in the order of the iterators, through them unless a
    /// kind walks its attributes more cheaply.
    virtual void Visit(VisitText visit, void* context) const;
};

class INamedAttributes : public virtual IConstNamedAttributes {
public:
    /// Copies both texts. A null name does nothing; a null value is the empty text.
    virtual void SetValue(const char* name, const char* value) = 0;
    virtual void RemoveValue(const char* name) = 0;
    virtual void Clear() = 0;

    /// Sets every attribute of `source`, and keeps the others.
    void SetValues(const IConstNamedAttributes& source);
};

/// Lists its attributes in the order of their names.
class CNamedAttributes : public virtual INamedAttributes {
public:
    CNamedAttributes() = default;
    explicit CNamedAttributes(const IConstNamedAttributes& source) { SetValues(source); }
    CNamedAttributes(std::initializer_list<std::pair<const Core::CCharString, Core::CCharString>> values)
        : m_values(values) {}

    const char* GetValue(const char* name) const override;
    TextIterator CreateNamesIterator() const override;
    TextIterator CreateValuesIterator() const override;

    void SetValue(const char* name, const char* value) override;
    void RemoveValue(const char* name) override;
    void Clear() override { m_values.clear(); }

protected:
    /// Walks the attributes without making iterators, which every element of a skin would allocate.
    void Visit(VisitText visit, void* context) const override;

private:
    /// Looks names up without copying them.
    struct SNameOrder {
        using is_transparent = void;
        static std::string_view View(std::string_view name) { return name; }
        static std::string_view View(const Core::CCharString& name) { return name.View(); }
        bool operator()(const auto& left, const auto& right) const { return View(left) < View(right); }
    };
    using Map = std::map<Core::CCharString, Core::CCharString, SNameOrder>;

    Map m_values;
};

}  // namespace Quarn::Containers
