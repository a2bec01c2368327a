/*
 * Tests the day reports, checking each PageModel from RunDayReport by item name for its text and
 * rectangle. The DayBoard fixture gives a five-panel board with a dated title, aliased fields and
 * one hidden alias, and each test adds cards. The fixture's prompter is given its answers before a
 * run and records each message and title, so a test checks both the questions asked and what was
 * printed. Tests change the context's board, options, view and session between runs of one fixture
 * to show how each setting chooses and orders the cards. A run that prints nothing returns an
 * empty optional.
 */
#include "ProjectFixture.h"
#include "reports/DayReports.h"
#include "store/DayReportStore.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPdfWriter>
#include <QtTest>

using namespace zel;
using namespace zel::report;

namespace {

// Pages are laid out from the design's top margin; the card report's detail starts under
// its page header of 528, with a left margin of 1080.
constexpr int kLeft = 1080;
// Detail items are checked at their design rectangle shifted by kLeft and kCardTop: txtValue_0's
// design point (1584, 288) is expected at (2664, 1536).
constexpr int kCardTop = 720 + 528;

// Each test builds its own DayBoard, so database changes and queued prompter answers never carry
// from one test to the next.
struct DayBoard : ProjectFixture {
    DayBoard() {
        ctx.board.Use_Date = true;
        ctx.board.PanelCount = 5;
        ctx.texts.SystemTitle = QStringLiteral("Service Board - Wednesday 14 March 2007");
        // Each panel is named by joining the text 'Panel ' to its number, so the Engineer field of
        // a panel 1 card prints 'Panel 1'.
        db().execute("UPDATE tblPanel SET Display_name = 'Panel ' & Panel");
        db().execute("UPDATE tblTCA SET Display_name = 'Customer', Showme = True "
                     "WHERE Zel_Cardname = 'lblZel3'");
        // Zel7 gets an alias but is hidden, so the card report captions it with its column name
        // Zel7 (see lblCaption_11 below).
        db().execute("UPDATE tblTCA SET Display_name = 'Hidden', Showme = False "
                     "WHERE Zel_Cardname = 'lblZel7'");
        db().execute("UPDATE tblTCA SET Display_name = 'Engineer', Showme = True "
                     "WHERE Zel_Cardname = 'lblOwning_Panel'");
    }
    // Every card gets the same times (09:30 to 11:00) and the same Zel7, Zel20 and memo values. An
    // invalid end date gives a card that ends on its start day. The number returned is what the
    // card report prints in txtValue_24.
    int card(int panel, const QDate& start, const QString& customer, const QDate& end = {}) {
        return insertCard({{"Owning_Panel", panel},
                           {"Zel_Start", start},
                           {"Zel_End", end.isValid() ? end : start},
                           {"Start_Time", QTime(9, 30)},
                           {"End_Time", QTime(11, 0)},
                           {"Zel3", customer},
                           {"Zel7", "seven"},
                           {"Zel20", "twenty"},
                           {"Zel_memo", "Ring first"},
                           {"Removed", false}});
    }
    std::optional<PageModel> run(DayReportKind kind) { return RunDayReport(ctx, kind); }
};

const QDate kDay(2007, 3, 14);

} // namespace

class TestDayReports : public QObject {
    Q_OBJECT
private slots:
    // The UK locale makes short dates print day first, as in 14/03/2007, and the expected texts
    // depend on it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // A date written with its month's name fits its box in the PDF, where a twip is a dot.
    void cardDatesFitTheirBoxes() {
        QBuffer sink;
        QPdfWriter pdf(&sink);
        pdf.setResolution(1440);
        int dates = 0;
        for (const Control& c : ZelCardDesign({}, "Board").detail.controls) {
            // Only the two date boxes are measured. The count check after the loop fails if the
            // design renames or drops either one.
            if (c.name != "txtValue_0" && c.name != "txtValue_1") continue;
            ++dates;
            QFont font(c.font.family);
            font.setPointSizeF(c.font.points);
            QVERIFY2(QFontMetricsF(font, &pdf).horizontalAdvance("13 Dec 2026") <= c.width,
                     qPrintable(c.name));
        }
        QCOMPARE(dates, 2);
    }

