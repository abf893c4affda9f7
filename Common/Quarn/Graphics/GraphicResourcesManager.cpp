/*
 * Serves pictures and masks from a cache kept apart for each calling thread, and reads files only
 * when no current entry is found. A request builds a key from its paths, looks it up with a check
 * of the file stamps, makes the entry on a miss and returns a clone. Masks take the same path,
 * starting from a cached picture and inheriting its source files. The public calls take the lock,
 * and the helpers that are passed a thread's pictures rely on it being held.
 */
#include "Quarn/Graphics/GraphicResourcesManager.h"

#include <algorithm>

#include "Quarn/Core/Text.h"
#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/ImageFile.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {

using Core::IsNullOrEmpty;
using System::CFileStamp;

CGraphicResourcesManager::CThreadPictures& CGraphicResourcesManager::GetOwnPictures() {
    const DWORD id = GetCurrentThreadId();
    const auto [found, isNew] = m_threads.try_emplace(id);
    // Opened only for a new slot. SYNCHRONIZE is the one right that the wait in Clear needs.
    if (isNew) found->second.thread.reset(OpenThread(SYNCHRONIZE, FALSE, id));
    return found->second;
}

// The clone counts as one more holder, which is how FindCurrent and Clear tell a picture in use
// from one that only the cache holds.
std::unique_ptr<ISharedImage> CGraphicResourcesManager::CImageEntry::Share(bool* alpha) const {
    if (alpha) *alpha = hasAlpha;
    return image ? image->Clone() : nullptr;
}

template <class Entry>
const Entry* CGraphicResourcesManager::FindCurrent(std::unordered_map<std::string, Entry>& map,
                                                   const std::string& key) {
    // The pointer returned from here outlives a rehash of the map, but not the erasure of its own
    // entry.
    const auto found = map.find(key);
    if (found == map.end()) return nullptr;
    const auto isCurrent = [](const auto& file) { return CFileStamp::Of(file.first.c_str()) == file.second; };
    // Widgets that show a picture go on sharing it as it is, and so do the editors that are opened beside them. A
    // remembered failure holds nothing, and so is checked every time.
    const auto* shared = found->second.GetShared();
    // The count is tested first, so a picture held outside the cache costs no file access. For the
    // others one changed source is enough: a masked picture goes when either its image or its mask
    // has a new stamp.
    if ((!shared || shared->GetShareCount() == 1) && !std::ranges::all_of(found->second.sources, isCurrent)) {
        map.erase(found);
        return nullptr;
    }
    return &found->second;
}

std::unique_ptr<ISharedImage> CGraphicResourcesManager::LoadImage(const char* path, bool& hasAlpha) {
    auto bitmap = LoadImageFile(path, hasAlpha);
    return bitmap ? std::make_unique<CSharedImage>(std::move(bitmap)) : nullptr;
}

const CGraphicResourcesManager::CImageEntry* CGraphicResourcesManager::FindOrReadImage(CThreadPictures& pictures,
                                                                                       const char* path,
                                                                                       CImageEntry* failure) {
    const std::string key(path);
    if (const CImageEntry* cached = FindCurrent(pictures.images, key)) return cached;

    // Stamped before it is read: a file that is written meanwhile is read again next time.
    CImageEntry entry;
    entry.sources = {{key, CFileStamp::Of(path)}};
    entry.image = LoadImage(path, entry.hasAlpha);
    // Failed reads count too.
    ++m_filesRead;
    if (entry.image) return &pictures.images.insert_or_assign(key, std::move(entry)).first->second;
    // A failure goes to the caller instead of into the map, so a plain request for this path tries
    // the file again.
    if (failure) *failure = std::move(entry);
    return nullptr;
}

std::unique_ptr<ISharedImage> CGraphicResourcesManager::GetImage(const char* path, bool* hasAlpha) {
    if (hasAlpha) *hasAlpha = false;
    if (IsNullOrEmpty(path)) return nullptr;
    // Held until the clone is made, as another thread's Clear could otherwise drop the entry
    // first.
    const std::lock_guard lock(m_lock);
    const CImageEntry* entry = FindOrReadImage(GetOwnPictures(), path);
    return entry ? entry->Share(hasAlpha) : nullptr;
}

