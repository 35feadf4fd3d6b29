// Writes to a preferences store as fast as it can and prints each key once its write has
// completed; the crash test kills it at a random moment.
#include "state/PreferencesStore.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

QCoro::Task<> writeBurst(PreferencesStore &store, QString prefix)
{
    if (!co_await store.open()) {
        std::fprintf(stdout, "open failed\n");
        std::fflush(stdout);
        QCoreApplication::exit(1);
        co_return;
    }
    // A large list makes each write take long enough to be cut in the middle.
    QStringList bulk;
    for (int i = 0; i < 400; ++i)
        bulk.append(QStringLiteral("entry %1 ").arg(i).repeated(8));
    for (int i = 0;; ++i) {
        bulk[i % bulk.size()] = prefix + QString::number(i);
        // Three writes started together: each completes when a state holding it is on disk.
        const QString key = prefix + QLatin1Char('_') + QString::number(i);
        auto first = store.writeText(key, QStringLiteral("v") + QString::number(i));
        auto second = store.writeTextList(QStringLiteral("bulk"), bulk);
        auto third = store.writeFlag(key + QStringLiteral("_flag"), i % 2 == 0);
        const bool ok = co_await first && co_await second && co_await third;
        std::fprintf(stdout, "%s %s\n", ok ? "done" : "failed", qPrintable(key));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    PreferencesStore store(QString::fromLocal8Bit(argv[1]));
    auto task = writeBurst(store, QString::fromLocal8Bit(argv[2]));
    return app.exec();
}
