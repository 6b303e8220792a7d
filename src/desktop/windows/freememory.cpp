#include "desktop/freememory.h"

#include <windows.h>

void giveBackFreedMemory()
{
    // Free blocks of the process heap are coalesced and decommitted where
    // whole pages are free.
    HeapCompact(GetProcessHeap(), 0);
}

void giveBackIdleMemory()
{
    giveBackFreedMemory();
    // The pages no longer used leave the working set.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}
