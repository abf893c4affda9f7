#include "Quarn/GUI/Cursor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quarn/Graphics/ImageFileCheck.h"
#include "Quarn/System/FileStamp.h"
#include "Quarn/System/ModuleFileName.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {
namespace {

constexpr int kHandSide = 32;
constexpr int kHandHotSpot = 15;
constexpr int kHandMargin = 7;

// '#' is black, '.' is white.
constexpr std::string_view kOpenHand[] = {
    "       ##       ",  //
    "   ## #..###    ",  //
    "  #..##..#..#   ",  //
    "  #..##..#..# # ",  //
    "   #..#..#..##.#",  //
    "   #..#..#..#..#",  //
    " ## #.......#..#",  //
    "#..##..........#",  //
    "#...#.........# ",  //
    " #............# ",  //
    "  #...........# ",  //
    "  #..........#  ",  //
    "   #.........#  ",  //
    "    #.......#   ",  //
    "     #......#   ",  //
    "     ########   ",  //
};

HCURSOR DrawOpenHand() {
    using Mask = std::array<BYTE, kHandSide * kHandSide / 8>;
    Mask transparent;
    transparent.fill(0xFF);
    Mask white{};
    for (std::size_t y = 0; y < std::size(kOpenHand); ++y) {
        for (std::size_t x = 0; x < kOpenHand[y].size(); ++x) {
            const std::size_t pixel = (y + kHandMargin) * kHandSide + x + kHandMargin;
            const BYTE bit = 0x80 >> pixel % 8;
            if (kOpenHand[y][x] != ' ') transparent[pixel / 8] ^= bit;
            if (kOpenHand[y][x] == '.') white[pixel / 8] |= bit;
        }
    }
    return CreateCursor(System::GetThisModule(), kHandHotSpot, kHandHotSpot, kHandSide, kHandSide, transparent.data(),
                        white.data());
}

HCURSOR LoadKind(ECursorKind kind) {
    if (kind == ECursorKind::OpenHand) {
        // Made by the first caller and shared by every thread after: a cursor belongs to the process, not to a thread.
        static const HCURSOR openHand = DrawOpenHand();
        return openHand;
    }
    const std::array systemIds{IDC_ARROW,   IDC_HAND,        IDC_CROSS,  IDC_WAIT,     IDC_UPARROW,
                               IDC_SIZEALL, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW,
                               IDC_NO,      IDC_APPSTARTING, IDC_IBEAM};
    const auto index = static_cast<std::size_t>(kind);
    return index < systemIds.size() ? LoadCursorA(nullptr, systemIds[index]) : nullptr;
}

}  // namespace

/// The frames of an animated cursor file, each made when a step first shows it: the system's loader decodes every
/// frame of a file whole, some 50 ns a pixel, which for the largest files takes a fifth of a second.
///
/// Any thread may ask for a frame: the clones of a cursor, which `CCursorCache` hands to every editor, share it, and
/// one lock serialises the making of frames. A frame is read from the file only while the file is as it was when it
/// was checked, and is made, as the system's loader makes each frame of an animation, from a file of that one frame.
/// A frame made lives as long as the animation; one that cannot be made shows the first step's.
class CCursorAnimation {
public:
    /// Null when the first step's frame cannot be made.
    static std::shared_ptr<CCursorAnimation> Load(const char* path, const System::CFileStamp& stamp,
                                                  Graphics::CAnimatedCursorLayout layout) {
        auto animation = std::shared_ptr<CCursorAnimation>(new CCursorAnimation(path, stamp, std::move(layout)));
        const std::lock_guard lock(animation->m_lock);
        animation->m_first = animation->MakeFrame(animation->m_steps.empty() ? 0 : animation->m_steps[0].frame);
        return animation->m_first ? animation : nullptr;
    }

    CCursorAnimation(const CCursorAnimation&) = delete;
    CCursorAnimation& operator=(const CCursorAnimation&) = delete;
    ~CCursorAnimation() {
        for (const HCURSOR frame : m_made) {
            if (frame) DestroyCursor(frame);
        }
    }

    HCURSOR GetFirst() const { return m_first; }

    CCursorFrame GetFrame(std::uint64_t shownForMs) const {
        if (m_ends.empty() || m_ends.back() == 0) return {m_first, 0};
        // A jiffy is 1000 units, a millisecond 60.
        const std::uint64_t jiffy = shownForMs * 60 / 1000 % m_ends.back();
        const std::uint64_t within = shownForMs * 60 % 1000;
        const auto end = std::upper_bound(m_ends.begin(), m_ends.end(), jiffy);
        const std::uint64_t leftUnits = (*end - jiffy) * 1000 - within;
        const auto nextInMs = static_cast<std::uint32_t>(std::clamp<std::uint64_t>((leftUnits + 59) / 60, 1, kLongest));

        const std::uint32_t frame = m_steps[static_cast<std::size_t>(end - m_ends.begin())].frame;
        const std::lock_guard lock(m_lock);
        if (!m_tried[frame]) MakeFrame(frame);
        return {m_made[frame] ? m_made[frame] : m_first, nextInMs};
    }

private:
    /// The longest that a window's timer waits.
    static constexpr std::uint64_t kLongest = 0x7FFFFFFF;

