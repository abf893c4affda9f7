#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Quarn/GUI/Cursor.h"
#include "Quarn/System/FileStamp.h"

namespace Quarn::GUI {

/// Loads each cursor file once, and hands out clones of the cursor, which the caller owns: the system's loader decodes
/// a file's images whole, and a skin may name one file for each of its widgets.
///
/// Any thread may call it, and calls from several threads at once are serialised by one lock: a cursor belongs to the
/// process, not to a thread, so every thread and every editor shares it. An entry's key is the path, compared exactly,
/// case included. An entry goes stale when its file was written, created or removed since it was loaded: a stale
/// cursor that some widget holds is left to it, and the next request loads the file anew. A file that does not load
/// is not remembered, so the next request tries it again.
class CCursorCache {
public:
    /// As `CCursor::CreateFromFile` gives it.
    std::unique_ptr<CCursor> GetCursor(const char* path);

    /// Forgets every cursor, or only those that no widget holds any more.
    void Clear(bool all);

    /// How many times it has read a file or tried to, so that a test can tell a shared cursor from one read again.
    int GetFilesReadCount() const { return m_filesRead; }

private:
    struct CEntry {
        std::unique_ptr<CCursor> cursor;
        System::CFileStamp file;  ///< As it was just before it was read.
    };

    std::mutex m_lock;
    std::unordered_map<std::string, CEntry> m_cursors;
    std::atomic<int> m_filesRead = 0;
};

}  // namespace Quarn::GUI
