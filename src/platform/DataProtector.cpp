#include "DataProtector.h"

namespace {

constexpr QStringView kMark = u"enc1:";

bool isSchemeChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

// Length of the scheme name after the mark, or -1 when the value is not marked.
qsizetype schemeLength(QStringView value)
{
    if (!value.startsWith(kMark))
        return -1;
    const QStringView rest = value.mid(kMark.size());
    qsizetype i = 0;
    while (i < rest.size() && isSchemeChar(rest[i]))
        ++i;
    if (i == 0 || i >= rest.size() || rest[i] != u':')
        return -1;
    return i;
}

} // namespace

DataProtector::~DataProtector() = default;

QCoro::Task<> DataProtector::prepare()
{
    co_return;
}

bool DataProtector::isProtected(QStringView value)
{
    return schemeLength(value) > 0;
}

QStringView DataProtector::schemeOf(QStringView value)
{
    const qsizetype length = schemeLength(value);
    return length > 0 ? value.mid(kMark.size(), length) : QStringView();
}

QStringView DataProtector::payloadOf(QStringView value)
{
    const qsizetype length = schemeLength(value);
    return length > 0 ? value.mid(kMark.size() + length + 1) : QStringView();
}

QString DataProtector::mark(QStringView scheme, QStringView payload)
{
    QString out;
    out.reserve(kMark.size() + scheme.size() + 1 + payload.size());
    out.append(kMark).append(scheme).append(u':').append(payload);
    return out;
}
