#pragma once

// The one way to include Windows. Its headers rename ordinary words with macros, which would rename our operations in
// some files and not in others; call the platform's "A" functions by their full names instead.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#undef AppendMenu
#undef CopyFile
#undef CreateDialog
#undef CreateDirectory
#undef CreateEvent
#undef CreateFile
#undef CreateFont
#undef CreateWindow
#undef DeleteFile
#undef DispatchMessage
#undef DrawState
#undef DrawText
#undef FindText
#undef FormatMessage
#undef GetCharWidth
#undef GetClassInfo
#undef GetClassName
#undef GetCurrentTime
#undef GetFileTitle
#undef GetMessage
#undef GetModuleFileName
#undef GetObject
#undef GetTempFileName
#undef GetTempPath
#undef GetTextMetrics
#undef GetWindowText
#undef InsertMenu
#undef InsertMenuItem
#undef LoadBitmap
#undef LoadCursor
#undef LoadIcon
#undef LoadImage
#undef LoadString
#undef MessageBox
#undef MoveFile
#undef PostMessage
#undef RegisterClass
#undef RemoveDirectory
#undef SendMessage
#undef SetWindowText
#undef TextOut
#undef UnregisterClass
#undef Yield
#undef far
#undef near

// The platform's later headers spell their pointers with these.
#undef FAR
#undef NEAR
#define FAR
#define NEAR
