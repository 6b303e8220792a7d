#pragma once

// Hands memory the app has freed back to the system, where the system's
// allocator keeps it otherwise (after the window's scene is let go while the
// app waits in the tray).
void giveBackFreedMemory();
