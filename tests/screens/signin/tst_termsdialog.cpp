// The terms dialog's rules, without QML, over a temporary store.
#include "StateFixture.h"
#include "screens/signin/TermsDialog.h"
#include "state/TermsFlag.h"

#include <QSignalSpy>
#include <QTest>

// Each test gets its own StateFixture, so a stored acceptance cannot leak into the next one. Most
// tests build the flag and the dialog themselves, the flag first because the dialog refers to it.
class TstTermsScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> f;

    bool storedAccepted()
    {
        // Reopening and asking through a new flag makes the answer come from what was stored, not
        // from a value the dialog's own flag may remember.
        f->reopen();
        TermsFlag fresh(*f->store);
        return awaitTask(fresh.isTermsAccepted());
    }

private Q_SLOTS:
    void init() { f = std::make_unique<StateFixture>(); }
    void cleanup() { f.reset(); }

    void readToTheEndWithinThirtyPixels_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("maximum");
        QTest::addColumn<bool>("reached");
        QTest::newRow("at the top") << 0.0 << 400.0 << false;
        QTest::newRow("31 short") << 369.0 << 400.0 << false;
        // What counts is maximum minus offset: 400 - 369.5 leaves 30.5 and is not enough, while
        // 400 - 370 leaves exactly 30 and is. The half pixel would catch a distance rounded down
        // to a whole number.
        QTest::newRow("30.5 short") << 369.5 << 400.0 << false;
        QTest::newRow("exactly 30 short") << 370.0 << 400.0 << true;
        QTest::newRow("at the end") << 400.0 << 400.0 << true;
        // The distance is -10 here. Scrolling past the end must count as reached.
        QTest::newRow("overshoot") << 410.0 << 400.0 << true;
        // Only 25 pixels can be scrolled in all, so the top is already within 30 of the end.
        QTest::newRow("text barely taller than the area") << 0.0 << 25.0 << true;
    }

    void readToTheEndWithinThirtyPixels()
    {
        QFETCH(qreal, offset);
        QFETCH(qreal, maximum);
        QFETCH(bool, reached);
        TermsFlag terms(*f->store);
        TermsDialog screen(terms);
        screen.open(true);
        // A required opening starts unread; only scrolling or the first frame can change that.
        QVERIFY(!screen.reachedEnd());
        QSignalSpy changes(&screen, &TermsDialog::reachedEndChanged);
        screen.scrolled(offset, maximum);
        QCOMPARE(screen.reachedEnd(), reached);
        // The signal comes only with a real change, so the rows that fall short must stay silent.
        QCOMPARE(changes.count(), reached ? 1 : 0);
        // Once read it stays read, also when scrolled back up.
        screen.scrolled(0, maximum);
        QCOMPARE(screen.reachedEnd(), reached);
    }

    void firstFrameDecidesFocusOrReadAtOnce()
    {
        TermsFlag terms(*f->store);
        TermsDialog screen(terms);
        QSignalSpy focus(&screen, &TermsDialog::focusRequested);

        screen.open(true);
        // 300 pixels remain to scroll, so the text is unread and the focus goes to it, where the
        // keys can move it.
        screen.firstFrameDrawn(300);
        QVERIFY(!screen.reachedEnd());
        QCOMPARE(focus.count(), 1);
        // takeFirst() also empties the spy, so the next takeFirst() sees the signal of the second
        // opening.
        QCOMPARE(focus.takeFirst().at(0).value<TermsDialog::FocusTarget>(), TermsDialog::TextArea);

        // The text fits: nothing to scroll, so it counts as read.
        screen.open(true);
        QVERIFY(!screen.reachedEnd());
        screen.firstFrameDrawn(0);
        QVERIFY(screen.reachedEnd());
        QCOMPARE(focus.takeFirst().at(0).value<TermsDialog::FocusTarget>(),
                 TermsDialog::AcceptButton);

        // A new opening must be read again.
        screen.open(true);
        // The previous opening ended as read, so this shows that open(true) clears that state.
        QVERIFY(!screen.reachedEnd());
    }

    void acceptStoresOnceAfterTheEnd()
    {
        TermsFlag terms(*f->store);
        TermsDialog screen(terms);
        QSignalSpy accepted(&screen, &TermsDialog::accepted);
        screen.open(true);

        // Accepting before the end is refused without side effects: the dialog stays open, no
        // signal comes and the store file is not even created.
        QVERIFY(!awaitTask(screen.acceptTerms()));
        QVERIFY(screen.isOpen());
        QCOMPARE(accepted.count(), 0);
        QVERIFY(!QFile::exists(f->storePath()));

        screen.scrolled(400, 400);
        // A second press while the first one is being stored does nothing more.
        QCoro::Task<bool> first = screen.acceptTerms();
        // Both calls are made before either is awaited, so the second meets a write still under
        // way. It gives false and the first gives true.
        QCoro::Task<bool> second = screen.acceptTerms();
        QVERIFY(awaitTask(std::move(first)));
        QVERIFY(!awaitTask(std::move(second)));
        QVERIFY(!screen.isOpen());
        QCOMPARE(accepted.count(), 1);
        // The dialog is closed by now, so another accept is refused and the count stays at 1.
        QVERIFY(!awaitTask(screen.acceptTerms()));
        QCOMPARE(accepted.count(), 1);
        QVERIFY(storedAccepted());
    }

    void failedWriteKeepsTheDialogOpen()
    {
        // A folder where the file should be: the store cannot open, so nothing is written.
        QVERIFY(QDir().mkpath(f->storePath()));
        // The store has to be opened anew to run into the folder. The flag is built afterwards
        // because it refers to the reopened store.
        f->reopen();
        TermsFlag terms(*f->store);
        TermsDialog screen(terms);
        QSignalSpy accepted(&screen, &TermsDialog::accepted);
        screen.open(true);
        // Zero scroll range marks the text as read, so the accept below can fail only because of
        // the write.
        screen.firstFrameDrawn(0);

        QVERIFY(!awaitTask(screen.acceptTerms()));
        QVERIFY(screen.isOpen());
        QCOMPARE(accepted.count(), 0);
        QVERIFY(!awaitTask(terms.isTermsAccepted()));

        // Once the store works again, the same press succeeds.
        QVERIFY(QDir(f->storePath()).removeRecursively());
        // Neither the store nor the dialog is rebuilt: a failed attempt must leave both able to
        // try again, with the text still counted as read.
        QVERIFY(awaitTask(screen.acceptTerms()));
        QCOMPARE(accepted.count(), 1);
    }

    void requiredCannotBeDismissed()
    {
        TermsFlag terms(*f->store);
        TermsDialog screen(terms);
        screen.open(true);
        screen.dismiss();
        QVERIFY(screen.isOpen());
    }

    void fromTheLinkItIsReadAndClosesWithoutStoring()
    {
        TermsFlag terms(*f->store);
        TermsDialog screen(terms);
        QSignalSpy accepted(&screen, &TermsDialog::accepted);
        // Opened with false, the dialog is not required and counts as read from the start, without
        // scrolling or a first frame.
        screen.open(false);
        QVERIFY(!screen.isRequired());
        QVERIFY(screen.reachedEnd());
        screen.dismiss();
        QVERIFY(!screen.isOpen());
        // Having been read is not enough: a dismissed dialog no longer accepts, and nothing
        // reaches the disk.
        QVERIFY(!awaitTask(screen.acceptTerms()));
        QCOMPARE(accepted.count(), 0);
        QVERIFY(!QFile::exists(f->storePath()));

        // "Aceptado" stores it too, at once.
        screen.open(false);
        QVERIFY(awaitTask(screen.acceptTerms()));
        QCOMPARE(accepted.count(), 1);
        QVERIFY(storedAccepted());
    }

    void reopeningDuringAWriteLeavesTheNewOpeningAlone()
    {
        TermsFlag terms(*f->store);
        TermsDialog screen(terms);
        QSignalSpy accepted(&screen, &TermsDialog::accepted);
        screen.open(false);
        QCoro::Task<bool> storing = screen.acceptTerms();
        // The write belongs to the first opening. When it ends, the dialog is in a newer one, so
        // the old task must give false and neither close the dialog nor emit accepted, or a
        // required notice would vanish unread.
        screen.dismiss();
        screen.open(true);
        QVERIFY(!awaitTask(std::move(storing)));
        QVERIFY(screen.isOpen());
        QCOMPARE(accepted.count(), 0);
    }

    void legalTextIsSectionsThenClosingAndInstruction()
    {
        // Blank lines separate the blocks; each section is its heading line and one paragraph.
        const QStringList blocks = TermsDialog::legalText().split(QStringLiteral("\n\n"));
        const QStringList headings = {
            QStringLiteral("1. NATURALEZA DE LA APLICACIÓN"),
            QStringLiteral("2. RESPONSABILIDAD DEL USUARIO"),
            QStringLiteral("3. DERECHOS DE AUTOR (COPYRIGHT)"),
            QStringLiteral("4. SERVICIOS DE TERCEROS"),
        };
        // Four sections plus the closing block and the key instruction make six blocks. An extra
        // blank line inside a section would change this count.
        QCOMPARE(blocks.size(), headings.size() + 2);
        for (qsizetype i = 0; i < headings.size(); ++i) {
            const QStringList lines = blocks.at(i).split(QLatin1Char('\n'));
            // One line break per section: the heading, then the paragraph as a single line that
            // the view has to wrap.
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.first(), headings.at(i));
        }
        // Block 4 is the closing text, right after sections 0 to 3, and has no heading line of its
        // own.
        QVERIFY(!blocks.at(4).contains(QLatin1Char('\n')));
        QCOMPARE(blocks.last(),
                 QStringLiteral(">> Usa la flecha ABAJO para leer y activar el botón Aceptar <<"));
    }
};

QTEST_GUILESS_MAIN(TstTermsScreen)
#include "tst_termsdialog.moc"
