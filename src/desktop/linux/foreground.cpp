// X11 and Wayland have activation rules of their own (the window manager's
// focus stealing prevention, xdg-activation tokens), which the window's own
// raise goes through: nothing is handed from one process to the other here.
#include "desktop/foreground.h"

void allowForeground(qint64)
{
}

void allowServerForeground(QLocalSocket *)
{
}
