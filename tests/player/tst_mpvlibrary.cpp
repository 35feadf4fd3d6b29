// Loading libmpv: a library that is tried and turned down is not kept loaded.
#include "player/MpvLibrary.h"

#include <QFile>
#include <QTest>
#include <dlfcn.h>

namespace {

// Whether the process holds `path` loaded, without loading it.
bool isLoaded(const QString &path)
{
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

} // namespace

class TestMpvLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void libraryWhoseCoreCannotBeCreatedIsUnloaded()
    {
        const QString fake = QStringLiteral(FAKE_LIBMPV_PATH);
        qputenv("LIBMPV_LIBRARY_PATH", QFile::encodeName(fake));
        const MpvLibrary::LoadResult result = MpvLibrary::load();
        QVERIFY(!result.attempts.isEmpty());
        QCOMPARE(result.attempts.first(), fake + QStringLiteral(": mpv_create() failed"));
        QVERIFY(result.loadedFrom != fake);
        QVERIFY(!isLoaded(fake));
    }
};

QTEST_GUILESS_MAIN(TestMpvLibrary)
#include "tst_mpvlibrary.moc"