std::unique_ptr<ISharedImage> CGraphicResourcesManager::GetImageWithMask(CMaskPath mask, const char* imagePath,
                                                                         bool* hasAlpha, bool* maskFailed) {
    if (maskFailed) *maskFailed = false;
    // This has to come before the lock: GetImage takes the same mutex, which is not recursive.
    if (IsNullOrEmpty(mask.path) || IsNullOrEmpty(imagePath)) return GetImage(imagePath, hasAlpha);
    // For a.png and m.png the key is a.png<+>m.png, so the combined picture lies beside the plain
    // a.png in one map.
    const std::string key = std::string(imagePath) + "<+>" + mask.path;
    const std::lock_guard lock(m_lock);
    CThreadPictures& pictures = GetOwnPictures();
    if (const CImageEntry* cached = FindCurrent(pictures.images, key)) return cached->Share(hasAlpha);

    bool maskMissing = false;
    CImageEntry entry = CombineImageAndMask(pictures, mask, imagePath, maskMissing);
    if (maskFailed) *maskFailed = maskMissing;
    // Shared before the entry is moved into the map, which would leave it without its image.
    auto image = entry.Share(hasAlpha);
    // Without its mask the result is not kept under the pair's key, so the next request tries the
    // mask again. A failed image leaves maskMissing false and is kept.
    if (!maskMissing) pictures.images.insert_or_assign(key, std::move(entry));
    return image;
}

CGraphicResourcesManager::CImageEntry CGraphicResourcesManager::CombineImageAndMask(CThreadPictures& pictures,
                                                                                    CMaskPath mask,
                                                                                    const char* imagePath,
                                                                                    bool& maskMissing) {
    CImageEntry failure;
    const CImageEntry* found = FindOrReadImage(pictures, imagePath, &failure);
    // The mask is not tried here, so maskMissing stays false.
    if (!found) return failure;
    // A copy, as reading the mask may drop entries.
    CImageEntry plain{found->Share(nullptr), found->hasAlpha, found->sources};

    const CImageEntry* maskEntry = FindOrReadImage(pictures, mask.path);
    maskMissing = !maskEntry;
    if (maskMissing) return plain;
    // With the files of both, a change to either one makes the combined picture stale.
    plain.sources.insert(plain.sources.end(), maskEntry->sources.begin(), maskEntry->sources.end());
    return {Graphics::CombineImageAndMask(*plain.image, *maskEntry->image), true, std::move(plain.sources)};
}

/// Follows the path in the keys of a film strip and of what is made from it.
std::string GetStripKey(int frames) { return "<strip " + std::to_string(frames) + ">"; }

const CGraphicResourcesManager::CImageEntry* CGraphicResourcesManager::FindOrReadStrip(CThreadPictures& pictures,
                                                                                       const char* path, int frames) {
    // A file that is not read as a strip is remembered by an entry without an image, which is checked every time.
    frames = std::max(frames, 1);
    // Each frame count has an entry of its own: 4 frames of a.png give a.png<strip 4>, while 0 and
    // 1 both give a.png<strip 1>.
    const std::string key = std::string(path) + GetStripKey(frames);
    const CImageEntry* found = FindCurrent(pictures.images, key);
    if (!found) {
        CImageEntry entry;
        entry.sources = {{path, CFileStamp::Of(path)}};
        SReadStrip read = ReadFilmStripFile(path, frames, pictures.bands);
        // Any other file is counted by FindOrReadImage, if the fallback below has to read it.
        if (read.isStripFile) ++m_filesRead;
        entry.image = std::move(read.image);
        entry.hasAlpha = read.hasAlpha;
        found = &pictures.images.insert_or_assign(key, std::move(entry)).first->second;
    }
    return found->image ? found : FindOrReadImage(pictures, path);
}

std::unique_ptr<ISharedImage> CGraphicResourcesManager::GetFilmStrip(const char* path, int frames, bool* hasAlpha) {
    if (hasAlpha) *hasAlpha = false;
    if (IsNullOrEmpty(path)) return nullptr;
    const std::lock_guard lock(m_lock);
    const CImageEntry* entry = FindOrReadStrip(GetOwnPictures(), path, frames);
    return entry ? entry->Share(hasAlpha) : nullptr;
}

