// Qt Quick tests of the series page's view, offscreen, over a real page and a fake panel.
#include "QuickProbe.h"
#include "ShellRig.h"
#include "screens/shell/series/SeriesDetailScreen.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

// What the QML tests reach: a page for series 7 and what it handed to the player.
class SeriesFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SeriesDetailScreen *screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(int closeRequests READ closeRequests NOTIFY screenChanged)
public:
    SeriesDetailScreen *screen() const { return m_screen.get(); }
    int closeRequests() const { return m_closeRequests; }

    // A fresh page whose panel answers with `seasons` (season number → episode count); an empty
    // list answers with no seasons, a null one with nothing the page can read. The answer comes
    // after the call returns.
    Q_INVOKABLE void open(const QVariant &seasons)
    {
        m_screen.reset();
        m_rig = std::make_unique<ShellRig>();
        m_closeRequests = 0;
        answerWith(seasons);
        SeriesDetailScreen::Services services{
            m_rig->panel, m_rig->favorites, m_rig->history,
            [this](ContentItem item, QString, QList<ContentItem>, int index) -> QCoro::Task<> {
                m_opened = item.id() + QLatin1Char('@') + QString::number(index);
                co_return;
            }};
        m_screen = std::make_unique<SeriesDetailScreen>(
            ContentItem(QStringLiteral("series_7"), QStringLiteral("Serie"), QString(), QString(),
                        QStringLiteral("series")),
            m_rig->account(), QStringLiteral("p1"), std::move(services));
        connect(m_screen.get(), &Screen::closeRequested, this, [this] { ++m_closeRequests; });
        Q_EMIT screenChanged();
        QCoro::Task<> opening = m_screen->open();
    }

    // What the panel answers from now on, as for open().
    Q_INVOKABLE void answerWith(const QVariant &seasons)
    {
        QJsonObject episodes;
        const QVariantMap counts = seasons.toMap();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            QJsonArray list;
            for (int n = 1; n <= it.value().toInt(); ++n)
                list.append(QJsonObject{{"id", QString::number(it.key().toInt() * 100 + n)},
                                        {"episode_num", n},
                                        {"season", it.key().toInt()},
                                        {"title", QStringLiteral("Episodio %1").arg(n)},
                                        {"container_extension", "mp4"}});
            episodes[it.key()] = list;
        }
        m_rig->catalogue.seriesInfo[QStringLiteral("7")] =
            seasons.isNull() ? QJsonValue(QJsonArray())
                             : QJsonValue(QJsonObject{{"info", QJsonObject{{"name", "Serie"},
                                                                           {"plot", "Una familia."},
                                                                           {"genre", "Drama"},
                                                                           {"releaseDate", "2021"},
                                                                           {"rating", "7.5"}}},
                                                      {"episodes", episodes}});
    }

    // "ep_<id>@<index>" of the last episode handed to the player; empty when none.
    Q_INVOKABLE QString lastOpened() const { return m_opened; }

    // The back keys as the window's stack takes them: the page may keep them, else it closes.
    Q_INVOKABLE bool back()
    {
        if (m_screen->handleBack())
            return false;
        ++m_closeRequests;
        return true;
    }

    Q_INVOKABLE bool storedAsFavorite() const
    {
        return awaitTask(m_rig->favorites.isFavorite(QStringLiteral("series_7"))).value_or(false);
    }

Q_SIGNALS:
    void screenChanged();

private:
    std::unique_ptr<ShellRig> m_rig;
    std::unique_ptr<SeriesDetailScreen> m_screen;
    QString m_opened;
    int m_closeRequests = 0;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("SeriesTest", 1, 0, "Probe", &m_probe);
        qmlRegisterSingletonInstance("SeriesTest", 1, 0, "Fixture", &m_fixture);
    }

private:
    QuickProbe m_probe;
    SeriesFixture m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_seriesview, Setup)
#include "tst_seriesview.moc"