    void cardReportPrintsEachCardAsATCard() {
        DayBoard b;
        const int third = b.card(3, kDay, "Carter");
        const int first = b.card(1, kDay, "Adams");
        const int firstAgain = b.card(1, kDay, "Baker");
        b.card(2, kDay.addDays(1), "Tomorrow");
        // Only one answer is queued: No ends the single-panel question, so no panel number is
        // asked for.
        b.prompter.answers << Prompter::No; // not a single panel
        const auto m = b.run(DayReportKind::Cards);
        QVERIFY(m);
        QCOMPARE(b.prompter.messages(), QStringList{"Do you want to print a single panel"});
        QCOMPARE(b.prompter.calls[0].title, QStringLiteral("Single Panel Request"));
        // A card to a page, by panel and then by reference.
        QCOMPARE(int(m->pages.size()), 3);
        // The Tomorrow card is not on kDay, so three pages remain. Panel 1's two cards come first
        // in insertion order, then panel 3's.
        QCOMPARE(m->texts("txtValue_2"), (QStringList{"Adams", "Baker", "Carter"}));
        QCOMPARE(m->texts("txtValue_24"),
                 (QStringList{QString::number(first), QString::number(firstAgain),
                              QString::number(third)}));
        QCOMPARE(m->texts("lblPage"), (QStringList{"1 of 3", "2 of 3", "3 of 3"}));
        // The printed date is checked only on the first page.
        QCOMPARE(m->texts("lblPrinted")[0], QStringLiteral("14/03/2007"));

        const Page& page = m->pages[0];
        QCOMPARE(page.find("lblTitle")->text, b.ctx.texts.SystemTitle);
        // The title is placed from the page margins, 144 inside the left margin and 144 below the
        // top margin of 720, not under the card header.
        QCOMPARE(page.find("lblTitle")->rect, QRect(kLeft + 144, 720 + 144, 3744, 285));
        // Every field where the layout puts it, with its caption.
        struct Expect {
            const char* item;
            QString text;
            QRect rect;
        };
        // These rectangles are in detail-section coordinates. The loop below shifts each one by
        // kLeft and kCardTop before comparing.
        const QList<Expect> expected = {
            {"txtValue_0", "14/03/2007", {1584, 288, 1140, 285}},
            {"txtValue_1", "14/03/2007", {1584, 576, 1140, 285}},
            {"lblCaption_7", "Customer", {288, 864, 1140, 285}},
            {"txtValue_2", "Adams", {1584, 864, 2880, 285}},
            {"lblCaption_11", "Zel7", {288, 2016, 1140, 285}}, // hidden alias: the column's name
            {"txtValue_6", "seven", {1584, 2016, 2880, 285}},
            {"lblCaption_2", "Start_Time", {2736, 288, 855, 285}},
            {"txtValue_7", "09:30", {3744, 288, 864, 285}},
            {"txtValue_8", "11:00", {3744, 576, 864, 285}},
            {"lblCaption_4", "Engineer", {4608, 288, 1155, 285}},
            {"txtValue_9", "Panel 1", {5904, 288, 2736, 285}},
            {"txtValue_24", QString::number(first), {5904, 567, 1466, 285}},
            {"lblCaption_24", "Zel20", {2448, 4464, 1140, 285}},
            {"txtValue_22", "twenty", {3744, 4464, 2730, 285}},
            {"txtValue_23", "Ring first", {2448, 4896, 3465, 2880}},
            {"lblNotes", "Notes:", {144, 8784, 1140, 285}},
        };
        for (const Expect& e : expected) {
            const PageItem* item = page.find(e.item);
            QVERIFY2(item, e.item);
            QCOMPARE(item->text, e.text);
            QCOMPARE(item->rect, e.rect.translated(kLeft, kCardTop));
        }
        QCOMPARE(page.find("shpTop")->rect,
                 QRect(144, 144, 8640, 2304).translated(kLeft, kCardTop));
        QCOMPARE(page.find("shpBase")->rect,
                 QRect(2304, 2448, 4320, 5472).translated(kLeft, kCardTop));
        QCOMPARE(page.find("shpTopShadowRight")->colour, 8421504L);
        QVERIFY(!page.find("txtValue_25")); // the panel number is not printed
    }

