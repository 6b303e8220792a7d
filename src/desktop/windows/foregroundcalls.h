#pragma once

#include <windows.h>

// The system calls behind foreground.h, as a table, so that tests can watch
// what they are given and have them refuse.
struct ForegroundCalls
{
    BOOL(WINAPI *allowSetForegroundWindow)(DWORD) = nullptr;
    BOOL(WINAPI *getNamedPipeServerProcessId)(HANDLE, PULONG) = nullptr;
};

// The system's own calls.
[[nodiscard]] ForegroundCalls systemForegroundCalls();

// The calls made: the system's own unless a test put its fakes here.
ForegroundCalls &foregroundCalls();
