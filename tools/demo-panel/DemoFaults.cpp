/*
 * Turns "--fault" option texts into a map from request kind to fault, and tells from that map
 * which fault a request gets. add() checks one text and stores the result; for a request,
 * kindOfAction() names the kind of a panel action and find() looks it up, falling back to "all".
 * describe() turns the map back into option text. kinds() is the one list behind the validation,
 * the error text and the order of the description. Nothing here locks, so all calls to add() must
 * come before threads share the object.
 */
#include "DemoFaults.h"

namespace {

const QString kAll = QStringLiteral("all");

// Whole numbers only: "20s" or "5e2" are mistakes worth a message, not a guess.
std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt() would take "+20", so the sign is refused separately; empty or overflowing text
    // leaves ok false.
    if (!ok || value < low || value > high || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

} // namespace

QStringList DemoFaults::kinds()
{
    return {QStringLiteral("account"),     QStringLiteral("categories"), QStringLiteral("streams"),
            QStringLiteral("series-info"), QStringLiteral("vod-info"),   QStringLiteral("vendor"),
            QStringLiteral("images"),      QStringLiteral("media"),      kAll};
}

QString DemoFaults::kindOfAction(const QString &action)
{
    if (action.isEmpty())
        return QStringLiteral("account");
    if (action == u"get_live_categories" || action == u"get_vod_categories" ||
        action == u"get_series_categories")
        return QStringLiteral("categories");
    if (action == u"get_live_streams" || action == u"get_vod_streams" || action == u"get_series")
        return QStringLiteral("streams");
    if (action == u"get_series_info")
        return QStringLiteral("series-info");
    if (action == u"get_vod_info")
        return QStringLiteral("vod-info");
    // add() can never store an empty kind, so for such an action find() gives only a fault set for
    // "all".
    return {};
}

bool DemoFaults::add(const QString &option, QString *error)
{
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    const QString kind = option.left(equals);
    // Without "=", indexOf() gives -1 and left(-1) returns the whole text, so a bare "all" would
    // pass as a known kind but for the first test.
    if (equals < 0 || !kinds().contains(kind)) {
        *error = QStringLiteral("--fault %1: KIND=MODE with KIND one of %2")
                     .arg(option, kinds().join(QStringLiteral(", ")));
        return false;
    }
    const QString modeText = option.mid(equals + 1);
    const qsizetype colon = modeText.indexOf(QLatin1Char(':'));
    const QString mode = modeText.left(colon);
    // "slow" has no argument and keeps the default delay, while "slow:" has an empty one, which
    // number() rejects. "error:404" splits into the mode "error" and the argument "404".
    const std::optional<QString> argument =
        colon < 0 ? std::nullopt : std::optional<QString>(modeText.mid(colon + 1));

    Fault fault;
    if (mode == u"slow") {
        fault.mode = Mode::Slow;
        if (argument) {
            const std::optional<int> seconds = number(*argument, 1, 3600);
            if (!seconds) {
                *error =
                    QStringLiteral("--fault %1: slow takes seconds from 1 to 3600").arg(option);
                return false;
            }
            fault.delay = std::chrono::seconds(*seconds);
        }
    } else if (mode == u"error") {
        fault.mode = Mode::Error;
        if (argument) {
            const std::optional<int> status = number(*argument, 400, 599);
            if (!status) {
                *error =
                    QStringLiteral("--fault %1: error takes a status from 400 to 599").arg(option);
                return false;
            }
            fault.status = *status;
        }
    } else if ((mode == u"badjson" || mode == u"html" || mode == u"drop") && !argument) {
        fault.mode = mode == u"badjson" ? Mode::BadJson : mode == u"html" ? Mode::Html : Mode::Drop;
    } else {
        *error = QStringLiteral("--fault %1: MODE is slow[:SECONDS], error[:CODE], badjson, html "
                                "or drop")
                     .arg(option);
        return false;
    }
    // Reached only with a valid text, so a rejected option leaves the map as it was.
    m_faults[kind] = fault;
    return true;
}

std::optional<DemoFaults::Fault> DemoFaults::find(const QString &kind) const
{
    auto found = m_faults.find(kind);
    if (found == m_faults.end())
        found = m_faults.find(kAll);
    if (found == m_faults.end())
        return std::nullopt;
    return found->second;
}

QStringList DemoFaults::describe() const
{
    QStringList lines;
    // Walks kinds() rather than the map, whose sorted keys would put "all" ahead of "categories".
    for (const QString &kind : kinds()) {
        const auto found = m_faults.find(kind);
        if (found == m_faults.end())
            continue;
        const Fault &fault = found->second;
        QString mode;
        switch (fault.mode) {
        case Mode::Slow:
            // A plain "slow" comes out as "slow:20", which add() accepts again.
            mode = QStringLiteral("slow:%1").arg(fault.delay.count());
            break;
        case Mode::Error:
            mode = QStringLiteral("error:%1").arg(fault.status);
            break;
        case Mode::BadJson:
            mode = QStringLiteral("badjson");
            break;
        case Mode::Html:
            mode = QStringLiteral("html");
            break;
        case Mode::Drop:
            mode = QStringLiteral("drop");
            break;
        }
        lines << kind + QLatin1Char('=') + mode;
    }
    return lines;
}
