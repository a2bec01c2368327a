#include "board/ui/ShapedLines.h"

#include <QFontMetricsF>
#include <QTest>

using namespace zel;

class TestShapedLines : public QObject {
    Q_OBJECT

private slots:
    // A line is shown whole when it fits, else cut with an ellipsis to the width; a text the
    // layout would break is kept to be drawn as text.
    void fitsTheWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("shaped");
        QTest::newRow("fits") << "Boiler service" << 1e6 << true << true;
        QTest::newRow("too wide") << "Boiler service" << 600.0 << false << true;
        QTest::newRow("empty") << "" << 100.0 << true << false;
        QTest::newRow("two lines") << "Boiler\nservice" << 1e6 << true << false;
    }
    void fitsTheWidth() {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(bool, whole);
        QFETCH(bool, shaped);
        QFont font;
        font.setPixelSize(160); // twips, as the board draws
        const QFontMetricsF fm(font);
        ShapedLines lines;
        const ShapedLines::Line line = lines.line(font, text, width);
        QCOMPARE(line.text == text, whole);
        if (!whole) {
            QVERIFY(line.text.endsWith(QChar(0x2026)));
            QCOMPARE(line.text, fm.elidedText(text, Qt::ElideRight, width));
        }
        QVERIFY(line.advance <= width);
        QCOMPARE(line.advance, fm.horizontalAdvance(line.text));
        QCOMPARE(!line.asText, shaped);
        if (shaped) QCOMPARE(line.shaped.text(), line.text);
    }

    // The same text in another width is fitted anew, not taken from the first.
    void widthIsPartOfTheLine() {
        QFont font;
        font.setPixelSize(160);
        ShapedLines lines;
        const QString text = QStringLiteral("Annual gas check");
        QCOMPARE(lines.line(font, text, 1e6).text, text);
        QVERIFY(lines.line(font, text, 600).text != text);
        QCOMPARE(lines.line(font, text, 1e6).text, text);
    }

    // A font's metrics are kept with its lines and forgotten with them, as the board's fonts
    // change in place when its settings change.
    void metricsFollowTheFont() {
        QFont font;
        font.setPixelSize(160);
        ShapedLines lines;
        QCOMPARE(lines.metrics(font).height, QFontMetricsF(font).height());
        font.setPixelSize(320);
        lines.clear();
        QCOMPARE(lines.metrics(font).height, QFontMetricsF(font).height());
        QCOMPARE(lines.metrics(font).ascent, QFontMetricsF(font).ascent());
    }
};

QTEST_MAIN(TestShapedLines)
#include "tst_shapedlines.moc"
