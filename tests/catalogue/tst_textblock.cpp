#include "catalogue/TextBlock.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestTextBlock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each text reads as the ordinary concatenation of its parts would, UTF-8 decoded as
    // QString::fromUtf8 does.
    void textsReadAsTheirParts()
    {
        const QString server = u"http://panel.example:8080"_s;
        const std::string_view accented = "Caf\xc3\xa9 \xc3\xbaltimo";
        const std::string_view invalid = "ab\xff\xc3";
        const std::string_view bom = "\xef\xbb\xbfT\xc3\xadtulo";
        TextBlock texts;
        const int a = texts.add(server, u"/", std::string_view("images/1.png"));
        const int b = texts.add(accented);
        const int c = texts.add(QLatin1StringView("vod_"), std::string_view("123"), invalid);
        const int d = texts.add(std::string_view());
        const int e = texts.add(bom, QStringView(u" – fin"));
        QCOMPARE(texts.text(a), u"http://panel.example:8080/images/1.png"_s);
        QCOMPARE(texts.text(b), QString::fromUtf8(accented.data(), qsizetype(accented.size())));
        QCOMPARE(texts.text(c), u"vod_123"_s + QString::fromUtf8(invalid.data(), 4));
        QVERIFY(texts.text(d).isEmpty());
        QCOMPARE(texts.text(e), QString::fromUtf8(bom.data(), qsizetype(bom.size())) + u" – fin"_s);
        // As every QString's own data, each ends with a terminator.
        const QString first = texts.text(a);
        QCOMPARE(first.utf16()[first.size()], u'\0');
    }

    // The texts outlive the block and each other in any order, and one changed later leaves
    // the others as they were (run under AddressSanitizer, a freed block would show).
    void textsOutliveTheBlockAndEachOther()
    {
        QString first, second, third;
        {
            auto texts = std::make_unique<TextBlock>();
            const int a = texts->add(QStringView(u"first"));
            const int b = texts->add(QStringView(u"second"));
            const int c = texts->add(QStringView(u"third"));
            first = texts->text(a);
            second = texts->text(b);
            third = texts->text(c);
        }
        first.append(u" changed");
        QCOMPARE(first, u"first changed"_s);
        QCOMPARE(second, u"second"_s);
        third = QString();
        // The last one left owns the block alone: it grows in place over what the others held,
        // then past the block's end.
        second.append(QString(5, u'x'));
        QCOMPARE(second, u"second"_s + QString(5, u'x'));
        second.append(QString(200, u'y'));
        QCOMPARE(second, u"second"_s + QString(5, u'x') + QString(200, u'y'));
        QCOMPARE(first, u"first changed"_s);
    }
};

QTEST_APPLESS_MAIN(TestTextBlock)
#include "tst_textblock.moc"
