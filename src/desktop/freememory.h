#pragma once

// Hands the free pages the allocator keeps back to the system: after a burst
// of memory used and freed, such as a page of the catalogue parsed and copied
// into the list.
void giveBackFreedMemory();

// As giveBackFreedMemory, and the pages the app is not using now leave its
// working set too: for the window's scene let go while the app waits in the
// tray.
void giveBackIdleMemory();