    CCursorAnimation(const char* path, const System::CFileStamp& stamp, Graphics::CAnimatedCursorLayout layout)
        : m_path(path),
          m_stamp(stamp),
          m_frames(std::move(layout.frames)),
          m_steps(std::move(layout.steps)),
          m_made(m_frames.size()),
          m_tried(m_frames.size()) {
        std::uint64_t end = 0;
        for (const auto& step : m_steps) m_ends.push_back(end += step.jiffies);
    }

    /// [m_lock held] Once for each frame.
    HCURSOR MakeFrame(std::uint32_t index) const {
        m_tried[index] = true;
        const auto& frame = m_frames[index];
        if (System::CFileStamp::Of(m_path.c_str()) != m_stamp) return nullptr;
        std::string icon(static_cast<std::size_t>(frame.size), '\0');
        std::FILE* const file = std::fopen(m_path.c_str(), "rb");
        if (!file) return nullptr;
        const bool read = _fseeki64(file, static_cast<std::int64_t>(frame.at), SEEK_SET) == 0 &&
                          std::fread(icon.data(), 1, icon.size(), file) == icon.size();
        std::fclose(file);
        // The system's loader reads what the frame's headers claim, which were checked in the file as it was.
        if (!read || System::CFileStamp::Of(m_path.c_str()) != m_stamp) return nullptr;

        // An animation of that one frame, shown for one step.
        const auto little = [](std::uint32_t value) {
            return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                               static_cast<char>(value >> 24)};
        };
        const auto chunk = [&](std::string_view type, const std::string& bytes) {
            return std::string(type) + little(static_cast<std::uint32_t>(bytes.size())) + bytes +
                   std::string(bytes.size() % 2, '\0');
        };
        const std::string header = little(36) + little(1) + little(1) + std::string(16, '\0') + little(1) + little(1);
        std::string form = chunk("RIFF", "ACON" + chunk("anih", header) + chunk("LIST", "fram" + chunk("icon", icon)));
        const HICON made =
            CreateIconFromResourceEx(reinterpret_cast<BYTE*>(form.data()), static_cast<DWORD>(form.size()), FALSE,
                                     0x00030000, 0, 0, LR_DEFAULTSIZE);
        m_made[index] = made;
        return made;
    }

    const std::string m_path;
    const System::CFileStamp m_stamp;
    const std::vector<Graphics::CAnimatedCursorLayout::CFrame> m_frames;
    const std::vector<Graphics::CAnimatedCursorLayout::CStep> m_steps;
    std::vector<std::uint64_t> m_ends;  ///< Of each step, in jiffies from the start of the first.
    mutable std::mutex m_lock;
    mutable std::vector<HCURSOR> m_made;
    mutable std::vector<bool> m_tried;
    HCURSOR m_first = nullptr;
};

CCursor::CCursor(HCURSOR handle) { SetHandle(handle); }

std::unique_ptr<CCursor> CCursor::Create(ECursorKind kind) {
    const HCURSOR handle = LoadKind(kind);
    return handle ? std::make_unique<CCursor>(handle) : nullptr;
}

std::unique_ptr<CCursor> CCursor::CreateFromFile(const char* fileName) {
    // The system's loader decodes every image whole, reading what its header claims wherever the file ends.
    if (!fileName) return nullptr;
    const System::CFileStamp stamp = System::CFileStamp::Of(fileName);
    Graphics::CAnimatedCursorLayout layout;
    if (!Graphics::IsSoundCursorFile(fileName, &layout)) return nullptr;
    if (!layout.frames.empty()) {
        auto animation = CCursorAnimation::Load(fileName, stamp, std::move(layout));
        if (!animation) return nullptr;
        auto cursor = std::make_unique<CCursor>();
        cursor->m_animation = animation.get();
        cursor->m_handle.reset(animation->GetFirst(), [animation](HCURSOR) {});
        return cursor;
    }
    const HANDLE handle = LoadImageA(nullptr, fileName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE);
    if (!handle) return nullptr;
    auto cursor = std::make_unique<CCursor>();
    cursor->m_handle.reset(static_cast<HCURSOR>(handle), [](HCURSOR loaded) { DestroyCursor(loaded); });
    return cursor;
}

CCursorFrame CCursor::GetFrame(std::uint64_t shownForMs) const {
    return m_animation ? m_animation->GetFrame(shownForMs) : ICursor::GetFrame(0);
}

void CCursor::SetHandle(HCURSOR handle) {
    m_handle.reset(handle, [](HCURSOR) {});
    m_animation = nullptr;
}

CScopedCursor::CScopedCursor(ECursorKind kind) : m_previous(SetCursor(LoadKind(kind))) {}

CScopedCursor::~CScopedCursor() { SetCursor(m_previous); }

}  // namespace Quarn::GUI
