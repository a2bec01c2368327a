/*
 * Tests how the board's layout is computed and drawn: panel and slot geometry, scroll ranges,
 * panel names and colours, date labels for week, month and year views, time-band captions, and the
 * card items in the scene. Each test builds a Project, a read-only project whose tblPanel rows and
 * tblOrg settings it rewrites. It then calls LoadBoardSettings and BuildBoardLayout through
 * load(), or PopulatePanelLabels as well through labelled() when a view period matters.
 * ArrangeBoard then places the panels for given window sizes and returns the scroll ranges. A
 * BoardScene takes the arranged layout with setBoardLayout before cards are shown with showCards.
 */
#include "ProjectFixture.h"
#include "board/BoardLayout.h"
#include "board/ui/BoardScene.h"
#include "board/ui/BoardView.h"
#include "board/ui/BoxTextItem.h"
#include "store/BoardSettingsLoad.h"
#include "db/Recordset.h"

#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QTest>
#include <QToolTip>

using namespace zel;

namespace {

// The panel holding this date is the only one drawn red in every labelled view, and week views
// count from its Monday two days earlier.
const QDate kWednesday(2007, 3, 14);
// Panel labels put the day name and the dd/MM/yyyy date on two lines.
const QString kMonday = QStringLiteral("Monday\n12/03/2007");

// A project of `panels` unnamed panels of `slotCount` slots, display size `panelsNum`, signed on
// as "bob", a read-only user, with the date picker on Wednesday 14 March 2007.
struct Project : ProjectFixture {
    // Every tblPanel row is replaced by `panels` fresh rows numbered from 1, while Panels_num sets
    // the display size, so the display can hold more panels than there are rows.
    explicit Project(int panels, int slotCount = 20, int panelsNum = 32)
        : ProjectFixture(ProjectOptions().at(QDateTime(kWednesday, QTime(9, 0))).readOnly()) {
        db().execute(QStringLiteral("DELETE FROM tblPanel"));
        for (int i = 1; i <= panels; ++i)
            db().execute(QStringLiteral("INSERT INTO tblPanel (Panel, Slots_Number, "
                                        "Suspended_flag) VALUES (%1, %2, False)")
                             .arg(i)
                             .arg(slotCount));
        Recordset org(db(), QStringLiteral("select * from tblOrg"));
        org.setValue(QStringLiteral("Panels_num"), panelsNum);
        org.setValue(QStringLiteral("Use_Date"), true);
        // The changed tblOrg fields are written back here, before any load reads them.
        org.update();
    }
    // Takes a raw SQL SET clause, so several comma-separated assignments can change one panel's
    // row at once.
    void setPanel(int panel, const QString& assignments) {
        db().execute(
            QStringLiteral("UPDATE tblPanel SET %1 WHERE Panel = %2").arg(assignments).arg(panel));
    }
    // Settings must be loaded into ctx before the layout is built from them; calling load again
    // rereads any tblOrg or tblPanel changes made since, as namesTagsAndColours relies on.
    BoardLayout load() {
        LoadBoardSettings(ctx);
        return BuildBoardLayout(ctx);
    }
    // The labels after a change of view.
    BoardLayout labelled(const QString& period) {
        BoardLayout layout = load();
        // The period is set only after the load, so the layout is built without it and only
        // PopulatePanelLabels sees the view.
        ctx.view.Period = period;
        PopulatePanelLabels(ctx, layout);
        return layout;
    }
};

// panel() takes the 1-based panel number, as panel(1) is the first of the loaded panels.
QString name(const BoardLayout& layout, int panel) {
    return layout.panel(panel)->name;
}
long colour(const BoardLayout& layout, int panel) {
    return layout.panel(panel)->labelColour;
}
// Collects the numbers of panels whose label is red, in layout order; the label tests expect
// exactly one.
QList<int> redPanels(const BoardLayout& layout) {
    QList<int> out;
    for (const PanelInfo& p : layout.panels)
        if (p.labelColour == kRed) out << p.panel;
    return out;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    // The expected labels use English day names and day-first dates.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void panelsAndSlots() {
        Project p(12);
        BoardLayout layout = p.load();
        QCOMPARE(int(layout.panels.size()), 12);
        QCOMPARE(int(layout.slotLineY.size()), 20);
        // The first slot line lies 950 twips down, and the lines run across from 150 to 1010.
        QCOMPARE(layout.slotLineY.front(), 950.0);
        QCOMPARE(layout.slotLineX1, 150);
        QCOMPARE(layout.slotLineX2, 1010);
        QCOMPARE(layout.slotColour, kDefaultSlotColour);

        const ScrollRanges bars =
            ArrangeBoard(p.ctx.board, p.ctx.options, layout, 15000, 14000, 9000);
        // Panels step by 1250 twips: 500, 1750, 3000.
        QCOMPARE(layout.panel(1)->left, 500);
        QCOMPARE(layout.panel(2)->left, 1750);
        QCOMPARE(layout.panel(3)->left, 3000);
        // 8320 is 20 slots at 350 plus 1320, the same sum zoomedSlotLinesAreNotRounded checks with
        // its smaller spacing.
        QCOMPARE(layout.panel(12)->height, 8320);
        QCOMPARE(layout.panelOneLeft, 500);
        // 12 * (1200 + 60) + 960 is wider than the window; the panels fit the window's height.
        QCOMPARE(layout.canvasWidth, 16080);
        // The canvas is the panel height plus 2400, here 10720.
        QCOMPARE(layout.canvasHeight, 8320 + 2400);
        QVERIFY(bars.applied && bars.hVisible && bars.vVisible);
        // The horizontal range is the canvas width less 13750, so 2330; the small step is half of
        // that, 1165, and the large step a quarter, 582.5.
        QCOMPARE(bars.hMax, 16080 - 13750);
        QCOMPARE(bars.hSmall, 1165);
        QCOMPARE(bars.hLarge, 582); // 582.5, halves to even
        // Vertically 10720 less 8750 is 1970, and a quarter of it, 492.5, rounds to the even 492.
        QCOMPARE(bars.vMax, 10720 - 8750);
        QCOMPARE(bars.vLarge, 492);

        // With 300 as the second size the arrangement is refused and reported through applied.
        QVERIFY(!ArrangeBoard(p.ctx.board, p.ctx.options, layout, 15000, 300, 9000).applied);
    }

