#pragma once

// The look every window of the app is drawn with, set before its engine is
// made: the Material style, the icon font, and text drawn from the system's
// own glyphs. The app's window and the benchmarks that stand in for it both
// take it from here, so that they draw the same pixels the same way.
void useWindowLook();
