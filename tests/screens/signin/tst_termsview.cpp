// Qt Quick tests of the terms dialog, offscreen, driven by keys over a temporary store.
#include "QuickProbe.h"
#include "StateFixture.h"
#include "screens/signin/TermsDialog.h"
#include "state/TermsFlag.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Velmora_SignInPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

// What the QML tests reach: a terms screen over a fresh store, and what the store holds.
class TermsFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TermsDialog *screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(int acceptedCount READ acceptedCount)
public:
    TermsDialog *screen() const { return m_screen.get(); }
    int acceptedCount() const { return m_acceptedCount; }

    // A fresh screen over an empty store; `broken`: a store that cannot be written.
    Q_INVOKABLE void reset(bool broken = false)
    {
        m_screen.reset();
        m_terms.reset();
        m_state = std::make_unique<StateFixture>();
        if (broken) {
            QDir().mkpath(m_state->storePath());
            m_state->reopen();
        }
        m_terms = std::make_unique<TermsFlag>(*m_state->store);
        m_screen = std::make_unique<TermsDialog>(*m_terms);
        m_acceptedCount = 0;
        connect(m_screen.get(), &TermsDialog::accepted, this, [this] { ++m_acceptedCount; });
        Q_EMIT screenChanged();
    }

    // Whether the acceptance is on disk, read by a new store as the next run would.
    Q_INVOKABLE bool storedAccepted()
    {
        PreferencesStore store(m_state->storePath());
        TermsFlag flag(store);
        return awaitTask(flag.isTermsAccepted());
    }

Q_SIGNALS:
    void screenChanged();

private:
    std::unique_ptr<StateFixture> m_state;
    std::unique_ptr<TermsFlag> m_terms;
    std::unique_ptr<TermsDialog> m_screen;
    int m_acceptedCount = 0;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("TermsTest", 1, 0, "Probe", &m_probe);
        qmlRegisterSingletonInstance("TermsTest", 1, 0, "Fixture", &m_fixture);
    }

private:
    QuickProbe m_probe;
    TermsFixture m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_termsview, Setup)
#include "tst_termsview.moc"
