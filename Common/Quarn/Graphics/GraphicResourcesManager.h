#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/FilmStrip.h"
#include "Quarn/System/FileStamp.h"
#include "Quarn/System/Handle.h"

namespace Quarn::Graphics {

/// The path of a mask file: a type of its own, so that it cannot change places with the image's path.
struct CMaskPath {
    explicit CMaskPath(const char* maskPath) : path(maskPath) {}
    const char* path;
};

/// Loads each picture once for each thread that asks for it, and hands out references to it. The result is null for a
/// null or empty path and for a file that does not load. `hasAlpha` may be null.
///
/// Any thread may call it, and calls from several threads at once are serialised by one lock. Each thread is given
/// pictures of its own, which only that thread may draw: a bitmap can be selected into one device context at a time,
/// so two threads drawing one bitmap at once would lose draws. An entry's key is the calling thread and the entry's
/// paths, compared exactly, case included; editors on one thread share their pictures.
///
/// An entry goes stale when one of its files was written, created or removed since it was made; a remembered failure
/// (a masked picture whose image did not load) is checked against its image file. A stale picture that some widget
/// holds is shared as it is; otherwise the next request makes it anew, so that a skin that is loaded again shows what
/// its files hold now. `Clear(false)` on any thread drops what nobody else holds, and everything of a thread that has
/// ended. A film strip is an entry of its own beside the whole picture of its file, and each thread's strips keep their
/// decoded bands in one `CStripBands` of that thread.
class CGraphicResourcesManager {
public:
    /// Reads the file, bypassing the cache.
    static std::unique_ptr<ISharedImage> LoadImage(const char* path, bool& hasAlpha);

    /// A file that fails is tried again by the next call.
    std::unique_ptr<ISharedImage> GetImage(const char* path, bool* hasAlpha = nullptr);

    /// The image with the mask's luminance as its alpha; the plain image when the mask is not named or does not load.
    /// An image that fails is remembered for this pair of paths until its file changes. `maskFailed`, when given, tells
    /// whether the mask was read, or tried, and did not load.
    std::unique_ptr<ISharedImage> GetImageWithMask(CMaskPath mask, const char* imagePath, bool* hasAlpha = nullptr,
                                                   bool* maskFailed = nullptr);

    /// A 1-bit hit mask from the image's alpha channel; null for an image without one.
    std::unique_ptr<ISharedBitmap> GetAlphaImage(const char* imagePath);

    /// A picture shown a band of rows at a time, as a vertical film strip is: a `CFilmStripImage` that decodes the rows
    /// that are drawn into the bands of the calling thread, which it may be drawn on alone. A file that cannot be read
    /// so is the image of `GetImage`. Either shows the pixels of `GetImage`, and goes stale as it does.
    /// Each frame of the `frames` that the strip holds is a band, or a few (`CStripBands`).
    std::unique_ptr<ISharedImage> GetFilmStrip(const char* path, int frames, bool* hasAlpha = nullptr);
    /// `GetAlphaImage` for the film strip.
    std::unique_ptr<ISharedBitmap> GetFilmStripAlphaMask(const char* path, int frames);
    /// The bytes that the calling thread's bands of film strips hold.
    std::size_t GetHeldStripBytes();

    /// A 1-bit hit mask from the image's colours.
    std::unique_ptr<ISharedBitmap> GetMonochromeMask(const char* maskPath);

    /// Forgets every picture of every thread, or only those that nobody else holds and those of ended threads.
    void Clear(bool all);

    /// How many times it has read a file or tried to, so that a test can tell a shared picture from one read again.
    int GetFilesReadCount() const { return m_filesRead; }

private:
    /// The files that a picture was made from, each as it was just before it was read.
    using CSourceFiles = std::vector<std::pair<std::string, System::CFileStamp>>;

    struct CImageEntry {
        std::unique_ptr<ISharedImage> image;  ///< Null for a remembered failure.
        bool hasAlpha = false;
        CSourceFiles sources;

        std::unique_ptr<ISharedImage> Share(bool* alpha) const;
        const ISharedImage* GetShared() const { return image.get(); }
    };

    struct CMaskEntry {
        std::unique_ptr<ISharedBitmap> mask;
        CSourceFiles sources;

        const ISharedBitmap* GetShared() const { return mask.get(); }
    };

    /// The pictures of one thread.
    struct CThreadPictures {
        /// Kept open, so that the system gives the thread's number to no other thread while its pictures are here.
        System::CHandle thread;
        std::unordered_map<std::string, CImageEntry> images;
        std::unordered_map<std::string, CMaskEntry> masks;
        std::shared_ptr<CStripBands> bands = std::make_shared<CStripBands>();
    };

    /// The calling thread's pictures. [under m_lock]
    CThreadPictures& GetOwnPictures();

    /// The entry under the key, unless it is missing, or outdated and so dropped: then null.
    template <class Entry>
    static const Entry* FindCurrent(std::unordered_map<std::string, Entry>& map, const std::string& key);

    /// The cached entry for the file, read now if need be; null when the file does not load, and then `failure`, when
    /// given, receives an entry that remembers the failure. [under m_lock]
    const CImageEntry* FindOrReadImage(CThreadPictures& pictures, const char* path, CImageEntry* failure = nullptr);

    CImageEntry CombineImageAndMask(CThreadPictures& pictures, CMaskPath mask, const char* imagePath,
                                    bool& maskMissing);

    /// The film strip's entry, read now if need be, or the whole picture's for a file that cannot be read as a strip;
    /// null when neither loads. [under m_lock]
    const CImageEntry* FindOrReadStrip(CThreadPictures& pictures, const char* path, int frames);

    template <class MakeMask>
    std::unique_ptr<ISharedBitmap> GetMask(const char* path, const char* keySuffix, MakeMask makeMask,
                                           int stripFrames = 0);

    std::mutex m_lock;
    std::unordered_map<unsigned long, CThreadPictures> m_threads;  ///< By the threads' numbers.
    std::atomic<int> m_filesRead = 0;
};

}  // namespace Quarn::Graphics
