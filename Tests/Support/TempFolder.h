#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace Quarn::Testing {

/// A file's bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Writes exactly these bytes, creating the folders on the way.
inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Dates the file an hour later, as the file system would after it was written again.
inline void MarkAsRewritten(const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
}

/// A fresh folder, removed with its content when this object dies.
class CTempFolder {
public:
    CTempFolder()
        : m_path(std::filesystem::temp_directory_path() / ("ambrel-" + std::to_string(std::random_device()()))) {
        std::filesystem::create_directories(m_path);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    ~CTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    /// The folder's path, without a closing separator.
    std::string Path() const { return m_path.string(); }
    std::string Path(std::string_view name) const { return (m_path / name).make_preferred().string(); }

    /// Writes a file into the folder and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        WriteWholeFile(Path(name), bytes);
        return Path(name);
    }
    std::string Read(std::string_view name) const { return ReadWholeFile(Path(name)); }

private:
    std::filesystem::path m_path;
};

}  // namespace Quarn::Testing
