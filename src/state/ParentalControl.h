#pragma once

#include <QObject>
#include <QStringList>
#include <QtQmlIntegration>
#include <optional>
#include <qcoro/qcorotask.h>

class PreferencesStore;

// The parental PIN and the blocked categories, shared by every profile. Held in memory by the
// main shell; each operation answers with the message the screen shows. A PIN or blocked list
// that cannot be stored changes nothing and answers a failure message.
class ParentalControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the main shell")
    Q_PROPERTY(bool pinSet READ isPinSet NOTIFY stateChanged)
    Q_PROPERTY(QStringList blockedCategories READ blockedCategories NOTIFY stateChanged)

public:
    // Argon2id cost of the PIN digest; tests use the minimum.
    struct DigestCost
    {
        unsigned long long opsLimit;
        size_t memLimit;
        static DigestCost interactive();
        static DigestCost minimum();
    };

    struct PinResult
    {
        bool accepted = false; // true: open the blocking dialog next, without asking the PIN
        QString message;
    };

    explicit ParentalControl(PreferencesStore &store, QObject *parent = nullptr);
    ParentalControl(PreferencesStore &store, DigestCost cost, QObject *parent = nullptr);

    static QString pinFormatMessage() { return QStringLiteral("El PIN debe tener 4 dígitos."); }
    static QString wrongPinMessage() { return QStringLiteral("PIN Incorrecto"); }
    static QString disabledMessage() { return QStringLiteral("Control Parental desactivado."); }
    static QString pinSetMessage()
    {
        return QStringLiteral("PIN establecido. Selecciona las categorías a bloquear.");
    }
    static QString blockedSavedMessage()
    {
        return QStringLiteral("Categorías bloqueadas actualizadas.");
    }
    static QString pinNotSavedMessage() { return QStringLiteral("No se pudo guardar el PIN."); }
    static QString blockedNotSavedMessage()
    {
        return QStringLiteral("No se pudieron guardar las categorías.");
    }

    // Exactly four characters, each a decimal digit.
    static bool isValidPin(const QString &text);

    bool isPinSet() const { return m_pin.has_value(); }
    QStringList blockedCategories() const { return m_blocked; }
    // True when choosing the category must first ask for the PIN.
    bool requiresPin(const QString &categoryId) const;

    // Reads the PIN and the blocked list (nothing and empty when absent or unreadable).
    QCoro::Task<> loadParentalState();
    QCoro::Task<PinResult> setParentalPin(QString typed);
    // Replaces the blocked list (duplicates dropped, order kept) and answers the message.
    QCoro::Task<QString> saveBlockedCategories(QStringList categoryIds);
    // Removes the PIN, then the blocked list; answers the message.
    QCoro::Task<QString> clearParentalControl();
    // True when `typed` is exactly the PIN. A PIN still stored as four clear characters is
    // replaced by its digest on its first match.
    QCoro::Task<bool> checkPin(QString typed);

    // The digest of `pin` (libsodium's Argon2id string); nothing when it cannot be made.
    static std::optional<QString> digest(const QString &pin, DigestCost cost);

Q_SIGNALS:
    void stateChanged();

private:
    PreferencesStore &m_store;
    DigestCost m_cost;
    std::optional<QString> m_pin; // as stored: a digest, or four clear characters
    QStringList m_blocked;
};
