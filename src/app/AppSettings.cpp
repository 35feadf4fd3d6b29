/*
 * Works out the deployment endpoints and checks them before anything uses them. Loading starts
 * from the compiled-in values, lets the ini file replace the keys it contains, then lets the
 * command line replace the options that were given. Checks run only on the final result, so a bad
 * value that a later source replaces does no harm. The caller gets either complete settings or an
 * error text with no settings.
 */
#include "AppSettings.h"

#include "AppSettingsDefaults.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

const QString kVendor = QStringLiteral("vendorEndpoint");
const QString kPanelServers = QStringLiteral("builtInPanelServers");
const QString kPlaceholder = QStringLiteral("placeholderImageEndpoint");
const QString kProxy = QStringLiteral("imageProxyEndpoint");

QStringList splitList(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out << trimmed;
    }
    return out;
}

// QSettings turns a value with commas into a list; an endpoint is one text either way.
QString iniText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',').trimmed();
    return value.toString().trimmed();
}

bool isHttpUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Paths are appended to endpoints as text, so one trailing "/" would double.
QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

} // namespace

AppSettings AppSettings::compiledDefaults()
{
    AppSettings s;
    s.vendorEndpoint = QStringLiteral(VELMORA_DEFAULT_VENDOR_ENDPOINT);
    s.builtInPanelServers = splitList(QStringLiteral(VELMORA_DEFAULT_PANEL_SERVERS));
    s.placeholderImageEndpoint = QStringLiteral(VELMORA_DEFAULT_PLACEHOLDER_IMAGE_ENDPOINT);
    s.imageProxyEndpoint = QStringLiteral(VELMORA_DEFAULT_IMAGE_PROXY_ENDPOINT);
    return s;
}

LoadedSettings AppSettings::load(const QStringList &arguments, const QString &iniPath)
{
    AppSettings s = compiledDefaults();

    // A missing file is not an error and leaves the defaults. A key that is present replaces its
    // default even when its value is empty, which is how the ini file can turn the vendor service
    // off.
    if (QFileInfo::exists(iniPath)) {
        QSettings ini(iniPath, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            return {std::nullopt, QStringLiteral("%1 cannot be read").arg(iniPath)};
        if (ini.contains(kVendor))
            s.vendorEndpoint = iniText(ini.value(kVendor));
        if (ini.contains(kPanelServers)) {
            const QVariant v = ini.value(kPanelServers);
            s.builtInPanelServers = v.typeId() == QMetaType::QStringList
                                        ? splitList(v.toStringList().join(u';'))
                                        : splitList(v.toString());
        }
        if (ini.contains(kPlaceholder))
            s.placeholderImageEndpoint = iniText(ini.value(kPlaceholder));
        if (ini.contains(kProxy))
            s.imageProxyEndpoint = iniText(ini.value(kProxy));
    }

    QCommandLineParser parser;
    const QCommandLineOption vendor(QStringLiteral("vendor-endpoint"),
                                    QStringLiteral("Vendor service base URL."),
                                    QStringLiteral("url"));
    const QCommandLineOption panel(
        QStringLiteral("panel-server"),
        QStringLiteral("Built-in panel server (repeat for more, in order)."),
        QStringLiteral("url"));
    const QCommandLineOption placeholder(QStringLiteral("placeholder-image-endpoint"),
                                         QStringLiteral("Placeholder image service base URL."),
                                         QStringLiteral("url"));
    const QCommandLineOption proxy(QStringLiteral("image-proxy-endpoint"),
                                   QStringLiteral("Image proxy service base URL."),
                                   QStringLiteral("url"));
    parser.addOptions({vendor, panel, placeholder, proxy});
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would end the program itself.
    if (!parser.parse(arguments))
        return {std::nullopt, parser.errorText()};
    if (parser.isSet(vendor))
        s.vendorEndpoint = parser.value(vendor).trimmed();
    // Servers from the command line replace the whole earlier list; they are not added to it.
    if (parser.isSet(panel))
        s.builtInPanelServers = splitList(parser.values(panel).join(u';'));
    if (parser.isSet(placeholder))
        s.placeholderImageEndpoint = parser.value(placeholder).trimmed();
    if (parser.isSet(proxy))
        s.imageProxyEndpoint = parser.value(proxy).trimmed();

    const auto invalid = [](const QString &name, const QString &value) {
        // Both placeholders are filled in one call, so a "%20" inside the value is shown as it was
        // typed.
        return LoadedSettings{
            std::nullopt,
            QStringLiteral("The setting %1 must be an absolute http or https URL, not \"%2\".")
                .arg(name, value)};
    };
    // Only the vendor endpoint may be empty. An empty server list also passes, as the loop below
    // has nothing to check.
    if (!s.vendorEndpoint.isEmpty() && !isHttpUrl(s.vendorEndpoint))
        return invalid(kVendor, s.vendorEndpoint);
    for (const QString &server : std::as_const(s.builtInPanelServers)) {
        if (!isHttpUrl(server))
            return invalid(kPanelServers, server);
    }
    if (!isHttpUrl(s.placeholderImageEndpoint))
        return invalid(kPlaceholder, s.placeholderImageEndpoint);
    if (!isHttpUrl(s.imageProxyEndpoint))
        return invalid(kProxy, s.imageProxyEndpoint);

    s.vendorEndpoint = withoutTrailingSlash(s.vendorEndpoint);
    s.placeholderImageEndpoint = withoutTrailingSlash(s.placeholderImageEndpoint);
    s.imageProxyEndpoint = withoutTrailingSlash(s.imageProxyEndpoint);
    return {s, {}};
}
