// Qt Quick test of the sign-in screen, offscreen, driven by keys over a temporary store.
#include "QuickProbe.h"
#include "StateFixture.h"
#include "catalogue/ApiService.h"
#include "catalogue/PanelClient.h"
#include "platform/HttpClient.h"
#include "platform/OnScreenKeyboard.h"
#include "screens/kit/Messages.h"
#include "screens/signin/LoginScreen.h"
#include "state/AccountStore.h"
#include "state/TermsFlag.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

// The QML modules are linked statically, so their plugins must be named here or the engine would
// not find their types.
Q_IMPORT_QML_PLUGIN(Velmora_SignInPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

// A desktop's keyboard by default: asked for, it never shows.
class CountingKeyboard : public OnScreenKeyboard
{
public:
    void show() override { ++shown; }
    bool isVisible() const override { return false; }
    // Separate from isVisible(), which stays false: a test can say that an on-screen keyboard is
    // in use without one ever showing.
    bool inUse() const override { return present; }
    int shown = 0;
    bool present = false;
};

// A sign-in screen over a fresh store with no vendor and no panel servers.
class LoginFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LoginScreen *screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(int keyboardShown READ keyboardShown)
    Q_PROPERTY(bool keyboardInUse READ keyboardInUse WRITE setKeyboardInUse)
    Q_PROPERTY(QString message READ message)
    Q_PROPERTY(int messageSerial READ messageSerial)
public:
    // Null until the first reset(), so a QML test has to call reset() before it uses the screen.
    LoginScreen *screen() const { return m_screen.get(); }
    int keyboardShown() const { return m_keyboard.shown; }
    bool keyboardInUse() const { return m_keyboard.present; }
    void setKeyboardInUse(bool inUse) { m_keyboard.present = inUse; }
    QString message() const { return m_messages.text(); }
    // m_messages lives through reset(), so text and serial carry over from the test before.
    // Compare with a serial read beforehand, not with a fixed number.
    int messageSerial() const { return m_messages.serial(); }

    // With `termsAccepted`, as after signing out: the notice was accepted before.
    Q_INVOKABLE void reset(bool termsAccepted = false)
    {
        // Taken down from user to used: the screen refers to the services and the services to the
        // store. Replacing the store first would leave both with dangling references.
        m_screen.reset();
        m_services.reset();
        m_state = std::make_unique<StateFixture>();
        m_services = std::make_unique<Services>(*m_state);
        if (termsAccepted)
            QVERIFY(awaitTask(m_services->terms.setTermsAccepted()));
        m_keyboard.shown = 0;
        m_keyboard.present = false;
        m_screen = std::make_unique<LoginScreen>(
            LoginScreen::Services{m_services->panel, m_services->vendor, m_services->terms,
                                  m_messages, m_keyboard, QStringList(), QString()});
        // The screen has finished opening before QML hears of it, so bindings do not see it half
        // started.
        awaitTask(m_screen->open());
        // QML still holds the old pointer until this signal makes it read the property again.
        Q_EMIT screenChanged();
    }

Q_SIGNALS:
    void screenChanged();

private:
    // Kept on the heap and never moved, because the save callback holds this. Here accounts is
    // declared before panel, so it exists before the callback is made.
    struct Services
    {
        explicit Services(StateFixture &state)
            : accounts(*state.store, *state.protector)
            , panel(
                  http, [this](PanelAccount a) { return accounts.saveAccount(std::move(a)); },
                  QString())
            , vendor(http, QString())
            , terms(*state.store)
        {}
        HttpClient http;
        AccountStore accounts;
        PanelClient panel;
        ApiService vendor;
        TermsFlag terms;
    };

    // Destroyed from the bottom up, which gives the same order as in reset(): messages and
    // keyboard are the exception, and go before the screen.
    std::unique_ptr<StateFixture> m_state;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<LoginScreen> m_screen;
    Messages m_messages;
    CountingKeyboard m_keyboard;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The modules' QML files are compiled in as resources, and the engine looks for them under
        // this path.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // QML gets the very objects owned by Setup, not copies, so Setup must outlive the engine's
        // use of them.
        qmlRegisterSingletonInstance("LoginTest", 1, 0, "Probe", &m_probe);
        qmlRegisterSingletonInstance("LoginTest", 1, 0, "Fixture", &m_fixture);
    }

private:
    QuickProbe m_probe;
    LoginFixture m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_loginview, Setup)
#include "tst_loginview.moc"
