#pragma once

#include <cstdint>

namespace Quarn::System {

/// When and how large a file was last written; all zero for a file that is not there. A cache compares the stamp of
/// a file with the one taken just before the file was read, to tell whether what it made from the file is stale.
struct CFileStamp {
    std::uint64_t writeTime = 0;
    std::uint64_t size = 0;

    static CFileStamp Of(const char* path);
    bool operator==(const CFileStamp&) const = default;
};

}  // namespace Quarn::System
