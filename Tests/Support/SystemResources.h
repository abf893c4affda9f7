#pragma once

#include <malloc.h>

#include "Quarn/System/Win32.h"
#include "Tests/Support/Heap.h"

#include <tlhelp32.h>

// What the process holds of the system's, counted from outside the modules that hold it. Wine has no GetGuiResources,
// but takes the index of a GDI or USER object for its handle.

namespace Quarn::Testing {

template <class Handle>
int CountHandles(auto exists) {
    int count = 0;
    for (UINT_PTR index = 1; index < 0xFFFF; ++index) count += exists(reinterpret_cast<Handle>(index)) != 0;
    return count;
}

inline int CountGdiObjects() { return CountHandles<HGDIOBJ>(GetObjectType); }

inline int CountMenus() { return CountHandles<HMENU>(IsMenu); }

/// Those of this thread, with their children, message-only ones included.
inline int CountWindows() {
    const auto countTree = [](const auto& self, HWND parent) -> int {
        int count = 0;
        for (HWND window = nullptr; (window = FindWindowExA(parent, window, nullptr, nullptr));) {
            if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) count += 1 + self(self, window);
        }
        return count;
    };
    return countTree(countTree, GetDesktopWindow()) + countTree(countTree, HWND_MESSAGE);
}

/// Files, events and the like.
inline int CountKernelObjects() {
    constexpr UINT_PTR kStep = 4, kHighest = 4096;
    int count = 0;
    for (UINT_PTR handle = kStep; handle <= kHighest; handle += kStep) {
        DWORD flags = 0;
        count += GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags) != 0;
    }
    return count;
}

inline int CountThreads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    int count = 0;
    for (BOOL found = Thread32First(snapshot, &thread); found; found = Thread32Next(snapshot, &thread)) {
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    }
    CloseHandle(snapshot);
    return count;
}

struct CHeapUse {
    int blocks = 0;
    std::size_t bytes = 0;
};

/// Of the C library's heap, which a DLL shares with its program, and of the guarded pages, which take some of the
/// blocks until a test's share of them is used up; without the freed blocks that are held back. No other thread may
/// be using either.
inline CHeapUse MeasureHeap() {
    CHeapUse use;
    use.blocks = static_cast<int>(CountGuardedBlocks()) - static_cast<int>(CountHeldBlocks());
    for (_HEAPINFO entry{}; _heapwalk(&entry) == _HEAPOK;) {
        if (entry._useflag != _USEDENTRY) continue;
        ++use.blocks;
        use.bytes += entry._size;
    }
    return use;
}

}  // namespace Quarn::Testing
