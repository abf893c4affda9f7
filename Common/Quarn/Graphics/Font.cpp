/*
 * Two kinds of font make their GDI handle on demand. Each keeps a snapshot of the description its
 * handle was got with, and a request for the handle renews it only when the current attributes
 * differ from that snapshot. One kind owns its handle, while the other borrows it from a manager
 * that counts the users of equal descriptions under a lock.
 */
#include "Quarn/Graphics/Font.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {

CFont& CFont::operator=(const CFont& source) {
    Assign(source);
    return *this;
}

void CFont::Attach(TGdiObject<HFONT> handle) {
    m_handle = std::move(handle);
    if (m_handle) {
        ReadFontDescription(*this, m_handle.get());
    } else {
        Reset();
    }
    // Taken last, so that the next request finds no difference and keeps the adopted handle, or
    // the null one, instead of making a font.
    m_builtFrom = *this;
}

TGdiObject<HFONT> CFont::Detach() {
    // Applies a pending change first and brings the snapshot up to date, so later requests return
    // null.
    GetHandle();
    return std::move(m_handle);
}

std::unique_ptr<IFont> CFont::Clone() const { return std::make_unique<CFont>(*this); }

HFONT CFont::GetConstHandle() const {
    if (!m_builtFrom || !Equals(*m_builtFrom)) {
        m_handle = CreateFontFromDescription(*this);
        m_builtFrom = *this;
    }
    return m_handle.get();
}

CFontManager& CFontManager::GetInstance() {
    static CFontManager instance;
    return instance;
}

HFONT CFontManager::GetFont(const IFontDescription& description) {
    const std::scoped_lock lock(m_lock);
    CRecord& record = m_fonts[CFontDescription(description)];
    // A null result is kept and counted too, so there is no new attempt while the record has
    // users.
    if (record.users++ == 0) record.handle = CreateFontFromDescription(description);
    return record.handle.get();
}

void CFontManager::ReleaseFont(const IFontDescription& description) {
    const std::scoped_lock lock(m_lock);
    const auto entry = m_fonts.find(CFontDescription(description));
    if (entry != m_fonts.end() && --entry->second.users == 0) m_fonts.erase(entry);
}

std::size_t CFontManager::FontFaceHash::operator()(const CFontDescription& description) const {
    std::uint32_t hash = 0;
    // Descriptions that differ only in size collide here, and `CSameFont` tells them apart. "AB"
    // gives 5 * 65 + 66 = 391.
    for (const char c : std::string_view(description.GetFaceName())) hash = 5 * hash + static_cast<std::uint32_t>(c);
    return hash;
}

CSharedFont& CSharedFont::operator=(const CSharedFont& source) {
    Assign(source);
    return *this;
}

CSharedFont::~CSharedFont() { GiveBack(); }

std::unique_ptr<IFont> CSharedFont::Clone() const { return std::make_unique<CSharedFont>(*this); }

HFONT CSharedFont::GetConstHandle() const {
    if (!m_fetchedWith || !Equals(*m_fetchedWith)) {
        // Must come before the snapshot changes, because the manager finds the record by the old
        // description.
        GiveBack();
        m_handle = m_manager.GetFont(*this);
        m_fetchedWith = *this;
    }
    return m_handle;
}

void CSharedFont::GiveBack() const {
    if (m_fetchedWith) m_manager.ReleaseFont(*m_fetchedWith);
}

const IFont& GetDefaultFont() {
    static const auto font = [] {
        auto shared = std::make_unique<CSharedFont>();
        ReadFontDescription(*shared, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        // Held for good, so that the clones that come and go do not each make the GDI font anew.
        shared->GetHandle();
        return shared;
    }();
    return *font;
}

}  // namespace Quarn::Graphics
