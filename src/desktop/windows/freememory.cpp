#include "desktop/freememory.h"

#include <windows.h>

void giveBackFreedMemory()
{
    // Free blocks of the process heap are coalesced and decommitted where
    // whole pages are free.
    HeapCompact(GetProcessHeap(), 0);
}
