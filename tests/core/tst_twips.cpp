#include "core/Twips.h"

#include <QTest>

using namespace zel;

class TestTwips : public QObject {
    Q_OBJECT

private slots:
    // To the nearest pixel; a half pixel, which only fractional twips reach, goes to even.
    void toPixelsRoundsToNearestHalvesToEven_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("just under half") << 7.0 << 0;
        QTest::newRow("just over half") << 8.0 << 1;
        QTest::newRow("one pixel") << 15.0 << 1;
        QTest::newRow("22") << 22.0 << 1;
        QTest::newRow("23") << 23.0 << 2;
        QTest::newRow("a card width") << 1700.0 << 113;
        QTest::newRow("half, to even 0") << 7.5 << 0;
        QTest::newRow("one and a half, to even 2") << 22.5 << 2;
        QTest::newRow("two and a half, to even 2") << 37.5 << 2;
        QTest::newRow("negative, just under half") << -7.0 << 0;
        QTest::newRow("negative, just over half") << -8.0 << -1;
        QTest::newRow("negative half, to even 0") << -7.5 << 0;
        QTest::newRow("negative one and a half") << -22.5 << -2;
    }
    void toPixelsRoundsToNearestHalvesToEven() {
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QCOMPARE(Twips::toPixels(twips), pixels);
    }

    void pointsAndRectsRoundEachPart() {
        QCOMPARE(Twips::toPixels(QPointF(22.5, -8)), QPoint(2, -1));
        QCOMPARE(Twips::toPixels(QRect(1590, 50, 1700, 8)), QRect(106, 3, 113, 1));
    }

    void pixelsToTwipsIsExactAndRoundTrips() {
        QCOMPARE(Twips::fromPixels(1920), 28800);
        QCOMPARE(Twips::fromPixels(-3), -45);
        for (int px : {-100, -1, 0, 1, 2, 7, 8, 1080})
            QCOMPARE(Twips::toPixels(Twips::fromPixels(px)), px);
        QCOMPARE(Twips::fromPixels(1) * Twips::kPixelScale, 1.0);
    }
};

QTEST_APPLESS_MAIN(TestTwips)
#include "tst_twips.moc"
