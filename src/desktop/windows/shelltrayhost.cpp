#include "desktop/trayhost.h"

namespace {

// The notification area of the Windows shell, which every Windows desktop
// has. When Explorer starts again, Qt's tray icon adds itself anew (on the
// shell's TaskbarCreated message), so there is nothing to watch.
class ShellTrayHost : public TrayHost
{
public:
    [[nodiscard]] bool isPresent() const override { return true; }
};

} // namespace

std::unique_ptr<TrayHost> systemTrayHost()
{
    return std::make_unique<ShellTrayHost>();
}
