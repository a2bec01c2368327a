#include "core/WinColour.h"

#include <QTest>

using namespace zel;

class TestWinColour : public QObject {
    Q_OBJECT

private slots:
    void contrast_data() {
        QTest::addColumn<qlonglong>("colour");
        QTest::addColumn<qlonglong>("text");
        QTest::newRow("black") << 0LL << 0xFFFFFFLL;
        QTest::newRow("white") << 0xFFFFFFLL << 0LL;
        QTest::newRow("two dark parts") << 0x00FF00LL - 0x8000LL << 0xFFFFFFLL;
        QTest::newRow("one dark part") << 0x00FFFFLL << 0LL;
        QTest::newRow("mid grey") << 0x808080LL << 0LL;
        QTest::newRow("just below mid grey") << 0x7F7F7FLL << 0xFFFFFFLL;
        QTest::newRow("red, an exception") << 255LL << 0LL;
        QTest::newRow("green, an exception") << 65280LL << 0LL;
        QTest::newRow("bright green, an exception") << 0x40FF00LL << 0LL;
        QTest::newRow("purple, an exception") << 0x800080LL << 0xFFFFFFLL;
        QTest::newRow("blue") << 0xFF0000LL << 0xFFFFFFLL;
        // A system colour shows as the light button face, so its text is black.
        QTest::newRow("system button face") << -2147483633LL << 0LL;
        QTest::newRow("above white") << 0x1000000LL << 0LL;
    }
    void contrast() {
        QFETCH(qlonglong, colour);
        QFETCH(qlonglong, text);
        QCOMPARE(qlonglong(WinColour(long(colour)).contrast().value()), text);
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("decimal") << "16744703" << true << 16744703LL;
        QTest::newRow("blanks around") << " 255 " << true << 255LL;
        QTest::newRow("zero is black") << "0" << true << 0LL;
        QTest::newRow("a system colour") << "-2147483633" << true << -2147483633LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("blanks") << "  " << false << 0LL;
        QTest::newRow("not a number") << "red" << false << 0LL;
        QTest::newRow("a fraction") << "1.5" << false << 0LL;
        QTest::newRow("hexadecimal") << "0xFF" << false << 0LL;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(qlonglong, value);
        const std::optional<WinColour> c = WinColour::parse(text);
        QCOMPARE(c.has_value(), read);
        if (read) QCOMPARE(qlonglong(c->value()), value);
        const WinColour fallback(4210752);
        QCOMPARE(WinColour::parse(text, fallback), read ? WinColour(long(value)) : fallback);
    }

    // Red is the low byte, blue the high one; a system colour has no fixed value.
    void toAndFromQColor() {
        QCOMPARE(WinColour(0x804020).toQColor(), QColor(0x20, 0x40, 0x80));
        QCOMPARE(WinColour::fromRgb(0x20, 0x40, 0x80).value(), 0x804020L);
        QCOMPARE(WinColour::fromQColor(QColor(0x20, 0x40, 0x80)), WinColour(0x804020));
        for (long v : {0L, 255L, 65280L, 0xFF0000L, 0xFFFFFFL, 16744703L})
            QCOMPARE(WinColour::fromQColor(WinColour(v).toQColor()).value(), v);
        QVERIFY(!WinColour(-1).isFixed());
        QCOMPARE(WinColour(-1).toQColor(), QColor(240, 240, 240));
        QCOMPARE(WinColour(0x1000000).toQColor(), QColor(240, 240, 240));
    }
};

QTEST_APPLESS_MAIN(TestWinColour)
#include "tst_wincolour.moc"
