#include "desktop/freememory.h"

#include <malloc.h>

void giveBackFreedMemory()
{
    // glibc keeps freed blocks in its arenas; this returns their free pages.
    malloc_trim(0);
}
