#pragma once

// Hands the free pages the allocator keeps back to the system: after a burst
// of memory used and freed, such as a page of the catalogue parsed and copied
// into the list.
void giveBackFreedMemory();
