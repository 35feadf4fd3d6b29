#include "DataProtector.h"

// <wincrypt.h> uses types that <windows.h> declares. The formatter sorts includes only within a
// run of #include lines, so the comment between the two keeps this order.
#include <windows.h>
// after <windows.h>
#include <wincrypt.h>

namespace {

// DPAPI under the user's logon credentials; the entropy keeps other programs of the same user
// from opening our values by accident.
class DpapiDataProtector : public DataProtector
{
public:
    std::optional<QString> protect(const QString &plain) override
    {
        QByteArray bytes = plain.toUtf8();
        DATA_BLOB in{DWORD(bytes.size()), reinterpret_cast<BYTE *>(bytes.data())};
        DATA_BLOB entropy = entropyBlob();
        DATA_BLOB out{};
        if (!CryptProtectData(&in, L"", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                              &out))
            return std::nullopt;
        const QByteArray sealed(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
        LocalFree(out.pbData);
        return mark(u"dpapi", QString::fromLatin1(sealed.toBase64()));
    }

    std::optional<QString> unprotect(const QString &stored) override
    {
        if (!isProtected(stored))
            return stored;
        if (schemeOf(stored) != QStringView(u"dpapi"))
            return std::nullopt;
        auto decoded = QByteArray::fromBase64Encoding(payloadOf(stored).toLatin1(),
                                                      QByteArray::Base64Encoding |
                                                          QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        QByteArray &sealed = *decoded;
        DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE *>(sealed.data())};
        DATA_BLOB entropy = entropyBlob();
        DATA_BLOB out{};
        if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                                &out))
            return std::nullopt;
        const QString plain =
            QString::fromUtf8(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
        SecureZeroMemory(out.pbData, out.cbData);
        LocalFree(out.pbData);
        return plain;
    }

private:
    static DATA_BLOB entropyBlob()
    {
        static char entropy[] = "velmora-player data v1";
        return DATA_BLOB{DWORD(sizeof entropy - 1), reinterpret_cast<BYTE *>(entropy)};
    }
};

} // namespace

std::unique_ptr<DataProtector> DataProtector::createForCurrentUser()
{
    return std::make_unique<DpapiDataProtector>();
}
