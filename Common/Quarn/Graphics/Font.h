#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "Quarn/Graphics/FontDescription.h"

namespace Quarn::Graphics {

/// A description that can be drawn with. [GUI thread]
class IFont : public virtual IFontDescription {
public:
    virtual std::unique_ptr<IFont> Clone() const = 0;
    /// Made on demand, and null when that fails. Valid until the font dies, or is asked again after a change.
    virtual HFONT GetHandle() = 0;
    virtual HFONT GetConstHandle() const = 0;
};

/// A font with a GDI font of its own.
class CFont : public CFontDescription, public IFont {
public:
    CFont() = default;
    CFont(const CFont& source) : CFontDescription(source) {}
    explicit CFont(const IFontDescription& description) : CFontDescription(description) {}
    /// See `Attach`.
    explicit CFont(TGdiObject<HFONT> handle) { Attach(std::move(handle)); }
    CFont& operator=(const CFont& source);

    /// Adopts the handle and takes its description; for null, the default one, and no handle until that changes.
    void Attach(TGdiObject<HFONT> handle);
    /// Gives the handle away. The font has none until its description changes.
    TGdiObject<HFONT> Detach();

    std::unique_ptr<IFont> Clone() const override;
    HFONT GetHandle() override { return GetConstHandle(); }
    HFONT GetConstHandle() const override;

private:
    mutable TGdiObject<HFONT> m_handle;
    mutable std::optional<CFontDescription> m_builtFrom;
};

/// Keeps one GDI font for all the users of equal descriptions, keyed by the whole description; a font goes with its
/// last user. Unlike a bitmap, a GDI font may be selected into several device contexts at once, so the editors of every
/// thread share the instance. [any thread, under its own lock]
class CFontManager {
public:
    static CFontManager& GetInstance();

    /// Counts one more user. The handle, which may be null, is valid until the matching `ReleaseFont`.
    HFONT GetFont(const IFontDescription& description);
    /// Ends one use of the font got with an equal description, if there is one.
    void ReleaseFont(const IFontDescription& description);

private:
    struct CRecord {
        TGdiObject<HFONT> handle;
        int users = 0;
    };
    struct FontFaceHash {
        std::size_t operator()(const CFontDescription& description) const;
    };
    struct CSameFont {
        bool operator()(const CFontDescription& a, const CFontDescription& b) const { return a.Equals(b); }
    };

    std::mutex m_lock;
    std::unordered_map<CFontDescription, CRecord, FontFaceHash, CSameFont> m_fonts;
};

/// A font that borrows its GDI font from a manager, which must outlive it. Copies are cheap and independent.
class CSharedFont : public CFontDescription, public IFont {
public:
    explicit CSharedFont(CFontManager& manager = CFontManager::GetInstance()) : m_manager(manager) {}
    explicit CSharedFont(const IFontDescription& description, CFontManager& manager = CFontManager::GetInstance())
        : CFontDescription(description), m_manager(manager) {}
    CSharedFont(const CSharedFont& source) : CFontDescription(source), m_manager(source.m_manager) {}
    /// Takes the description and keeps its own manager.
    CSharedFont& operator=(const CSharedFont& source);
    ~CSharedFont() override;

    std::unique_ptr<IFont> Clone() const override;
    HFONT GetHandle() override { return GetConstHandle(); }
    HFONT GetConstHandle() const override;

private:
    void GiveBack() const;

    CFontManager& m_manager;
    mutable HFONT m_handle = nullptr;
    mutable std::optional<CFontDescription> m_fetchedWith;  // the manager's key for m_handle
};

/// The system's font for dialogs, made by the first call and only read after it; copy it to change it. [any thread]
const IFont& GetDefaultFont();

}  // namespace Quarn::Graphics
