#pragma once

#include "catalogue/AccountStatus.h"
#include "catalogue/Category.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QTimeZone>
#include <QVariantList>

class HistoryService;
class Messages;
class ParentalControl;

// The shell's "Ajustes" page: the account as the panel reports it, the parental PIN and blocked
// categories, clearing every watch history, and the version. It keeps only the chosen section;
// the account is the shell's status object, the categories those the shell hands it after each
// catalogue load; the rest lives in the services, whose signals it follows.
// SettingsPanelView.qml draws it.
class SettingsPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main shell")
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(AccountStatus::State accountState READ accountState NOTIFY accountChanged)
    Q_PROPERTY(QVariantList accountRows READ accountRows NOTIFY accountChanged)
    Q_PROPERTY(bool pinSet READ pinSet NOTIFY parentalChanged)
    Q_PROPERTY(QStringList blockedCategories READ blockedCategories NOTIFY parentalChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    // What the PIN typed in the prompt was asked for.
    enum GuardedAction
    {
        ModifyCategories,
        RemovePin,
    };
    Q_ENUM(GuardedAction)

    // Colour of an account value.
    enum Tone
    {
        Plain,
        Good,
        Bad,
    };
    Q_ENUM(Tone)

    struct Services
    {
        ParentalControl &parental;
        HistoryService &history;
        Messages &messages;
        AccountStatus &account;
    };

    struct AccountRow
    {
        QString label;
        QString value;
        Tone tone = Plain;
        friend bool operator==(const AccountRow &, const AccountRow &) = default;
    };

    SettingsPanel(Services services, QObject *parent = nullptr);

    static QString historyClearedMessage()
    {
        return QStringLiteral("Historial limpiado correctamente.");
    }

    // The five rows of the account section; dates are calendar dates in `zone`.
    static QList<AccountRow> accountRowsOf(const AccountDetails &details,
                                           const QTimeZone &zone = QTimeZone::systemTimeZone());
    // The expiry date as "dd/MM/yyyy", or empty when the account has none.
    static QString expiryDateOf(const AccountExpiry &expiry, const QTimeZone &zone);

    int section() const { return m_section; }
    void setSection(int section);
    AccountStatus::State accountState() const { return m_services.account.state(); }
    QVariantList accountRows() const;
    bool pinSet() const;
    QStringList blockedCategories() const;
    bool busy() const { return m_busy; }
    QString version() const;

    Q_INVOKABLE void retryAccountInfo();

    // "Crear PIN": on success the blocking dialog opens at once (blockCategoriesRequested).
    Q_INVOKABLE void createPin(const QString &typed);
    QCoro::Task<> createPinTask(QString typed);
    // A PIN typed in the prompt guarding `action`.
    Q_INVOKABLE void submitPin(int action, const QString &typed);
    QCoro::Task<> submitPinTask(GuardedAction action, QString typed);
    // The categories of one kind ("live", "movie", "series") the catalogue last brought.
    void setCategories(const QString &kind, QList<Category> categories);
    // The categories the blocking dialog offers under a tab, without "ALL".
    Q_INVOKABLE QVariantList categoriesOf(const QString &kind) const;
    Q_INVOKABLE void saveBlockedCategories(const QStringList &categoryIds);
    QCoro::Task<> saveBlockedCategoriesTask(QStringList categoryIds);
    // "Sí, Borrar": every profile's history goes.
    Q_INVOKABLE void resetHistory();
    QCoro::Task<> resetHistoryTask();

Q_SIGNALS:
    void sectionChanged();
    void accountChanged();
    void parentalChanged();
    void busyChanged();
    // Open the blocking dialog on the current blocked list.
    void blockCategoriesRequested();
    // The PIN field of the parental section empties itself.
    void pinFieldCleared();

private:
    void setBusy(bool busy);

    Services m_services;
    QHash<QString, QList<Category>> m_categories;
    int m_section = 0;
    bool m_busy = false;
};
