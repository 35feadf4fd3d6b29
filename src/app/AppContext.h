#pragma once

#include "AppSettings.h"
#include "Navigator.h"
#include "catalogue/ApiService.h"
#include "catalogue/PanelClient.h"
#include "platform/Clock.h"
#include "platform/DataProtector.h"
#include "platform/HttpClient.h"
#include "platform/OnScreenKeyboard.h"
#include "platform/ProductInfo.h"
#include "platform/WindowControl.h"
#include "player/EngineFactory.h"
#include "screens/kit/Messages.h"
#include "state/AccountStore.h"
#include "state/FavoritesService.h"
#include "state/HistoryService.h"
#include "state/ParentalControl.h"
#include "state/PreferencesStore.h"
#include "state/ProfileService.h"
#include "state/TermsFlag.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

// The composition root: built once in main, it owns for the life of the process the settings,
// one of each service and the navigator; the routes build screens from them. Services that read
// their own members after a co_await are owned here and nowhere else: requests in flight are never
// cancelled, so a screen that goes away must not take the service with it. Screens get their
// services by reference when the navigator opens them. QML reaches only the messages, the navigator
// and the window's settings.
class AppContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(QString applicationTitle READ applicationTitle CONSTANT)
    Q_PROPERTY(QString placeholderImageEndpoint READ placeholderImageEndpoint CONSTANT)
    Q_PROPERTY(QString imageProxyEndpoint READ imageProxyEndpoint CONSTANT)
    // The message bar at the bottom of the window, for C++ and QML alike.
    Q_PROPERTY(Messages *messages READ messages CONSTANT)
    Q_PROPERTY(Navigator *navigator READ navigator CONSTANT)
public:
    // What differs between the player and its tests: where the store lives, the clock, the
    // engines and the protector.
    struct Overrides
    {
        QString storeFilePath; // empty: the user's data folder
        Clock clock;           // empty: the system clock
        std::unique_ptr<EngineFactory> engines;
        std::unique_ptr<DataProtector> protector;
    };

    explicit AppContext(AppSettings settings, QObject *parent = nullptr);
    AppContext(AppSettings settings, Overrides overrides, QObject *parent = nullptr);
    ~AppContext() override;

    static AppContext *create(QQmlEngine *, QJSEngine *);

    const AppSettings &settings() const { return m_settings; }
    QString applicationTitle() const { return ProductInfo::title(); }
    QString placeholderImageEndpoint() const { return m_settings.placeholderImageEndpoint; }
    QString imageProxyEndpoint() const { return m_settings.imageProxyEndpoint; }
    Messages *messages() { return &m_messages; }
    Navigator *navigator() { return &m_navigator; }

    HttpClient &http() { return m_http; }
    PanelClient &panel() { return m_panel; }
    ApiService &vendor() { return m_vendor; }
    PreferencesStore &store() { return m_store; }
    DataProtector &protector() { return *m_protector; }
    AccountStore &accounts() { return m_accounts; }
    ProfileService &profiles() { return m_profiles; }
    FavoritesService &favorites() { return m_favorites; }
    HistoryService &history() { return m_history; }
    ParentalControl &parental() { return m_parental; }
    TermsFlag &terms() { return m_terms; }
    EngineFactory &engines() { return *m_engines; }
    QWindowControl &window() { return m_window; }
    OnScreenKeyboard &keyboard() { return m_keyboard; }
    const Clock &clock() const { return m_clock; }

private:
    AppSettings m_settings;
    Clock m_clock;
    Messages m_messages;
    HttpClient m_http;
    PreferencesStore m_store;
    std::unique_ptr<DataProtector> m_protector;
    AccountStore m_accounts;
    PanelClient m_panel;
    ApiService m_vendor;
    ProfileService m_profiles;
    FavoritesService m_favorites;
    HistoryService m_history;
    ParentalControl m_parental;
    TermsFlag m_terms;
    std::unique_ptr<EngineFactory> m_engines;
    QWindowControl m_window{nullptr};
    QtOnScreenKeyboard m_keyboard;
    Navigator m_navigator;
};
