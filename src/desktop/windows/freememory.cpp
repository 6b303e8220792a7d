#include "desktop/freememory.h"

#include <windows.h>

void giveBackFreedMemory()
{
    // Free blocks of the process heap are coalesced and decommitted where
    // whole pages are free; the pages no longer used leave the working set.
    HeapCompact(GetProcessHeap(), 0);
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}