std::size_t CGraphicResourcesManager::GetHeldStripBytes() {
    const std::lock_guard lock(m_lock);
    return GetOwnPictures().bands->GetHeldBytes();
}

template <class MakeMask>
std::unique_ptr<ISharedBitmap> CGraphicResourcesManager::GetMask(const char* path, const char* keySuffix,
                                                                 MakeMask makeMask, int stripFrames) {
    if (IsNullOrEmpty(path)) return nullptr;
    // For a.png the keys are a.png:alpha for the whole picture, a.png<strip 4>:alpha for a strip
    // of 4 frames, and a.png for the monochrome mask.
    const std::string key = std::string(path) + (stripFrames > 0 ? GetStripKey(stripFrames) : "") + keySuffix;
    const std::lock_guard lock(m_lock);
    CThreadPictures& pictures = GetOwnPictures();
    if (const CMaskEntry* cached = FindCurrent(pictures.masks, key)) return cached->mask->Clone();

    // A mask that cannot be made is not remembered: the next request tries again, as the first one did.
    const CImageEntry* source =
        stripFrames > 0 ? FindOrReadStrip(pictures, path, stripFrames) : FindOrReadImage(pictures, path);
    // Both lookups return only entries that have an image, so it can be dereferenced here.
    auto mask = source ? makeMask(*source->image, source->hasAlpha) : nullptr;
    // The cache keeps a clone and the caller gets the first reference. The copied sources make the
    // mask go stale with its picture's files.
    if (mask) pictures.masks.insert_or_assign(key, CMaskEntry{mask->Clone(), source->sources});
    return mask;
}

std::unique_ptr<ISharedBitmap> CGraphicResourcesManager::GetAlphaImage(const char* imagePath) {
    return GetMask(imagePath, ":alpha",
                   [](const IImage& image, bool hasAlpha) { return hasAlpha ? MakeAlphaMask(image) : nullptr; });
}

std::unique_ptr<ISharedBitmap> CGraphicResourcesManager::GetFilmStripAlphaMask(const char* path, int frames) {
    const auto make = [](const IImage& image, bool hasAlpha) -> std::unique_ptr<ISharedBitmap> {
        if (!hasAlpha) return nullptr;
        // The lookup falls back to the whole picture for a file that is not read as a strip, hence
        // the second way to make the mask.
        const auto* strip = dynamic_cast<const CFilmStripImage*>(&image);
        return strip ? MakeFilmStripAlphaMask(*strip) : MakeAlphaMask(image);
    };
    // At least 1, because GetMask takes 0 to mean the whole picture.
    return GetMask(path, ":alpha", make, std::max(frames, 1));
}

std::unique_ptr<ISharedBitmap> CGraphicResourcesManager::GetMonochromeMask(const char* maskPath) {
    return GetMask(maskPath, "", [](const IImage& image, bool) { return CopyImageToDIB(image, 1, image.GetSize()); });
}

void CGraphicResourcesManager::Clear(bool all) {
    // Only the cache can hand out a picture that nobody else holds, so another thread may drop it meanwhile.
    const auto isDropped = [all](const auto& entry) {
        const auto* shared = entry.second.GetShared();
        // A remembered failure has nothing to share, so it stays unless everything is cleared or
        // its thread has ended.
        return all || (shared && shared->GetShareCount() == 1);
    };
    const auto hasEnded = [](const CThreadPictures& pictures) {
        // A timeout of 0 only asks whether the thread has ended. Without a handle it counts as
        // running.
        return pictures.thread && System::WaitForHandle(pictures.thread, 0) == WAIT_OBJECT_0;
    };
    const std::lock_guard lock(m_lock);
    for (auto thread = m_threads.begin(); thread != m_threads.end();) {
        CThreadPictures& pictures = thread->second;
        std::erase_if(pictures.images, isDropped);
        std::erase_if(pictures.masks, isDropped);
        // A running thread with nothing left loses its slot too, and its next request makes a new
        // one.
        const bool isGone = hasEnded(pictures) || (pictures.images.empty() && pictures.masks.empty());
        thread = isGone ? m_threads.erase(thread) : std::next(thread);
    }
}

}  // namespace Quarn::Graphics
