#include "DiagnosticLog.h"
#include "DisplayWakeLock.h"
#include "platform/ProductInfo.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

// Inhibits the desktop's screen saver over D-Bus while asked to. Calls are asynchronous so a
// slow bus never blocks the interface; without a session bus it quietly does nothing.
class ScreenSaverInhibitor
{
public:
    void set(bool keepAwake)
    {
        m_wanted = keepAwake;
        apply();
    }

private:
    void apply()
    {
        if (m_pending)
            return; // apply() runs again when the reply arrives
        if (m_wanted && m_cookie == 0)
            inhibit();
        else if (!m_wanted && m_cookie != 0)
            uninhibit();
    }

    static QDBusMessage call(const QString &method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              QStringLiteral("org.freedesktop.ScreenSaver"),
                                              method);
    }

    void inhibit()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage message = call(QStringLiteral("Inhibit"));
        message << ProductInfo::title() << QStringLiteral("Reproduciendo video");
        m_pending = true;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 5000));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [this](QDBusPendingCallWatcher *w) {
                             QDBusPendingReply<uint> reply = *w;
                             m_pending = false;
                             if (reply.isError())
                                 qCDebug(lcPlatform) << "screen saver inhibit unavailable:"
                                                     << reply.error().message();
                             else
                                 m_cookie = reply.value();
                             w->deleteLater();
                             // Without a cookie nothing can be released, so stop asking.
                             if (m_cookie != 0 || !m_wanted)
                                 apply();
                         });
    }

    void uninhibit()
    {
        QDBusMessage message = call(QStringLiteral("UnInhibit"));
        message << m_cookie;
        m_cookie = 0;
        QDBusConnection::sessionBus().asyncCall(message, 5000);
    }

    bool m_wanted = false;
    bool m_pending = false;
    uint m_cookie = 0;
};

} // namespace

DisplayWakeLock::SystemCall DisplayWakeLock::platformCall()
{
    static ScreenSaverInhibitor inhibitor;
    return [](bool keepAwake) { inhibitor.set(keepAwake); };
}
