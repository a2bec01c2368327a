/*
 * Tests the report engine, which works in twips. LayOut turns a ReportDesign and ReportRows into a
 * PageModel: pages of placed controls whose texts are already filled in. PaintPage draws one page
 * through a QPainter at a given scale, and WritePdf writes every page of a model to a file. The
 * fixtures below build a small letter-size design, and each test reads the result back by control
 * name through find, findAll and texts. initTestCase fixes the default locale before any test
 * runs, so the expected date and time texts hold.
 */
#include "reports/PageModel.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRows.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zel::report;

namespace {

// Builds a label control at the given position with a fixed size of 2000 x 285 twips. Later
// position checks rely on that size, for example the "when" rect in
// valuesBindByNameOrPositionAndFormat.
Control label(const QString& name, const QString& text, int left, int top = 0) {
    Control c;
    c.name = name;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = 2000;
    c.height = 285;
    return c;
}

// Reuses label for position and size, clears the text, and binds the control to a column by name
// instead.
Control value(const QString& name, const QString& column, int left) {
    Control c = label(name, {}, left);
    c.kind = ControlKind::Value;
    c.column = column;
    return c;
}

// Letter paper with half-inch margins: 15840 - 1440 leaves 14400 twips; a page header of
// 1000 and a footer of 400 leave a body of 13000, room for 13 details of 1000.
ReportDesign smallDesign() {
    ReportDesign d;
    d.name = QStringLiteral("fixture");
    d.pageSize = QPageSize(QPageSize::Letter);
    d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = 720;
    d.pageHeader.height = 1000;
    d.pageHeader.controls = {label("title", "Jobs", 0), label("printed", "%D at %t", 4000)};
    d.detail.height = 1000;
    d.detail.controls = {value("who", "Who", 0), value("when", "When", 3000)};
    Control line;
    line.kind = ControlKind::Line;
    line.name = "rule";
    line.width = 8000;
    d.detail.controls.push_back(line);
    d.pageFooter.height = 400;
    d.pageFooter.controls = {label("page", "%p of %P", 3000)};
    return d;
}

// Each row holds "job n" (counting from 1), a fixed date, and "team k" where k = i / perGroup + 1.
// For example, rows(6, 3) gives team 1 for i = 0..2 and team 2 for i = 3..5. The default of 1000
// keeps every row used here in team 1.
ReportRows rows(int count, int perGroup = 1000) {
    ReportRows r;
    r.columns = QStringList{"Who", "When", "Team"};
    for (int i = 0; i < count; ++i)
        r.rows.push_back({QStringLiteral("job %1").arg(i + 1), QDate(2007, 3, 14),
                          QStringLiteral("team %1").arg(i / perGroup + 1)});
    return r;
}

// A fixed print time, so the %D and %t fields expand to known text.
const QDateTime kPrinted(QDate(2007, 3, 14), QTime(9, 5));

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    // With UK English as the default locale, dates format as dd/MM/yyyy and times as 24-hour
    // hh:mm, which the expected strings assume.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void rowsFillPagesAndNumberThem_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("perPage");
        // Zero rows still give one page with its header and footer, so its footer reads "1 of 1".
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("exactly a page") << 13 << QList<int>{13};
        QTest::newRow("one over") << 14 << QList<int>{13, 1};
        QTest::newRow("three pages") << 30 << QList<int>{13, 13, 4};
    }
    void rowsFillPagesAndNumberThem() {
        QFETCH(int, count);
        QFETCH(QList<int>, perPage);
        const PageModel m = LayOut(smallDesign(), rows(count), kPrinted);
        QCOMPARE(int(m.pages.size()), perPage.size());
        int first = 1;
        for (int p = 0; p < perPage.size(); ++p) {
            const Page& page = m.pages[p];
            // findAll returns one entry per detail laid out on the page, so its size is the number
            // of rows on that page.
            QCOMPARE(int(page.findAll("who").size()), perPage[p]);
            if (perPage[p] > 0) {
                QCOMPARE(page.find("who")->text, QStringLiteral("job %1").arg(first));
                // The body starts under the page header.
                QCOMPARE(page.find("who")->rect.top(), 720 + 1000);
            }
            // first carries the job number expected at the top of the next page: 1, then 14, then
            // 27 for "three pages".
            first += perPage[p];
            // %p expands to the page number and %P to the model's page count, so every page's
            // footer knows the total.
            QCOMPARE(page.find("page")->text,
                     QStringLiteral("%1 of %2").arg(p + 1).arg(perPage.size()));
            // The footer sits at the foot of the page whatever the body holds.
            QCOMPARE(page.find("page")->rect.top(), 15840 - 720 - 400);
            // %D and %t take their text from kPrinted in the UK format.
            QCOMPARE(page.find("printed")->text, QStringLiteral("14/03/2007 at 09:05"));
        }
    }

    void valuesBindByNameOrPositionAndFormat() {
        ReportDesign d = smallDesign();
        // Clearing the column name makes the control bind by position. Index 2 is Team, so "who"
        // shows "team 1".
        d.control("who")->column.clear();
        d.control("who")->columnIndex = 2;
        d.control("when")->format = QStringLiteral("dd MMM yyyy");
        ReportRows r = rows(1);
        // Renaming "When" to "WHEN" shows that the binding by name ignores case.
        r.columns[1] = QStringLiteral("WHEN"); // names compare without case
        // A row of null values lays out as empty texts rather than being dropped.
        r.rows.push_back({QVariant(), QVariant(), QVariant()});
        const PageModel m = LayOut(d, r, kPrinted);
        QCOMPARE(m.pages[0].texts("who"), (QStringList{"team 1", ""}));
        QCOMPARE(m.pages[0].texts("when"), (QStringList{"14 Mar 2007", ""}));
        // Left = margin 720 + control left 3000. Top = margin 720 + header 1000 = 1720. The size
        // comes from label.
        QCOMPARE(m.pages[0].find("when")->rect, QRect(720 + 3000, 1720, 2000, 285));
    }

    void valueFormats() {
        // With an empty format, FormatValue falls back to the locale's short forms; a null value
        // gives an empty string.
        QCOMPARE(FormatValue(QDate(2007, 3, 4), {}), QStringLiteral("04/03/2007"));
        QCOMPARE(FormatValue(QTime(9, 30), {}), QStringLiteral("09:30"));
        QCOMPARE(FormatValue(true, {}), QStringLiteral("Yes"));
        QCOMPARE(FormatValue(42, {}), QStringLiteral("42"));
        QCOMPARE(FormatValue(QVariant(), {}), QString());
    }

    void pageFieldsLeaveOtherPercentSignsAlone() {
        ReportDesign d = smallDesign();
        // Only %p and %P are page fields. "%%" escapes to a single "%", and "100%" and "%x" pass
        // through unchanged.
        d.control("title")->text = QStringLiteral("100% %x %%p %P");
        QCOMPARE(LayOut(d, rows(1), kPrinted).pages[0].find("title")->text,
                 QStringLiteral("100% %x %p 1"));
    }

    void groupsBreakWithHeadersAndFooters() {
        ReportDesign d = smallDesign();
        Group g;
        g.column = QStringLiteral("Team");
        g.header.height = 500;
        g.header.controls = {value("team", "Team", 0)};
        g.footer.height = 500;
        g.footer.controls = {label("end", "end of team", 0)};
        d.groups.push_back(g);
        // Two teams of three: header, 3 details, footer = 4000 each, both on one page.
        PageModel m = LayOut(d, rows(6, 3), kPrinted);
        QCOMPARE(int(m.pages.size()), 1);
        QCOMPARE(m.pages[0].texts("team"), (QStringList{"team 1", "team 2"}));
        QCOMPARE(int(m.pages[0].findAll("end").size()), 2);
        // The second team's header follows the first team's 500 + 3 x 1000 + 500 = 4000 twips from
        // the body top at 1720.
        QCOMPARE(m.pages[0].findAll("team")[1]->rect.top(), 1720 + 4000);

        // A new page for each team, and none after the last.
        d.groups[0].newPageEachGroup = true;
        // Nine rows three to a team make three teams, so three pages, each numbered out of 3.
        m = LayOut(d, rows(9, 3), kPrinted);
        QCOMPARE(int(m.pages.size()), 3);
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(m.pages[p].texts("team"), QStringList{QStringLiteral("team %1").arg(p + 1)});
            QCOMPARE(int(m.pages[p].findAll("who").size()), 3);
            QCOMPARE(m.pages[p].find("page")->text, QStringLiteral("%1 of 3").arg(p + 1));
        }
    }

    void groupHeaderKeepsWithItsFirstRow() {
        ReportDesign d = smallDesign();
        Group g;
        g.column = QStringLiteral("Team");
        g.header.height = 500;
        g.header.controls = {value("team", "Team", 0)};
        d.groups.push_back(g);
        // Team 1: header + 12 rows = 12500 of 13000; team 2's header would fit but its first
        // row would not, so both go over.
        const PageModel m = LayOut(d, rows(14, 12), kPrinted);
        QCOMPARE(int(m.pages.size()), 2);
        QCOMPARE(m.pages[0].texts("team"), QStringList{"team 1"});
        QCOMPARE(m.pages[1].texts("team"), QStringList{"team 2"});
        // On page 2 the carried-over header starts at the body top, 720 + 1000.
        QCOMPARE(m.pages[1].find("team")->rect.top(), 1720);
    }

    void pageBreakAfterLeavesNoBlankPage() {
        ReportDesign d = smallDesign();
        // A break after every detail gives one page per row; the break after the last row adds no
        // empty fourth page.
        d.detail.pageBreakAfter = true;
        const PageModel m = LayOut(d, rows(3), kPrinted);
        QCOMPARE(int(m.pages.size()), 3);
        QCOMPARE(m.pages[2].find("page")->text, QStringLiteral("3 of 3"));
    }

    void orientationTurnsThePage() {
        ReportDesign d = smallDesign();
        // Portrait letter paper is 8.5 x 11 inches at 1440 twips an inch, which is 12240 x 15840.
        QCOMPARE(LayOut(d, rows(1), kPrinted).pageSize, QSize(12240, 15840));
        d.orientation = Orientation::Landscape;
        const PageModel m = LayOut(d, rows(30), kPrinted);
        QCOMPARE(m.pageSize, QSize(15840, 12240));
        // 12240 - 1440 - 1400 leaves room for 9 rows.
        QCOMPARE(int(m.pages[0].findAll("who").size()), 9);
        QCOMPARE(m.pages[0].find("page")->rect.top(), 12240 - 720 - 400);
    }

    void paintsTextsAndLinesWhereTheModelPutsThem() {
        const PageModel m = LayOut(smallDesign(), rows(1), kPrinted);
        // 1440 twips to 96 pixels: 15 twips a pixel.
        QImage image(816, 1056, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPage(painter, m.pages[0], 1.0 / 15);
        painter.end();
        // inkIn scales a twip rect to pixels, keeps each side at least one pixel, and returns true
        // at the first pixel that is not white.
        const auto inkIn = [&](const QRect& twips) {
            const QRect px(twips.left() / 15, twips.top() / 15, std::max(1, twips.width() / 15),
                           std::max(1, twips.height() / 15));
            for (int y = px.top(); y <= px.bottom(); ++y)
                for (int x = px.left(); x <= px.right(); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
            return false;
        };
        QVERIFY(inkIn(m.pages[0].find("who")->rect));
        // The rule's rect is widened by 15 twips (one pixel) above and below, so a line drawn on
        // the edge of its rect is still found.
        QVERIFY(inkIn(m.pages[0].find("rule")->rect.adjusted(0, -15, 0, 15)));
        QVERIFY(!inkIn(QRect(720, 5000, 8000, 3000))); // nothing below the one row
    }

    void writesAPdfOfEveryPage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.pdf");
        // 30 rows split 13, 13 and 4, so the file must hold three pages.
        QVERIFY(WritePdf(LayOut(smallDesign(), rows(30), kPrinted), path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        // Each page object carries "/Type /Page" followed by a line end, a space or a slash.
        // Counting only those four forms leaves out the "/Type /Pages" tree node.
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                     pdf.count("/Type /Page ") + pdf.count("/Type /Page/"),
                 3);
        // WritePdf reports failure with false when the target folder does not exist.
        QVERIFY(
            !WritePdf(LayOut(smallDesign(), rows(1), kPrinted), dir.filePath("no/such/dir.pdf")));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
