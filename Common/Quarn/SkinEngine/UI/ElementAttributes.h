#pragma once

#include <initializer_list>
#include <optional>

#include "Quarn/Containers/NamedAttributes.h"
#include "Quarn/Core/Align.h"
#include "Quarn/Core/Geometry.h"
#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/FontDescription.h"

namespace Quarn::SkinEngine {

/// The size of a widget's cell. On an automatic axis the cell follows the elements inside the widget.
struct SSizeRequest {
    Core::C2DSize size = {};
    bool autoWidth = false;
    bool autoHeight = false;
    /// Without it the cell takes the size that the widget has at the first layout.
    bool useSize = true;
};

/// A typed view of the attributes of one element, which it borrows. Names and keywords are compared exactly. A number
/// may be followed by anything, and a value that does not begin with one counts as absent.
class CElementAttributes {
public:
    using Name = Core::CCharString;
    template <class T>
    using Keywords = std::initializer_list<std::pair<const char*, T>>;

    CElementAttributes(const Containers::IConstNamedAttributes& attributes) : m_attributes(attributes) {}
    operator const Containers::IConstNamedAttributes&() const { return m_attributes; }

    /// Null when absent.
    const char* Get(const Name& name) const { return m_attributes.GetValue(name.GetString()); }
    bool Has(const Name& name) const { return Get(name) != nullptr; }
    bool Is(const Name& name, const char* keyword) const;
    /// Only "false" switches off a flag that is on by default, and only "true" switches on one that is not.
    bool GetFlag(const Name& name, bool isOnByDefault) const;

    template <class T>
    std::optional<T> FindKeyword(const Name& name, Keywords<T> keywords) const {
        for (const auto& [keyword, value] : keywords) {
            if (Is(name, keyword)) return value;
        }
        return std::nullopt;
    }

    std::optional<int> FindInt(const Name& name) const;
    int GetInt(const Name& name, int fallback) const { return FindInt(name).value_or(fallback); }
    /// For sizes and counts, where -1 also means that none is given.
    std::optional<int> FindLength(const Name& name) const;
    float GetFloat(const Name& name, float fallback) const;
    /// "25%" is 0.25. Nothing for a value that does not end in a percent sign.
    std::optional<float> FindRatio(const Name& name) const;
    /// A fraction or a percentage, limited to [0, 1]. Nothing when absent or empty.
    std::optional<float> FindOpacity(const Name& name) const;

    /// "#RRGGBB"
    std::optional<Graphics::CRGBColor> FindColor(const Name& name) const;
    Graphics::CRGBColor GetColor(const Name& name, const Graphics::CRGBColor& fallback) const {
        return FindColor(name).value_or(fallback);
    }

    /// Both are centred by default.
    Core::Align::EHAlign GetHAlign(const Name& name) const;
    Core::Align::EVAlign GetVAlign(const Name& name) const;
    /// Solid by default.
    Graphics::ELineStyle ReadPenStyle(const Name& name) const;

    /// The size with "width" and "height" put in where they are given.
    Core::C2DSize GetSize(const Core::C2DSize& fallback) const;
    /// "width" and "height", of which a missing one is automatic and a negative one 0.
    SSizeRequest GetSizeRequest() const;

private:
    const Containers::IConstNamedAttributes& m_attributes;
};

/// Applies the element's font attributes. Sizes may be percentages of the font's, or differences to them.
void ParseFontAttributes(Graphics::IFontDescription& font, const CElementAttributes& attributes);

}  // namespace Quarn::SkinEngine
