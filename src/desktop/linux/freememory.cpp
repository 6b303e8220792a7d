#include "desktop/freememory.h"

#include <malloc.h>

void giveBackFreedMemory()
{
    // glibc keeps freed blocks in its arenas; this returns their free pages.
    malloc_trim(0);
}

void giveBackIdleMemory()
{
    // Linux takes pages from a working set only when it needs them.
    giveBackFreedMemory();
}
