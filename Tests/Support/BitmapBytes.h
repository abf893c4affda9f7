#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "Quarn/System/Win32.h"

// The bytes of the bitmaps that the program makes, counted at the system's door: its calls to the system's bitmap
// functions are turned through these counters, so that what lives only within one paint is seen as well.

namespace Quarn::Testing {

class CBitmapBytes {
public:
    /// The program's calls go through the counters from the first use on.
    static CBitmapBytes& GetInstance() {
        static CBitmapBytes instance;
        return instance;
    }

    std::int64_t GetLive() const {
        const std::scoped_lock guard(m_lock);
        return m_live;
    }

    /// The most that was alive at once since `ResetPeak`.
    std::int64_t GetPeak() const {
        const std::scoped_lock guard(m_lock);
        return m_peak;
    }

    void ResetPeak() {
        const std::scoped_lock guard(m_lock);
        m_peak = m_live;
    }

private:
    using CreateDIBSectionFunction = HBITMAP(WINAPI*)(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD);
    using CreateCompatibleBitmapFunction = HBITMAP(WINAPI*)(HDC, int, int);
    using DeleteObjectFunction = BOOL(WINAPI*)(HGDIOBJ);

    CBitmapBytes() {
        const HMODULE gdi = GetModuleHandleA("gdi32.dll");
        s_createDIBSection = Patch(gdi, "CreateDIBSection", &CreateDIBSectionHook);
        s_createCompatibleBitmap = Patch(gdi, "CreateCompatibleBitmap", &CreateCompatibleBitmapHook);
        s_deleteObject = Patch(gdi, "DeleteObject", &DeleteObjectHook);
    }

    /// Points the program's import of `name` at `hook`, and gives the system's function.
    template <class Function>
    static Function Patch(HMODULE library, const char* name, Function hook) {
        const auto original = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
        auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
             ++entry) {
            for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk); slot->u1.Function;
                 ++slot) {
                if (slot->u1.Function != reinterpret_cast<ULONG_PTR>(original)) continue;
                DWORD protection = 0;
                VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
                slot->u1.Function = reinterpret_cast<ULONG_PTR>(hook);
                VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
            }
        }
        return original;
    }

    void Add(HBITMAP bitmap) {
        BITMAP header{};
        if (!bitmap || !GetObjectA(bitmap, sizeof header, &header)) return;
        const std::int64_t bytes = std::int64_t{header.bmWidthBytes} * header.bmHeight;
        const std::scoped_lock guard(m_lock);
        m_bitmaps[bitmap] = bytes;
        m_live += bytes;
        m_peak = std::max(m_peak, m_live);
    }

    void Remove(HGDIOBJ object) {
        const std::scoped_lock guard(m_lock);
        const auto found = m_bitmaps.find(object);
        if (found == m_bitmaps.end()) return;
        m_live -= found->second;
        m_bitmaps.erase(found);
    }

    static HBITMAP WINAPI CreateDIBSectionHook(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                               DWORD offset) {
        const HBITMAP bitmap = s_createDIBSection(dc, info, usage, bits, section, offset);
        GetInstance().Add(bitmap);
        return bitmap;
    }

    static HBITMAP WINAPI CreateCompatibleBitmapHook(HDC dc, int width, int height) {
        const HBITMAP bitmap = s_createCompatibleBitmap(dc, width, height);
        GetInstance().Add(bitmap);
        return bitmap;
    }

    static BOOL WINAPI DeleteObjectHook(HGDIOBJ object) {
        // Before the system's call, as the system gives a deleted object's handle to the next one.
        GetInstance().Remove(object);
        return s_deleteObject(object);
    }

    static inline CreateDIBSectionFunction s_createDIBSection = nullptr;
    static inline CreateCompatibleBitmapFunction s_createCompatibleBitmap = nullptr;
    static inline DeleteObjectFunction s_deleteObject = nullptr;

    mutable std::mutex m_lock;
    std::unordered_map<HGDIOBJ, std::int64_t> m_bitmaps;
    std::int64_t m_live = 0;
    std::int64_t m_peak = 0;
};

}  // namespace Quarn::Testing
