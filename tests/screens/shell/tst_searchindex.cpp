/*
 * Holds the title search to two standards: a small catalogue with the ids that each query must
 * find, and fourteen thousand generated titles where the index must return the same items, in the
 * same order, as the slow scan written here. That scan folds titles and queries alike, so case and
 * accents do not count. The large test also passes the results through one SearchResultModel and
 * reads them back row by row. The generated titles come from fixed seeds, so a failure repeats on
 * the next run.
 */
#include "screens/shell/ContentListModel.h"
#include "screens/shell/search/SearchIndex.h"
#include "screens/shell/search/SearchResultModel.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <QTest>

namespace {

// Ids are the prefix and the position counted from one, so the third title under "m" becomes "m3".
// The expected ids in the data table rely on this: inserting a title renumbers those after it.
QList<ContentItem> records(const char *prefix, const QStringList &titles, const QString &kind)
{
    QList<ContentItem> list;
    for (qsizetype i = 0; i < titles.size(); ++i)
        list.append(ContentItem(QString::fromLatin1(prefix) + QString::number(i + 1), titles.at(i),
                                {}, {}, kind));
    return list;
}

QString ids(const QList<ContentItem> &list)
{
    QStringList names;
    for (const ContentItem &item : list)
        names.append(item.id());
    return names.join(u' ');
}

// The rows as a delegate reads them.
QList<ContentItem> rows(const QAbstractItemModel &model)
{
    // value() gives a default-constructed item when the role answers nothing or another type, so a
    // model that lacks the role shows up as a mismatch in the comparison.
    QList<ContentItem> found;
    for (int row = 0; row < model.rowCount(); ++row)
        found.append(model.index(row, 0).data(ContentListModel::ItemRole).value<ContentItem>());
    return found;
}

// Decomposed, without combining marks, in lower case.
QString searchForm(const QString &text)
{
    // The order matters. Decomposition splits "Ñ" into N and a tilde, so that the tilde can be
    // dropped and "n" remains. Lowering last keeps "İ" at one letter, since its dot is gone by
    // then. The filter sees single UTF-16 units; the halves of a surrogate pair are not marks, so
    // U+10400 stays whole and toLower() makes it U+10428.
    QString decomposed = text.normalized(QString::NormalizationForm_D);
    decomposed.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return decomposed.toLower();
}

// What the search must find, written the obvious way.
QList<ContentItem> plainScan(const QList<ContentItem> (&lists)[3], const QString &query)
{
    QList<ContentItem> found;
    const QString folded = searchForm(query);
    // The length is that of the query as typed, in UTF-16 units. "ñ" has one unit and finds
    // nothing. Two lone combining marks pass the length test but fold to an empty string, which
    // contains() would find in every title.
    if (query.size() < 2 || folded.isEmpty())
        return found;
    for (const QList<ContentItem> &list : lists)
        for (const ContentItem &item : list)
            if (searchForm(item.title()).contains(folded))
                found.append(item);
    return found;
}

// Titles from words in mixed case, with accents (one written as a letter and a combining mark),
// a dotted capital I (one character that lower case makes two) and a letter outside the BMP with
// a lower case of its own.
QList<ContentItem> generated(const char *prefix, int count, quint32 seed)
{
    static const QStringList words = {
        QStringLiteral("la"),           QStringLiteral("LA"),       QStringLiteral("Gol"),
        QStringLiteral("goles"),        QStringLiteral("Película"), QStringLiteral("pelicula"),
        QStringLiteral("ÁGUILA"),       QStringLiteral("águila"),   QStringLiteral("Aventura"),
        QStringLiteral("AVENTURAS"),    QStringLiteral("de"),       QStringLiteral("Niño"),
        QStringLiteral("İSTANBUL"),     QStringLiteral("2"),        QStringLiteral("1998"),
        QStringLiteral("\U00010400x"),  QStringLiteral("Mañana"),   QStringLiteral("HD"),
        QStringLiteral("el"),           QStringLiteral("Sal"),      QStringLiteral("CÓDIGO"),
        QStringLiteral("Co\u0301digo"), QStringLiteral("codigo"),
    };
    QList<ContentItem> list;
    quint32 state = seed;
    auto next = [&state] {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on each platform. The
        // low bits of such a generator repeat quickly, the lowest one simply alternating, so the
        // shift drops eight of them before callers take a remainder.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < count; ++i) {
        QStringList title;
        const int length = 1 + int(next() % 5);
        for (int w = 0; w < length; ++w)
            title.append(words.at(qsizetype(next() % quint32(words.size()))));
        // Sometimes no space at all, so that words run into each other.
        const QString joined = title.join(next() % 4 == 0 ? QString() : QStringLiteral(" "));
        // Numbering starts at 0 here, unlike in records(): a count of 2000 with "c" gives c0 to
        // c1999. The prefix keeps ids apart between the lists, which matters because items compare
        // by id.
        list.append(ContentItem(QString::fromLatin1(prefix) + QString::number(i), joined, {}, {},
                                QStringLiteral("movie")));
    }
    return list;
}

} // namespace

class TestSearchIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsByPartOfTitle_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("found");
        QTest::newRow("one letter") << "g"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("channels, movies, series, each in order") << "gol"
                                                                 << "c1 c4 m1 m3 s1";
        QTest::newRow("upper case query") << "GOL"
                                          << "c1 c4 m1 m3 s1";
        QTest::newRow("accents ignored") << "pelicula"
                                         << "m1 m2";
        QTest::newRow("accented query") << "película"
                                        << "m1 m2";
        QTest::newRow("unaccented, any case") << "codigo"
                                              << "m5 s4";
        QTest::newRow("accented, as written") << "código"
                                              << "m5 s4";
        QTest::newRow("accented upper case") << "CÓDIGO"
                                             << "m5 s4";
        QTest::newRow("n finds ñ") << "nino"
                                   << "s5";
        QTest::newRow("ñ in upper case") << "NIÑO"
                                         << "s5";
        QTest::newRow("accent typed as a combining mark") << "nin\u0303o"
                                                          << "s5";
        QTest::newRow("only combining marks") << "\u0301\u0301"
                                              << "";
        // The query is not trimmed. "Mundo Gol HD" and "Película de goles" have a space before the
        // match, while "GOL TV" and "Gol de oro" begin with it and are left out.
        QTest::newRow("leading space kept") << " gol"
                                            << "c4 m1";
        QTest::newRow("lower case beyond ASCII") << "ÁGUILA"
                                                 << "c3 m4";
        QTest::newRow("accented lower case") << "águila"
                                             << "c3 m4";
        // "Canal Fútbol" then "ÁGUILA Noticias": a match may not run across two titles.
        QTest::newRow("across two titles") << "olá"
                                           << "";
        QTest::newRow("whole title") << "aventura"
                                     << "s2";
        // A dotted capital I lowers to two characters; what follows still matches.
        QTest::newRow("after a lengthened letter") << "stan"
                                                   << "s3";
    }

    void findsByPartOfTitle()
    {
        QFETCH(QString, query);
        QFETCH(QString, found);
        const auto index = SearchIndex::build(
            records("c",
                    {QStringLiteral("GOL TV"), QStringLiteral("Canal Fútbol"),
                     QStringLiteral("ÁGUILA Noticias"), QStringLiteral("Mundo Gol HD")},
                    QStringLiteral("live")),
            records("m",
                    {QStringLiteral("Película de goles"), QStringLiteral("La pelicula perdida"),
                     QStringLiteral("Golpe maestro"), QStringLiteral("El águila negra"),
                     QStringLiteral("CÓDIGO ROJO")},
                    QStringLiteral("movie")),
            records("s",
                    {QStringLiteral("Gol de oro"), QStringLiteral("Aventura"),
                     QStringLiteral("İSTANBUL"), QStringLiteral("Código Sur"),
                     QStringLiteral("Niño")},
                    QStringLiteral("series")));
        QCOMPARE(ids(index->results(query)), found);
    }

    void emptyCatalogue()
    {
        const auto index = SearchIndex::build({}, {}, {});
        QCOMPARE(index->results(QStringLiteral("la")).size(), 0);
    }

    // Big enough that the scan and the copying are shared with pool threads.
    void agreesWithPlainScan()
    {
        const QList<ContentItem> lists[3] = {generated("c", 2000, 1), generated("m", 9000, 2),
                                             generated("s", 3000, 3)};
        const auto index = SearchIndex::build(lists[0], lists[1], lists[2]);
        SearchResultModel model;
        // Attached before the first show(), so it watches the model through each change of results
        // and reports a breach of the model rules as a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // "ladela" and "hdel" match only where words were joined without spaces, and "go c"
        // crosses a word boundary, as in "codigo codigo". The letter outside the BMP is asked for
        // in lower case while the titles hold its capital. "a" and "ñ" are too short, and no title
        // made of these words contains "zz" or "nina", so the model must also go back to empty.
        const QStringList queries = {
            QStringLiteral("la"),       QStringLiteral("LA"),        QStringLiteral("gol"),
            QStringLiteral("aventura"), QStringLiteral("película"),  QStringLiteral("águila"),
            QStringLiteral(" 2"),       QStringLiteral("i\u0307st"), QStringLiteral("\U00010428x"),
            QStringLiteral("ladela"),   QStringLiteral("hdel"),      QStringLiteral("zz"),
            QStringLiteral("a"),        QStringLiteral("ñ"),         QStringLiteral("de la niño"),
            QStringLiteral("codigo"),   QStringLiteral("CÓDIGO"),    QStringLiteral("go c"),
            QStringLiteral("nina"),
        };
        for (const QString &query : queries) {
            const QList<ContentItem> expected = plainScan(lists, query);
            const QList<ContentItem> found = index->results(query);
            QVERIFY2(found == expected, qPrintable(query));
            model.show(index, query);
            QVERIFY2(model.items() == expected, qPrintable(query));
            QVERIFY2(rows(model) == expected, qPrintable(query));
        }
        // Items compare by id: the records themselves must be the catalogue's.
        const QList<ContentItem> la = index->results(QStringLiteral("la"));
        // constLast() needs a list that is not empty, and a failing QVERIFY leaves the function,
        // so this check has to come first.
        QVERIFY(!la.isEmpty());
        QCOMPARE(la.constLast().title(),
                 plainScan(lists, QStringLiteral("la")).constLast().title());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The Q_OBJECT class is defined
// in this .cpp, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
