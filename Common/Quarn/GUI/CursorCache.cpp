/*
 * Serves clones of cursors from a map keyed by path, and reloads when the file's stamp no longer
 * matches; one lock covers lookup, loading and clearing.
 */
#include "Quarn/GUI/CursorCache.h"

#include <iterator>

namespace Quarn::GUI {

std::unique_ptr<CCursor> CCursorCache::GetCursor(const char* path) {
    if (!path) return nullptr;
    const std::lock_guard lock(m_lock);
    // Taken before the load, so a write during it makes the entry stale for the next request.
    const System::CFileStamp file = System::CFileStamp::Of(path);
    const auto found = m_cursors.find(path);
    if (found != m_cursors.end() && found->second.file == file) return std::make_unique<CCursor>(*found->second.cursor);

    ++m_filesRead;
    auto cursor = CCursor::CreateFromFile(path);
    if (!cursor) return nullptr;
    m_cursors.insert_or_assign(path, CEntry{std::make_unique<CCursor>(*cursor), file});
    return cursor;
}

void CCursorCache::Clear(bool all) {
    const std::lock_guard lock(m_lock);
    if (all) return m_cursors.clear();
    // A count of 1 is the entry's own cursor.
    std::erase_if(m_cursors, [](const auto& entry) { return entry.second.cursor->GetShareCount() == 1; });
}

}  // namespace Quarn::GUI
