#include "desktop/graphicscheck.h"

// Qt Quick draws through OpenGL here, and Mesa's software rasteriser stands
// in wherever no graphics driver does: nothing to check.
QString GraphicsCheck::defaultPathFailure()
{
    return {};
}
