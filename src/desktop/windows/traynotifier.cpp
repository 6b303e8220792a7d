#include "desktop/desktopnotifier.h"

namespace {

// Song notices as balloons from the tray icon: the notification area shows
// one balloon per icon, so the next replaces the one before. Windows plays
// its own notification sound for a balloon only as the user's sound scheme
// says; the program adds none.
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
