/*
 * Reads a file's last write time and size from its attributes, without opening the file.
 */
#include "Quarn/System/FileStamp.h"

#include "Quarn/System/Win32.h"

namespace Quarn::System {

CFileStamp CFileStamp::Of(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return {};
    // Widened before the shift, which would overflow 32 bits: high 1 and low 2 give 4294967298.
    const auto join = [](DWORD high, DWORD low) { return std::uint64_t{high} << 32 | low; };
    return {join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime),
            join(data.nFileSizeHigh, data.nFileSizeLow)};
}

}  // namespace Quarn::System
