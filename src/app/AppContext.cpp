/*
 * Connects the application's services and gives QML the one instance of them. The constructor
 * passes the shared store, protector, clock and HTTP client to the services that need them, using
 * an override where one is given and the real implementation otherwise. A file-wide pointer holds
 * the instance from construction to destruction, and the QML singleton factory returns it, so the
 * context must exist before QML first asks for it.
 */
#include "AppContext.h"

namespace {

AppContext *g_instance = nullptr;

} // namespace

AppContext::AppContext(AppSettings settings, QObject *parent)
    : AppContext(std::move(settings), Overrides(), parent)
{}

// Members initialise in the header's declaration order, so m_clock, m_http, m_store and
// m_protector must stay declared above the members built from them.
AppContext::AppContext(AppSettings settings, Overrides overrides, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_clock(overrides.clock ? std::move(overrides.clock) : systemClock())
    , m_store(overrides.storeFilePath.isEmpty() ? PreferencesStore::defaultFilePath()
                                                : overrides.storeFilePath,
              m_clock)
    , m_protector(overrides.protector ? std::move(overrides.protector)
                                      : DataProtector::createForCurrentUser())
    , m_accounts(m_store, *m_protector)
    , m_panel(
          m_http,
          [this](PanelAccount account) { return m_accounts.saveAccount(std::move(account)); },
          m_settings.placeholderImageEndpoint, m_clock)
    , m_vendor(m_http, m_settings.vendorEndpoint)
    , m_profiles(m_store, m_settings.placeholderImageEndpoint, m_clock)
    , m_favorites(m_store, *m_protector)
    , m_history(m_store, *m_protector, m_clock)
    , m_parental(m_store)
    , m_terms(m_store)
    , m_engines(overrides.engines ? std::move(overrides.engines)
                                  : std::make_unique<NativeEngineFactory>())
{
    Q_ASSERT(!g_instance);
    g_instance = this;
}

AppContext::~AppContext()
{
    g_instance = nullptr;
}

AppContext *AppContext::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(g_instance);
    // The engine must not delete the object main owns.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}
