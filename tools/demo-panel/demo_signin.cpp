// Signs in to a panel as the player would and saves the account in the player's own store, so
// the next start opens the main shell. A developer tool for the demo panel (user "demo",
// password "demo") until the player has its own sign-in screen.
#include "catalogue/PanelClient.h"
#include "platform/DataProtector.h"
#include "platform/HttpClient.h"
#include "state/AccountStore.h"
#include "state/PreferencesStore.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<int> signIn(QString server, QString user, QString password)
{
    HttpClient http;
    PreferencesStore store(PreferencesStore::defaultFilePath());
    std::unique_ptr<DataProtector> protector = DataProtector::createForCurrentUser();
    AccountStore accounts(store, *protector);
    PanelClient panel(
        http,
        [&accounts](PanelAccount account) { return accounts.saveAccount(std::move(account)); },
        QString());
    QCoro::Task<std::optional<PanelAccount>> login =
        panel.loginDirect(std::move(password), std::move(server), std::move(user));
    const std::optional<PanelAccount> account = co_await std::move(login);
    co_return account ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The player's names: the same data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmoraPlayer"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: velmora-demo-signin <panel address> [user] [password]\n";
        return 2;
    }
    const QString user = args.value(2, QStringLiteral("demo"));
    const QString password = args.value(3, QStringLiteral("demo"));
    int result = 1;
    QTimer::singleShot(0, &app, [&] {
        [](QString server, QString name, QString secret, int &out) -> QCoro::Task<> {
            QCoro::Task<int> running =
                signIn(std::move(server), std::move(name), std::move(secret));
            out = co_await std::move(running);
            QCoreApplication::quit();
        }(args.at(1), user, password, result);
    });
    QCoreApplication::exec();
    if (result != 0)
        QTextStream(stderr) << "The panel did not accept the account.\n";
    return result;
}
