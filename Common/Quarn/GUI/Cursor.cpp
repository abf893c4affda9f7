#include "Quarn/GUI/Cursor.h"

#include <array>
#include <string_view>

#include "Quarn/Graphics/ImageFileCheck.h"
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

CCursor::CCursor(HCURSOR handle) { SetHandle(handle); }

std::unique_ptr<CCursor> CCursor::Create(ECursorKind kind) {
    const HCURSOR handle = LoadKind(kind);
    return handle ? std::make_unique<CCursor>(handle) : nullptr;
}

std::unique_ptr<CCursor> CCursor::CreateFromFile(const char* fileName) {
    // The system's loader decodes every image whole, reading what its header claims wherever the file ends.
    if (!fileName || !Graphics::IsSoundCursorFile(fileName)) return nullptr;
    const HANDLE handle = LoadImageA(nullptr, fileName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE);
    if (!handle) return nullptr;
    auto cursor = std::make_unique<CCursor>();
    cursor->m_handle.reset(static_cast<HCURSOR>(handle), [](HCURSOR loaded) { DestroyCursor(loaded); });
    return cursor;
}

void CCursor::SetHandle(HCURSOR handle) {
    m_handle.reset(handle, [](HCURSOR) {});
}

CScopedCursor::CScopedCursor(ECursorKind kind) : m_previous(SetCursor(LoadKind(kind))) {}

CScopedCursor::~CScopedCursor() { SetCursor(m_previous); }

}  // namespace Quarn::GUI
