#pragma once

class QWindow;

// Gives the window the system's dark frame where the system draws the frame
// (Windows); elsewhere the desktop's theme decides and this does nothing.
void applyDarkFrame(QWindow *window);