    void zoomedSlotLinesAreNotRounded() {
        Project p(4);
        p.ctx.options.Zoom = 0.75;
        const BoardLayout layout = p.load();
        // At 0.75 the integer spacing drops the half twip of 262.5, but the slot lines keep it:
        // 862.5, then 1125.0.
        QCOMPARE(p.ctx.board.SlotSpacing, 262);
        QCOMPARE(layout.slotLineY[0], 862.5);
        QCOMPARE(layout.slotLineY[1], 1125.0);
        // The panel height uses the integer spacing: 20 × 262 + 1320 = 6560.
        QCOMPARE(layout.panelHeight, 20 * 262 + 1320);
    }

    // Each row gives the window width (passed as both sizes), the two options that add 1000 twips
    // of labels beside the panels, the expected left edge of panel 1, and whether the horizontal
    // bar shows.
    void firstPanelLeft_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("timeBanding");
        QTest::addColumn<bool>("daysDown");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("scrolls");
        // A 40000 window holds the 16080 of panels with room over, so the panels are centred and
        // start at 12400.
        QTest::newRow("centred") << 40000 << false << false << 12400 << false;
        // At 15000 the panels plus 1000 of time labels, 17080, overflow the window: panel 1 starts
        // at 750 and the bar shows.
        QTest::newRow("time banded, narrow") << 15000 << true << false << 750 << true;
        QTest::newRow("time banded, wide") << 40000 << true << false << 12400 << false;
        QTest::newRow("days down, narrow") << 15000 << false << true << 900 << true;
        // 9000 across 12 panels is 750 a panel; panel 1 then starts at 1000.
        QTest::newRow("window no wider than 750 a panel") << 9000 << false << false << 1000 << true;
    }
    // Where the panels start, and whether the board needs a horizontal scroll bar: only when
    // the panels, and the time labels beside them, are wider than the window.
    void firstPanelLeft() {
        QFETCH(int, windowWidth);
        QFETCH(bool, timeBanding);
        QFETCH(bool, daysDown);
        QFETCH(int, left);
        QFETCH(bool, scrolls);
        Project p(12);
        BoardLayout layout = p.load();
        // The options change after the load, so only ArrangeBoard sees them.
        p.ctx.board.Time_banding = timeBanding;
        p.ctx.options.ShowDaysVertically = daysDown;
        const ScrollRanges bars =
            ArrangeBoard(p.ctx.board, p.ctx.options, layout, windowWidth, windowWidth, 9000);
        QCOMPARE(layout.panel(1)->left, left);
        QCOMPARE(layout.panel(2)->left, left + 1250);
        // The canvas is never narrower than the window, and either option adds 1000 twips of
        // labels.
        QCOMPARE(layout.canvasWidth,
                 std::max(windowWidth, 16080 + (timeBanding || daysDown ? 1000 : 0)));
        QCOMPARE(bars.hVisible, scrolls);
    }

    void namesTagsAndColours() {
        // The project has 8 panel rows of 30 slots each.
        Project p(8, 30);
        p.setPanel(1, QStringLiteral("Display_name = 'Alice', Panel_Colour = '65535'"));
        p.setPanel(2, QStringLiteral("Display_name = 'Bob', Suspended_flag = True"));
        // bob's own Panels_num and Slots_num, written with Reload set, win over the project's: the
        // layout has 10 panels and 8 slot lines.
        p.ctx.settings.write(QStringLiteral("bob"), QStringLiteral("Reload"),
                             QStringLiteral("True"));
        p.ctx.settings.write(QStringLiteral("bob"), QStringLiteral("Panels_num"),
                             QStringLiteral("10"));
        p.ctx.settings.write(QStringLiteral("bob"), QStringLiteral("Slots_num"),
                             QStringLiteral("8"));

        // The project's label colour is white, so the panel's own colour shows.
        const BoardLayout layout = p.load();
        QCOMPARE(int(layout.panels.size()), 10);
        QCOMPARE(int(layout.slotLineY.size()), 8);
        QCOMPARE(name(layout, 1), QStringLiteral("Alice"));
        QCOMPARE(colour(layout, 1), 65535L);
        // A suspended panel carries the tag Stack; an active one has none.
        QCOMPARE(layout.panel(2)->tag, QStringLiteral("Stack"));
        QCOMPARE(layout.panel(1)->tag, QString());
        QCOMPARE(name(layout, 3), QStringLiteral("Spare")); // in the table, but unnamed
        // Panels 9 and 10 have no tblPanel row and read Spare too, with a white label.
        QCOMPARE(name(layout, 9), QStringLiteral("Spare"));
        QCOMPARE(name(layout, 10), QStringLiteral("Spare"));
        QCOMPARE(colour(layout, 10), kWhite);

        // Without a project label colour the labels are white, whatever the panel's own.
        Recordset org(p.db(), QStringLiteral("select * from tblOrg"));
        org.setValue(QStringLiteral("PanellblColour"), QVariant());
        org.update();
        QCOMPARE(colour(p.load(), 1), kWhite);
    }

    void weekLabels_data() {
        QTest::addColumn<bool>("ignorePanelOne");
        QTest::addColumn<int>("mondayPanel");
        QTest::addColumn<int>("redPanel");
        // With Ignore Panel 1 the week starts one panel later, so Monday and the red Wednesday
        // each shift by one.
        QTest::newRow("panel 1 first") << false << 1 << 3;
        QTest::newRow("Ignore Panel 1") << true << 2 << 4;
    }
    void weekLabels() {
        QFETCH(bool, ignorePanelOne);
        QFETCH(int, mondayPanel);
        QFETCH(int, redPanel);
        Project p(12);
        // A named panel keeps its name in the week view instead of taking a date.
        p.setPanel(11, QStringLiteral("Display_name = 'Van'"));
        p.ctx.options.IgnorePanelOne = ignorePanelOne;
        const BoardLayout layout = p.labelled(QStringLiteral("w"));
        QCOMPARE(name(layout, mondayPanel), kMonday);
        QCOMPARE(name(layout, mondayPanel + 6), QStringLiteral("Sunday\n18/03/2007"));
        // The panel after Sunday reads ~~~.
        QCOMPARE(name(layout, mondayPanel + 7), QStringLiteral("~~~"));
        QCOMPARE(name(layout, 11), QStringLiteral("Van"));
        if (ignorePanelOne) QCOMPARE(name(layout, 1), QStringLiteral("~~~")); // Sunday before
        // The red panel is Wednesday's, two after Monday.
        QCOMPARE(redPanels(layout), QList<int>{redPanel});
    }

    void wideLabelsAndDayLines() {
        // 7 panels in the table, 10 on display.
        Project p(7, 20, 10);
        p.ctx.options.ShowDaysVertically = true; // as a user row with a week view sets it
        BoardLayout layout = p.load();
        // Loading sets DayLabelsShown and gives one time line for each day of the week, labelled
        // with the date before the day.
        QVERIFY(p.ctx.options.DayLabelsShown);
        QCOMPARE(int(layout.timeLines.size()), 7);
        QCOMPARE(layout.timeLines[0].left, QStringLiteral("12/03/2007 Monday"));
        QCOMPARE(layout.timeLines[6].right, QStringLiteral("18/03/2007 Sunday"));

        p.ctx.view.Period = QStringLiteral("w");
        PopulatePanelLabels(p.ctx, layout);
        // After the week view's labels, panel names read on one line with a dash, and the time
        // lines put the day before the date.
        QCOMPARE(name(layout, 1), QStringLiteral("Monday - 12/03/2007"));
        QCOMPARE(layout.timeLines[2].left, QStringLiteral("Wednesday 14/03/2007"));
    }

    void monthLabels() {
        Project p(35, 20, 40);
        // 35 panels show the 31 days of March from Thursday 1 March, ~~~ after them, and 14 March
        // red in panel 14.
        const BoardLayout layout = p.labelled(QStringLiteral("m"));
        QCOMPARE(name(layout, 1), QStringLiteral("Thursday\n01/03/2007"));
        QCOMPARE(name(layout, 31), QStringLiteral("Saturday\n31/03/2007"));
        QCOMPARE(name(layout, 32), QStringLiteral("~~~"));
        QCOMPARE(redPanels(layout), QList<int>{14});
    }

    void yearLayoutLabels_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("ignorePanelOne");
        QTest::addColumn<QString>("firstWeek");
        QTest::addColumn<int>("redPanel");
        // Each panel is a week headed W/C and its Monday, and the week holding 14 March is red:
        // panel 1 in the week view, panel 3 in the month view (26/02, 05/03, 12/03), and panel 11
        // in the year view, ten weeks after 01/01.
        QTest::newRow("week") << "w" << false << "12/03/2007" << 1;
        // 1 March is a Thursday: back to its Monday.
        QTest::newRow("month") << "m" << false << "26/02/2007" << 3;
        // 1 January 2007 is a Monday.
        QTest::newRow("year") << "y" << false << "01/01/2007" << 11;
        // Ignore Panel 1 puts the week from 5 March in panel 1, so the picked week is red in panel
        // 2.
        QTest::newRow("week, Ignore Panel 1") << "w" << true << "05/03/2007" << 2;
    }
    void yearLayoutLabels() {
        QFETCH(QString, period);
        QFETCH(bool, ignorePanelOne);
        QFETCH(QString, firstWeek);
        QFETCH(int, redPanel);
        Project p(12, 20, 54);
        p.setPanel(12, QStringLiteral("Display_name = 'Holidays'"));
        p.ctx.options.IgnorePanelOne = ignorePanelOne;
        const BoardLayout layout = p.labelled(period);
        QCOMPARE(name(layout, 1), QStringLiteral("W/C ") + firstWeek);
        // Panel 2 always holds the week after panel 1's.
        const QDate first = QDate::fromString(firstWeek, QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(name(layout, 2),
                 QStringLiteral("W/C ") + first.addDays(7).toString(QStringLiteral("dd/MM/yyyy")));
        // A named last panel keeps its name instead of a week.
        QCOMPARE(name(layout, 12), QStringLiteral("Holidays"));
        QCOMPARE(redPanels(layout), QList<int>{redPanel});
    }

    void timeLineCaptions() {
        Project p(4);
        // The settings are loaded first, then the banding is overridden and the layout built by
        // hand from ctx.
        p.load();
        BoardSettings& b = p.ctx.board;
        b.Time_banding = true;
        b.Start_Time = QTime(9, 0);
        b.Time_banding_int = QTime(0, 5);
        b.Time_banding_units = 2;
        b.BandCount = 13;
        BoardLayout layout = BuildBoardLayout(p.ctx);
        // 13 lines five minutes apart run from 9:00 to 10:00.
        QCOMPARE(int(layout.timeLines.size()), 13);
        QCOMPARE(layout.timeLines[0].left, QStringLiteral(" 9:00"));
        QCOMPARE(layout.timeLines[1].left, QStringLiteral(" 9:5"));
        QCOMPARE(layout.timeLines[12].right, QStringLiteral(" 10:00"));
        QCOMPARE(layout.timeLines[1].y, 1800 + 700);
        // Four panels and the labels on both sides fit a wide window; a narrow one scrolls
        // to the labels on the right.
        ArrangeBoard(p.ctx.board, p.ctx.options, layout, 30000, 30000, 9000);
        QCOMPARE(layout.canvasWidth, 30000);
        ArrangeBoard(p.ctx.board, p.ctx.options, layout, 6000, 6000, 9000);
        // In 6000 twips the canvas grows to 4 × 1260 of panels plus 960 plus 1000 of time labels:
        // 7000.
        QCOMPARE(layout.canvasWidth, 4 * 1260 + 960 + 1000);
    }

    // However far the board is zoomed out, the totals stay inside their panels and no time
    // line runs through a time caption.
    void textsKeepToTheirPlaces_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("33%") << 0.33;
    }
    void textsKeepToTheirPlaces() {
        QFETCH(double, zoom);
        Project p(9);
        p.ctx.options.Zoom = zoom;
        p.load();
        BoardSettings& b = p.ctx.board;
        b.Time_banding = true;
        b.Start_Time = QTime(8, 0);
        b.Time_banding_int = QTime(0, 30);
        b.Time_banding_units = 1;
        // 21 half-hour bands from 8:00, with a total in every panel.
        b.BandCount = 21;
        BoardLayout layout = BuildBoardLayout(p.ctx);
        for (PanelInfo& panel : layout.panels)
            panel.totals = QStringLiteral("Hours 05:30");
        ArrangeBoard(p.ctx.board, p.ctx.options, layout, 30000, 30000, 15000);
        BoardScene scene(p.ctx);
        scene.setBoardLayout(layout);

        for (int i = 1; i <= 9; ++i) {
            QGraphicsItem* panel = scene.panelItem(i);
            int found = 0;
            // Each panel must hold exactly one Hours text among its children, visible and inside
            // the panel's bounds at that zoom.
            for (QGraphicsItem* child : panel->childItems()) {
                auto* text = dynamic_cast<BoxTextItem*>(child);
                if (!text || !text->text().startsWith(QStringLiteral("Hours"))) continue;
                ++found;
                QVERIFY(text->isVisible());
                QVERIFY2(panel->boundingRect().contains(text->mapRectToParent(text->textRect())),
                         qPrintable(QString::number(i)));
            }
            QCOMPARE(found, 1);
        }

        QList<qreal> lines;
        // Every line item here is a time line, one per band, so there are 21.
        for (QGraphicsItem* item : scene.items())
            if (auto* line = dynamic_cast<QGraphicsLineItem*>(item)) lines << line->line().y1();
        QCOMPARE(lines.size(), 21);
        int captions = 0;
        for (QGraphicsItem* item : scene.items()) {
            auto* text = dynamic_cast<BoxTextItem*>(item);
            // Captions are the top-level texts with something in them; panel texts have a parent
            // and are left out.
            if (!text || text->parentItem() || text->text().isEmpty()) continue;
            ++captions;
            const QRectF shown = text->mapRectToScene(text->textRect());
            for (qreal y : lines)
                QVERIFY2(!(shown.top() < y && y < shown.bottom()), qPrintable(text->text()));
        }
        QCOMPARE(captions, 2 * 21 + 2); // both sides of every line, the title and its shadow
    }

    // A refresh replaces the cards and nothing else; a card is found by its index.
    void sceneReplacesOnlyCards() {
        Project p(3);
        BoardLayout layout = p.load();
        ArrangeBoard(p.ctx.board, p.ctx.options, layout, 15000, 15000, 9000);
        BoardScene scene(p.ctx);
        scene.setBoardLayout(layout);
        QGraphicsItem* panel2 = scene.panelItem(2);
        QVERIFY(panel2);
        // A card's panel is its index divided by 100, so 201 is in panel 2 and 301 in panel 3; its
        // caption and hover name its ref.
        const auto card = [](int index, int ref) {
            PlacedCard c;
            c.index = index;
            c.panel = index / 100;
            c.ref = ref;
            c.left = 50;
            c.top = 660;
            c.width = 1100;
            c.height = 330;
            c.colour = 65535;
            c.caption = {QStringLiteral("Card %1").arg(ref)};
            c.hover = {QStringLiteral("tip %1").arg(ref)};
            return c;
        };
        PlacementResult first;
        first.cards = {card(201, 7), card(301, 8)};
        // The first placement shows 201 in panel 2 and 301 in panel 3.
        scene.showCards(first);
        QCOMPARE(scene.cardCount(), 2);

        PlacementResult second;
        second.cards = {card(201, 9), card(202, 10)};
        second.cards[1].hidden = true; // its card window is open
        // The second drops 301, gives 201 a new ref and adds 202 hidden, while the panel items
        // stay the same objects.
        scene.showCards(second);
        QCOMPARE(scene.panelItem(2), panel2);
        QCOMPARE(scene.cardCount(), 2);
        QVERIFY(!scene.cardItem(301));
        QGraphicsItem* found = scene.cardItem(201);
        QVERIFY(found);
        // data(0) holds the index the card is found by, and its tooltip follows the new ref, 9.
        QCOMPARE(found->data(0).toInt(), 201);
        QCOMPARE(scene.toolTipAt(found->sceneBoundingRect().center()), QStringLiteral("tip 9"));
        QCOMPARE(scene.toolTipAt(scene.panelLabelItem(2)->sceneBoundingRect().center()),
                 QStringLiteral("Left Click to Change Name, Right Click to Move Panel"));
        QCOMPARE(found->parentItem(), panel2);
        // Cards are children of their panel, offset by their left and top.
        QCOMPARE(found->scenePos(), panel2->scenePos() + QPointF(50, 660));
        QVERIFY(!scene.cardItem(202)->isVisible());

        const QImage image = scene.renderImage();
        // renderImage draws 15 twips to a pixel, so 15000 across gives 1000 pixels.
        QCOMPARE(image.size(), QSize(15000 / 15, 715)); // 10720 twips: 714.67 pixels, to the nearest
        // The card's yellow shows in panel 2, below its caption.
        const QPoint inCard = ((panel2->scenePos() + QPointF(100, 950)) / 15).toPoint();
        QCOMPARE(image.pixelColor(inCard), QColor(255, 255, 0));
    }

    // Resting the mouse on a card shows its hover fields; on a panel's name, the name's hint.
    void cardTipShowsOnHover() {
        Project p(3);
        BoardLayout layout = p.load();
        ArrangeBoard(p.ctx.board, p.ctx.options, layout, 15000, 15000, 9000);
        BoardScene scene(p.ctx);
        scene.setBoardLayout(layout);
        PlacedCard c;
        c.index = 201;
        c.panel = 2;
        c.left = 50;
        c.top = 660;
        c.width = 1100;
        c.height = 330;
        c.hover = {QStringLiteral("Mr C Murphy"), QStringLiteral("Thermostat fit")};
        PlacementResult shown;
        shown.cards = {c};
        scene.showCards(shown);
        QGraphicsView view(&scene);
        // The view is set up as the board's is, shown, and waited on until exposed before any help
        // event is sent.
        SetUpBoardView(view);
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // hover sends a ToolTip help event at the item's centre, mapped into viewport and global
        // coordinates, and returns the text QToolTip then shows.
        const auto hover = [&view](QGraphicsItem* item) {
            const QPoint at = view.mapFromScene(item->sceneBoundingRect().center());
            QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(view.viewport(), &help);
            return QToolTip::text();
        };
        // The hover fields are joined with a comma and a space.
        QCOMPARE(hover(scene.cardItem(201)), QStringLiteral("Mr C Murphy, Thermostat fit"));
        QCOMPARE(hover(scene.panelLabelItem(2)),
                 QStringLiteral("Left Click to Change Name, Right Click to Move Panel"));
    }

    // A card's raised edges take the pixels a one-pixel pen takes, wherever the card falls
    // between two pixels: lighter above and left, darker below and right, the face within.
    void cardEdgesTakeThePensPixels() {
        Project p(3);
        BoardLayout layout = p.load();
        ArrangeBoard(p.ctx.board, p.ctx.options, layout, 15000, 15000, 9000);
        BoardScene scene(p.ctx);
        scene.setBoardLayout(layout);
        const QColor back(0, 255, 255), light(127, 255, 255), dark(0, 127, 127);
        // Every fraction of a pixel a twip position can have, across and down.
        for (int shift = 0; shift < 15; ++shift) {
            PlacedCard c;
            c.index = 201;
            c.panel = 2;
            // Left, top and width all move with shift, so the left, top and right edges cross each
            // of the 15 twip offsets within a pixel, while the bottom stays at 990.
            c.left = 50 + shift;
            c.top = 660 + shift;
            c.width = 1100 + shift;
            c.height = 330 - shift;
            c.colour = 0xFFFF00; // cyan
            PlacementResult shown;
            shown.cards = {c};
            scene.showCards(shown);
            QGraphicsItem* item = scene.cardItem(201);
            const QImage image = scene.renderImage();

            // The reference is drawn by hand at the same 1/15 scale: the face filled, then a
            // cosmetic one-pixel light line up the left and along the top, and a dark one along
            // the bottom and up the right.
            QImage expected(image.size(), QImage::Format_RGB32);
            expected.fill(Qt::white);
            QPainter painter(&expected);
            painter.setTransform(QTransform::fromScale(1.0 / 15, 1.0 / 15));
            const QRectF r = item->sceneBoundingRect();
            painter.fillRect(r, back);
            QPen pen(light, 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            const QPointF lightEdge[] = {r.bottomLeft(), r.topLeft(), r.topRight()};
            painter.drawPolyline(lightEdge, 3);
            pen.setColor(dark);
            painter.setPen(pen);
            const QPointF darkEdge[] = {r.bottomLeft(), r.bottomRight(), r.topRight()};
            painter.drawPolyline(darkEdge, 3);
            painter.end();

            // Only the card's pixels and two more on every side are checked.
            const QRect around = (QRectF(r.topLeft() / 15, r.size() / 15))
                                     .toAlignedRect()
                                     .adjusted(-2, -2, 2, 2);
            // The face as well: it must neither fall short of the edges nor cover them.
            int edgePixels = 0;
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x) {
                    const QColor want = expected.pixelColor(x, y);
                    if (want == light || want == dark) ++edgePixels;
                    // Pixels the reference leaves white or blends are skipped; each light, dark or
                    // face pixel must match the scene exactly.
                    if (want != light && want != dark && want != back) continue;
                    QVERIFY2(image.pixelColor(x, y) == want,
                             qPrintable(QStringLiteral("shift %1 at %2,%3").arg(shift).arg(x).arg(y)));
                }
            // More than 100 edge pixels shows the reference really drew the edges, so the
            // comparison cannot pass on face pixels alone.
            QVERIFY(edgePixels > 100);
        }
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
