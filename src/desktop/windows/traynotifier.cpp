#include "desktop/desktopnotifier.h"

namespace {

// Song notices as balloons from the tray icon: the notification area shows
// one balloon per icon, so the next replaces the one before. The balloon
// carries no sound of the program's. Qt's balloon gives a program no way to
// ask for silence (NIIF_NOSOUND): whether Windows sounds its own
// notification is the listener's setting.
class TrayNotifier : public DesktopNotifier
{
public:
    explicit TrayNotifier(TrayBalloon balloon)
        : m_balloon(std::move(balloon))
    {
    }

    void show(const DesktopNotice &notice) override
    {
        if (m_balloon)
            m_balloon(notice.summary, notice.body, notice.picture);
    }

private:
    TrayBalloon m_balloon;
};

} // namespace

std::unique_ptr<DesktopNotifier> systemDesktopNotifier(TrayBalloon balloon)
{
    return std::make_unique<TrayNotifier>(std::move(balloon));
}
