#include "desktop/trayhost.h"

#include <QSystemTrayIcon>

namespace {

// The notification area of the Windows shell. When Explorer starts again
// Qt's tray icon adds itself anew (the TaskbarCreated message), so the host
// only has to be asked.
class ShellTrayHost : public TrayHost
{
public:
    [[nodiscard]] bool isPresent() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
};

} // namespace

std::unique_ptr<TrayHost> systemTrayHost()
{
    return std::make_unique<ShellTrayHost>();
}
