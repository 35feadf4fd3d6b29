#include "AppContext.h"

namespace {
AppContext *g_instance = nullptr;
}

AppContext::AppContext(AppSettings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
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
