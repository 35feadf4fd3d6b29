#pragma once

#include "AppSettings.h"
#include "screens/components/Messages.h"

#include <QObject>
#include <QQmlEngine>

// The composition root: built once in main, owns the settings and the services, and is the one
// object QML reaches them through.
class AppContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(QString applicationTitle READ applicationTitle CONSTANT)
    Q_PROPERTY(QString vendorEndpoint READ vendorEndpoint CONSTANT)
    Q_PROPERTY(QString placeholderImageEndpoint READ placeholderImageEndpoint CONSTANT)
    Q_PROPERTY(QString imageProxyEndpoint READ imageProxyEndpoint CONSTANT)
    // The message bar at the bottom of the window, for C++ and QML alike.
    Q_PROPERTY(Messages *messages READ messages CONSTANT)
public:
    explicit AppContext(AppSettings settings, QObject *parent = nullptr);
    ~AppContext() override;

    static AppContext *create(QQmlEngine *, QJSEngine *);

    const AppSettings &settings() const { return m_settings; }
    QString applicationTitle() const { return QStringLiteral("VelMora Player"); }
    QString vendorEndpoint() const { return m_settings.vendorEndpoint; }
    QString placeholderImageEndpoint() const { return m_settings.placeholderImageEndpoint; }
    QString imageProxyEndpoint() const { return m_settings.imageProxyEndpoint; }
    Messages *messages() { return &m_messages; }

private:
    AppSettings m_settings;
    Messages m_messages;
};
