#pragma once

#include "catalogue/PanelAccount.h"
#include "screens/kit/Screen.h"
#include "screens/signin/TermsDialog.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QStringList>

class ApiService;
class Messages;
class OnScreenKeyboard;
class PanelClient;
class TermsFlag;

// Where a subscriber types the user name and password the provider gave. It makes sure the
// legal notice is accepted, tries the sign-in at the vendor's proposed panel address and then
// at each built-in one, and says so when it succeeds (the navigator opens the main shell).
// LoginScreenView.qml draws it. The password is never stored here: it passes through signIn().
class LoginScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the navigator")
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY stateChanged)
    Q_PROPERTY(QString announcement READ announcement NOTIFY stateChanged)
    Q_PROPERTY(bool exitConfirmationOpen READ exitConfirmationOpen NOTIFY stateChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl CONSTANT)
    Q_PROPERTY(TermsDialog *terms READ terms CONSTANT)

public:
    struct Services
    {
        PanelClient &panel;
        ApiService &vendor;
        TermsFlag &termsFlag;
        Messages &messages;
        OnScreenKeyboard &keyboard;
        QStringList builtInPanelServers;
        QString logoUrl; // the vendor's logo; the live-TV icon stands in when it fails
    };

    explicit LoginScreen(Services services, QObject *parent = nullptr);

    static QString termsFirstMessage()
    {
        return QStringLiteral("Debes aceptar los Términos y Condiciones primero.");
    }
    static QString emptyFieldsMessage()
    {
        return QStringLiteral("Por favor completa tu usuario y contraseña.");
    }
    static QString failedMessage()
    {
        return QStringLiteral("Credenciales incorrectas o cuenta expirada.");
    }

    bool busy() const { return m_busy; }
    bool obscurePassword() const { return m_obscurePassword; }
    QString announcement() const { return m_announcement; }
    bool exitConfirmationOpen() const { return m_exitConfirmationOpen; }
    QString logoUrl() const { return m_services.logoUrl; }
    TermsDialog *terms() { return &m_terms; }

    // Opening: the terms flag and, alongside, the vendor's answer (proposed address,
    // announcement).
    QCoro::Task<> open();
    // The view has drawn its first frame: the terms may open now.
    Q_INVOKABLE void firstFrameDrawn();
    // Ignored while busy. The password is used for this attempt only.
    Q_INVOKABLE void signIn(const QString &user, const QString &password);
    QCoro::Task<> signInTask(QString user, QString password);
    Q_INVOKABLE void toggleObscurePassword();
    // "Leer Términos y Condiciones".
    Q_INVOKABLE void openTermsLink();
    // Enter or Select on a field: asks for the on-screen keyboard, and says whether one is in
    // use. Where none is (a desktop), the key acts on the field itself.
    Q_INVOKABLE bool showKeyboard();
    Q_INVOKABLE void answerExit(bool yes);

    bool handleBack() override;
    void close() override;

Q_SIGNALS:
    void stateChanged();
    // Signed in and saved: the navigator replaces the screen with the main shell.
    void signedIn(PanelAccount account);
    void exitRequested();
    // The focused field gives up its focus, which hides the on-screen keyboard.
    void releaseFieldFocus();
    // The terms were accepted: the user field takes the focus a moment later.
    void termsAccepted();
    // The screen goes: its fields forget what was typed.
    void clearFields();

private:
    QCoro::Task<> checkTerms();
    void setBusy(bool busy);

    Services m_services;
    TermsDialog m_terms;
    bool m_busy = false;
    bool m_obscurePassword = true;
    bool m_exitConfirmationOpen = false;
    bool m_closed = false;
    bool m_frameDrawn = false;
    bool m_termsNeeded = false;
    QString m_serverUrl;
    QString m_announcement;
};
