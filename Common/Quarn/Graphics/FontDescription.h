#pragma once

#include <string>

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

enum class EFontQuality { Default = 0, AntiAliased = 1, ClearType = 2, NotAntiAliased = 3 };

inline constexpr int kNormalFontWeight = 400;
inline constexpr int kBoldFontWeight = 700;

/// The attributes of a font. [GUI thread]
class IFontDescription {
public:
    /// Null counts as "".
    virtual void SetFaceName(const char* faceName) = 0;
    virtual const char* GetFaceName() const = 0;
    /// The average character width; 0 is automatic.
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() const = 0;
    /// The cell height; a negative value is the character height.
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() const = 0;
    virtual void SetQuality(EFontQuality quality) = 0;
    virtual EFontQuality GetQuality() const = 0;
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    virtual void SetStrikeOut(bool strikeOut) = 0;
    virtual bool IsStrikeOut() const = 0;
    /// The rotation in degrees, counter-clockwise. A value that is not finite counts as 0.
    virtual void SetEscapement(float degrees) = 0;
    virtual float GetEscapement() const = 0;
    virtual ~IFontDescription() = default;
};

class CFontDescription : public virtual IFontDescription {
public:
    CFontDescription() = default;
    /// A copy starts without listeners.
    CFontDescription(const CFontDescription& source) : m_attributes(source.m_attributes) {}
    explicit CFontDescription(const IFontDescription& source) : m_attributes(ReadAttributes(source)) {}
    CFontDescription& operator=(const CFontDescription& source);

    /// Copies all the attributes, with at most one notification.
    void Assign(const IFontDescription& source) { Change(m_attributes, ReadAttributes(source)); }
    void Reset() { Change(m_attributes, {}); }
    /// Face names are compared with their case.
    bool Equals(const CFontDescription& other) const { return m_attributes == other.m_attributes; }

    /// Fires after an attribute took a different value.
    Core::IEventProvider& GetChangedEvent() const { return m_changed; }

    void SetFaceName(const char* faceName) override { Change(m_attributes.faceName, {faceName ? faceName : ""}); }
    const char* GetFaceName() const override { return m_attributes.faceName.c_str(); }
    void SetWidth(int width) override { Change(m_attributes.width, width); }
    int GetWidth() const override { return m_attributes.width; }
    void SetHeight(int height) override { Change(m_attributes.height, height); }
    int GetHeight() const override { return m_attributes.height; }
    void SetQuality(EFontQuality quality) override { Change(m_attributes.quality, quality); }
    EFontQuality GetQuality() const override { return m_attributes.quality; }
    void SetWeight(int weight) override { Change(m_attributes.weight, weight); }
    int GetWeight() const override { return m_attributes.weight; }
    void SetItalic(bool italic) override { Change(m_attributes.italic, italic); }
    bool IsItalic() const override { return m_attributes.italic; }
    void SetUnderline(bool underline) override { Change(m_attributes.underline, underline); }
    bool IsUnderline() const override { return m_attributes.underline; }
    void SetStrikeOut(bool strikeOut) override { Change(m_attributes.strikeOut, strikeOut); }
    bool IsStrikeOut() const override { return m_attributes.strikeOut; }
    void SetEscapement(float degrees) override;
    float GetEscapement() const override { return m_attributes.escapement; }

private:
    struct CAttributes {
        std::string faceName;
        int width = 0;
        int height = 0;
        EFontQuality quality = EFontQuality::AntiAliased;
        int weight = kNormalFontWeight;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        float escapement = 0.0f;

        bool operator==(const CAttributes&) const = default;
    };

    static CAttributes ReadAttributes(const IFontDescription& source);

    template <class T>
    void Change(T& stored, const T& value) {
        if (stored == value) return;
        stored = value;
        m_changed.Notify();
    }

    CAttributes m_attributes;
    mutable Core::CEventProvider m_changed;
};

/// Sets the description to that of a GDI font; leaves it alone when the font cannot be read.
void ReadFontDescription(IFontDescription& description, HFONT font);

/// The largest height and width, in pixels, of the fonts that descriptions make: about the height of a 4K display.
/// The system's glyphs cost memory as the square of the size, and no text taller than the display can be read.
inline constexpr int kMaxFontPixels = 2048;

/// Null when the system makes no font. Only the first 31 characters of the face name count, and a height or width
/// past `kMaxFontPixels` either way is brought to it.
TGdiObject<HFONT> CreateFontFromDescription(const IFontDescription& description);

}  // namespace Quarn::Graphics
