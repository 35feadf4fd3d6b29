// Qt Quick tests of the main shell's view and home page, offscreen, over a real shell whose
// lists the fixture fills directly.
#include "QuickProbe.h"
#include "ShellRig.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SignInPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ProfilesPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

// What the QML tests reach: a shell, ways to fill its lists, and the messages it shows.
class ShellFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MainShell *shell READ shell NOTIFY shellChanged)
    Q_PROPERTY(QString message READ message)
public:
    MainShell *shell() const { return m_shell.get(); }
    QString message() const { return m_rig ? m_rig->messages.text() : QString(); }

    // A fresh shell, shown (not loading), with nothing in its lists.
    Q_INVOKABLE void reset()
    {
        resetUnopened();
        open();
    }

    // A fresh shell not opened yet: still loading, as the shell is when its view is made.
    Q_INVOKABLE void resetUnopened()
    {
        m_shell.reset();
        m_rig = std::make_unique<ShellRig>();
        m_shell = m_rig->makeShell();
        Q_EMIT shellChanged();
    }
    Q_INVOKABLE void open() { awaitTask(m_shell->open()); }

    // `count` items in `list` ("movies", "series", "events", "watching", "rated",
    // "movieBrowser"), ids vod_0... in order.
    Q_INVOKABLE void fill(const QString &list, int count, const QString &prefix = QString())
    {
        QList<ContentItem> items;
        items.reserve(count);
        for (int i = 0; i < count; ++i)
            items.append(ContentItem((prefix.isEmpty() ? QStringLiteral("vod_") : prefix) +
                                         QString::number(i),
                                     QStringLiteral("Título %1").arg(i), QString(), QString(),
                                     QStringLiteral("movie"), QString(), 7.5));
        modelFor(list)->setItems(items);
    }

    // `featured` movie slides of the first movies, then `sponsors` sponsor slides.
    Q_INVOKABLE void fillSlides(int featured, int sponsors)
    {
        QList<FeaturedSlide> slides;
        for (int i = 0; i < featured; ++i)
            slides.append(FeaturedSlide{QStringLiteral("mv_vod_%1").arg(i),
                                        QStringLiteral("Título %1").arg(i), QString(), false,
                                        QStringLiteral("vod_%1").arg(i), 7.0});
        for (int i = 0; i < sponsors; ++i)
            slides.append(FeaturedSlide{QStringLiteral("ad_%1").arg(i),
                                        QStringLiteral("Marca %1").arg(i), QString(), true,
                                        QString(), 0});
        m_shell->home()->featuredSlides()->setSlides(slides);
    }

    // A saved account and a panel whose whole catalogue holds "Gol" in a channel, a movie and a
    // series.
    Q_INVOKABLE void offerSearchCatalogue()
    {
        m_rig->catalogue.liveStreams[""] = {ShellRig::channel(1, QStringLiteral("Canal Gol"))};
        m_rig->catalogue.vodStreams[""] = {ShellRig::movie(2, 7, QStringLiteral("Gol de Oro"))};
        QJsonObject show = ShellRig::show(3, 8);
        show["name"] = QStringLiteral("El Gol");
        m_rig->catalogue.series[""] = {show};
        m_rig->saveAccount();
        awaitTask(m_shell->loadCatalogue());
    }

    // A saved account, movie categories "10" (two movies) and "11" (one movie, blocked by the
    // PIN 1234), and the catalogue loaded.
    Q_INVOKABLE void offerMovieCategories()
    {
        auto &c = m_rig->catalogue;
        c.vodCategories = {ShellRig::category(QStringLiteral("10"), QStringLiteral("Estrenos")),
                           ShellRig::category(QStringLiteral("11"), QStringLiteral("Adultos"))};
        c.vodStreams["10"] = {ShellRig::movie(101, 7), ShellRig::movie(102, 8)};
        c.vodStreams["11"] = {ShellRig::movie(111, 5)};
        m_rig->saveAccount();
        awaitTask(m_rig->parental.setParentalPin(QStringLiteral("1234")));
        awaitTask(m_rig->parental.saveBlockedCategories({QStringLiteral("11")}));
        awaitTask(m_shell->loadCatalogue());
    }

    Q_INVOKABLE void chooseProfile(const QString &id, const QString &name)
    {
        awaitTask(m_shell->chooseProfile(Profile{id, name, QString()}));
    }

    // Panel calls of `action` answer with status 500 until mendPanel().
    Q_INVOKABLE void failPanel(const QString &action)
    {
        m_rig->catalogue.faults[action] = FakePanelServer::Reply::withStatus(500);
    }
    Q_INVOKABLE void mendPanel() { m_rig->catalogue.faults.clear(); }

    // A favorites list the store cannot read, and a readable one again.
    Q_INVOKABLE void spoilFavorites()
    {
        m_rig->state.put(QStringLiteral("velmora_favorites"), QStringLiteral("no es una lista"));
    }
    Q_INVOKABLE void mendFavorites()
    {
        m_rig->state.put(QStringLiteral("velmora_favorites"), QStringList());
    }

    // "Seguir Viendo" with one movie per position (vod_0...), each out of `duration` seconds.
    Q_INVOKABLE void fillWatched(const QList<int> &positions, int duration)
    {
        QList<ContentItem> items;
        for (int i = 0; i < positions.size(); ++i)
            items.append(ContentItem(QStringLiteral("vod_%1").arg(i),
                                     QStringLiteral("Título %1").arg(i), QString(), QString(),
                                     QStringLiteral("movie"))
                             .withLastPosition(positions.at(i), duration));
        m_shell->home()->continueWatching()->setItems(items);
    }

    // The index of its list the player ends on from now on; -1: the one it opened.
    Q_INVOKABLE void endPlayerOn(int index) { m_rig->playerEndsOn = index; }

    // The id of what the last opening showed; empty when nothing opened.
    Q_INVOKABLE QString lastOpened() const
    {
        return m_rig && !m_rig->opened.isEmpty() ? m_rig->opened.last().item.id() : QString();
    }
    Q_INVOKABLE int lastOpenedIndex() const
    {
        return m_rig && !m_rig->opened.isEmpty() ? m_rig->opened.last().index : -1;
    }

Q_SIGNALS:
    void shellChanged();

private:
    ContentListModel *modelFor(const QString &list) const
    {
        HomeFeed *home = m_shell->home();
        if (list == u"series")
            return home->firstSeriesCategoryItems();
        if (list == u"events")
            return home->upcomingEvents();
        if (list == u"watching")
            return home->continueWatching();
        if (list == u"rated")
            return home->topRatedMovies();
        if (list == u"movieBrowser")
            return m_shell->movieBrowser()->items();
        return home->firstMovieCategoryItems();
    }

    std::unique_ptr<ShellRig> m_rig;
    std::unique_ptr<MainShell> m_shell;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("ShellTest", 1, 0, "Probe", &m_probe);
        qmlRegisterSingletonInstance("ShellTest", 1, 0, "Fixture", &m_fixture);
    }

private:
    QuickProbe m_probe;
    ShellFixture m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_shellview, Setup)
#include "tst_shellview.moc"