    // A report is printed only for an answer that names a panel from 1 to 5 which holds a card.
    // Zero, 6 (beyond PanelCount 5), text and a cancelled (null) answer all give no report.
    void singlePanel_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("panel 3") << QVariant("3") << QStringList{"Carter"};
        QTest::newRow("zero") << QVariant("0") << QStringList{};
        QTest::newRow("past the last") << QVariant("6") << QStringList{};
        QTest::newRow("not a number") << QVariant("three") << QStringList{};
        QTest::newRow("cancelled") << QVariant() << QStringList{};
    }
    void singlePanel() {
        QFETCH(QVariant, answer);
        QFETCH(QStringList, printed);
        DayBoard b;
        b.card(1, kDay, "Adams");
        b.card(3, kDay, "Carter");
        // The first answer is Yes to the single-panel question, then comes the panel number, so
        // calls[1] is the panel prompt.
        b.prompter.answers << Prompter::Yes << answer;
        const auto m = b.run(DayReportKind::Cards);
        QCOMPARE(b.prompter.calls[1].text,
                 QStringLiteral("Please enter a panel number between 1 and 5"));
        QCOMPARE(b.prompter.calls[1].title, QStringLiteral("Panel Selection"));
        QCOMPARE(bool(m), !printed.isEmpty());
        if (m) QCOMPARE(m->texts("txtValue_2"), printed);
        QCOMPARE(b.prompter.messages().size(), 1); // a refused answer says nothing more
    }

    void listingColumnsFollowTimeBanding() {
        DayBoard b;
        // Across runs from the day before kDay to the day after, so it is listed only once time
        // banding counts cards that span the day.
        b.card(2, kDay.addDays(-1), "Across", kDay.addDays(1));
        b.card(1, kDay, "Today");
        b.card(1, kDay.addDays(-1), "Yesterday");

        auto m = b.run(DayReportKind::Listing);
        QVERIFY(m);
        QVERIFY(b.prompter.calls.isEmpty()); // the listing asks for no panel
        // Without time banding the columns are Engineer, Customer and Zel4, and only the card that
        // starts on kDay is listed.
        QCOMPARE(m->texts("lblHeading_1") + m->texts("lblHeading_2") + m->texts("lblHeading_3"),
                 (QStringList{"Engineer", "Customer", "Zel4"}));
        QCOMPARE(m->texts("txtColumn_2"), QStringList{"Today"});
        QCOMPARE(m->texts("lblStandard"), QStringList{"Standard Report"});
        const Page& page = m->pages[0];
        QCOMPARE(page.find("lblHeading_4")->rect, QRect(kLeft + 5184, 720 + 720, 1590, 285));
        QCOMPARE(page.find("txtColumn_5")->rect, QRect(kLeft + 6912, 720 + 1275 + 144, 1728, 285));
        QCOMPARE(page.find("lblPage")->rect.topLeft(),
                 QPoint(kLeft + 3888, 16838 - 720 - 435 + 144));

        // With time banding a card running over the day is on it, and the times come first.
        b.ctx.board.Time_banding = true;
        m = b.run(DayReportKind::Listing);
        QVERIFY(m);
        // With banding the rows sort by panel, so Today (panel 1) comes before Across (panel 2).
        // Yesterday, which ended before kDay, is still left out.
        QCOMPARE(m->texts("txtColumn_1"), (QStringList{"Panel 1", "Panel 2"}));
        QCOMPARE(m->texts("txtColumn_4"), (QStringList{"Today", "Across"}));
        QCOMPARE(m->texts("txtColumn_2"), (QStringList{"09:30", "09:30"}));
        QCOMPARE(m->texts("lblHeading_2") + m->texts("lblHeading_4"),
                 (QStringList{"Start_Time", "Customer"}));
    }

    void viewsChooseTheCards() {
        DayBoard b;
        b.card(1, kDay, "Panel one");
        b.card(2, kDay, "Today");
        b.card(2, kDay.addDays(-3), "Earlier");
        b.card(2, QDate(2007, 5, 1), "May");
        b.card(2, kDay, "Gone");
        // Gone is marked removed and appears in none of the listings below.
        b.db().execute("UPDATE tblZelCards SET Removed = True WHERE Zel3 = 'Gone'");
        const auto listed = [&b] {
            const auto m = b.run(DayReportKind::Listing);
            return m ? m->texts("txtColumn_2") : QStringList{};
        };
        // The default view lists only the cards that start on kDay, in panel order.
        QCOMPARE(listed(), (QStringList{"Panel one", "Today"}));
        b.ctx.options.IgnorePanelOne = true;
        QCOMPARE(listed(), QStringList{"Today"});
        // With ' <= ' and no period, cards on or before kDay are listed, so May, which falls after
        // kDay, is still left out.
        b.ctx.view.DateOperator = QStringLiteral(" <= ");
        QCOMPARE(listed(), (QStringList{"Today", "Earlier"}));
        // A month period keeps Earlier, which falls in kDay's month, and still leaves out May.
        b.ctx.view.Period = QStringLiteral("m");
        QCOMPARE(listed(), (QStringList{"Today", "Earlier"}));
        // A year period brings May in, since it falls in kDay's year.
        b.ctx.view.Period = QStringLiteral("y");
        QCOMPARE(listed(), (QStringList{"Today", "Earlier", "May"}));
        b.ctx.view.Period.clear();
        // With Use_Date off the date is not tested at all, so every live card that is not on panel
        // 1 is listed.
        b.ctx.board.Use_Date = false;
        QCOMPARE(listed(), (QStringList{"Today", "Earlier", "May"}));
    }

    void verticalDaysAskWhetherToKeepTheDay() {
        DayBoard b;
        b.ctx.options.ShowDaysVertically = true;
        b.ctx.view.Period = QStringLiteral("w");
        b.card(1, kDay, "Today");
        b.card(1, kDay.addDays(1), "Tomorrow");
        // Yes on the first run keeps only the cards for the day shown top right. No on the second
        // run lists all the cards in the week view.
        b.prompter.answers << Prompter::Yes << Prompter::No;
        const auto today = b.run(DayReportKind::Cards);
        const auto week = b.run(DayReportKind::Cards);
        QVERIFY(today && week);
        QCOMPARE(today->texts("txtValue_2"), QStringList{"Today"});
        QCOMPARE(week->texts("txtValue_2"), (QStringList{"Today", "Tomorrow"}));
        QCOMPARE(b.prompter.messages()[0],
                 QStringLiteral("You have a Vertical period view selected\n\nClick Yes for cards "
                                "only that correspond with the date top right hand corner\n\nNo "
                                "for all cards on the board"));
        // Both runs ask the same question under the same title.
        QCOMPARE(b.prompter.titles(),
                 (QStringList{"T Cards for the day requested", "T Cards for the day requested"}));
    }

    void nothingToPrintSaysSo() {
        DayBoard b;
        QVERIFY(!b.run(DayReportKind::Listing));
        QCOMPARE(b.prompter.messages(), QStringList{" No ZelCards found. Try again"});
    }

    void reanalysedBoardGroupsByTheValue() {
        DayBoard b;
        b.card(1, kDay, "Zulu");
        b.card(2, kDay, "Alpha");
        // tblFlip ranks Alpha before Zulu, so the reanalysed listing groups by the Zel3 value and
        // puts panel 2's Alpha first, whether or not dates are used.
        b.db().execute("INSERT INTO tblFlip (flipfield, rank) VALUES ('Alpha', 1)");
        b.db().execute("INSERT INTO tblFlip (flipfield, rank) VALUES ('Zulu', 2)");
        b.ctx.session.ReanalyseMode = true;
        b.ctx.session.ReanalyseField = QStringLiteral("Zel3");
        for (bool useDate : {true, false}) {
            b.ctx.board.Use_Date = useDate;
            const auto m = b.run(DayReportKind::Listing);
            QVERIFY(m);
            QCOMPARE(m->texts("txtColumn_1"), (QStringList{"Alpha", "Zulu"}));
        }

        // A ReanalyseField that holds more than a column name gives no report, and the last
        // message shown mentions Get Command Text.
        b.ctx.session.ReanalyseField = QStringLiteral("Zel3; drop table tblOrg");
        QVERIFY(!b.run(DayReportKind::Listing));
        QVERIFY(b.prompter.messages().constLast().contains("Get Command Text"));
    }
};

// QTEST_MAIN is used because measuring fonts against a QPdfWriter needs a GUI application object.
QTEST_MAIN(TestDayReports)
#include "tst_dayreports.moc"
