/*
 * Exercises PlaceCards, which turns a list of CardRow records and a BoardLayout into placed cards
 * with positions, sizes, colours and warning prompts. The Board fixture builds an AppContext and a
 * layout with slot spacing 350 on a fixed Wednesday. Each test switches on options such as sticky
 * drops, time bands, block time, day bands or counts, then calls place. place keeps the result in
 * last, so messages, titles, icon and refs always describe the most recent call only. Sequential
 * and banded cards start at top 660, and each later slot sits S lower.
 */
#include "TestContext.h"
#include "board/Placement.h"
#include "board/RefreshBoard.h"

#include <QLocale>
#include <QTest>

using namespace zel;

namespace {

// A fixed date keeps the day of week and the date text stable. The clock is set to 08:00 on this
// same day.
const QDate kToday(2007, 3, 14); // a Wednesday
const QString kNl = QStringLiteral("\n");

// A board of `panels` panels built as the layout builds it, S = 350, the date picker on
// today, nothing of the options switched on.
struct Board {
    // TestContext owns the context and a settable clock. ctx is a reference into it, so t must
    // stay declared before ctx, because members are initialised in declaration order.
    TestContext t;
    AppContext& ctx = t.ctx;
    BoardLayout layout;
    // Holds the result of the latest place call. The message, title, icon and refs helpers read
    // only this value.
    PlacementResult last;
    // Slot spacing. Zoomed tests change it together with ctx.board.SlotSpacing and then rebuild,
    // because the panel height depends on it.
    int S = 350;

    // Sets the geometry every placed card is expected to take: left 25, width 1700 and slot
    // spacing S. The date picker and the clock both sit on kToday, so day-view cases treat kToday
    // as the shown day.
    explicit Board(int panels = 8, int slotCount = 40) {
        ctx.board.MaxPanels = 20;
        ctx.board.SlotSpacing = S;
        ctx.board.SlotCount = slotCount;
        ctx.board.CardLeft = 25;
        ctx.board.CardWidth = 1700;
        ctx.view.SelectedDate = kToday;
        t.clock.set(QDateTime(kToday, QTime(8, 0)));
        build(panels, slotCount);
    }
    void build(int panels, int slotCount) {
        // Clearing the layout first lets a test rebuild after changing S without keeping the old
        // panels.
        layout = {};
        // With the defaults this is 40 × 350 + 1320 = 15320. earlyAndLateCards expects a late card
        // at this height minus 350.
        layout.panelHeight = slotCount * S + 1320;
        // Panels are numbered from 1, which matches the card index rule of panel × 100 + position.
        for (int i = 1; i <= panels; ++i) {
            PanelInfo p;
            p.panel = i;
            p.name = QStringLiteral("Panel %1").arg(i);
            p.height = layout.panelHeight;
            layout.panels.push_back(p);
        }
    }
    // Time bands from 08:00 to 17:00 in 30-minute bands, two slots to a band.
    void timeBanded() {
        ctx.board.Time_banding = true;
        ctx.board.Start_Time = QTime(8, 0);
        ctx.board.End_Time = QTime(17, 0);
        ctx.board.Time_banding_int = QTime(0, 30);
        ctx.board.Time_banding_units = 2;
        // 08:00 to 17:00 is 18 half-hour bands, yet the tests rely on 19 here. Examples are the
        // end-of-day height of (19 × 2 + 1 − 32) slots and the 38 slots asked for on a 20-slot
        // board.
        ctx.board.BandCount = 19;
    }
    PlacementResult place(const std::vector<CardRow>& rows) {
        last = PlaceCards(PlacementInputOf(ctx), rows, layout);
        return last;
    }
    QStringList messages() const {
        QStringList out;
        for (const PromptCall& w : last.warnings)
            out << w.text;
        return out;
    }
    QStringList titles() const {
        QStringList out;
        for (const PromptCall& w : last.warnings)
            out << w.title;
        return out;
    }
    // Returns the icon of the i-th warning of the last placement, compared against Prompter
    // values.
    int icon(size_t i) const { return last.warnings.at(i).icon; }
    std::vector<int> refs() const {
        std::vector<int> out;
        // RecordCardRefs fills out so that an entry at a card index holds that card's ref. Tests
        // read entries such as 101 or 201 directly.
        RecordCardRefs(last.cards, out);
        return out;
    }
};

// The default card runs 09:00 to 10:00 on kToday, with colour 65535 and caption "Card n". Tests
// set only the fields they vary.
CardRow card(int ref, int panel, QTime start = QTime(9, 0), QTime end = QTime(10, 0)) {
    CardRow r;
    r.ref = ref;
    r.owningPanel = panel;
    r.colour = 65535;
    r.zelStart = r.zelEnd = kToday;
    r.startTime = start;
    r.endTime = end;
    r.display = {QStringLiteral("Card %1").arg(ref)};
    return r;
}

// Adds a drop y coordinate to a default card, for the sticky placement tests.
CardRow at(int ref, int panel, double y) {
    CardRow r = card(ref, panel);
    r.yCoord = y;
    return r;
}

// Lists the card tops in placement order, so one QCOMPARE checks a whole panel.
QList<int> tops(const PlacementResult& r) {
    QList<int> out;
    for (const PlacedCard& c : r.cards)
        out << c.top;
    return out;
}

// Lists the card heights in placement order.
QList<int> heights(const PlacementResult& r) {
    QList<int> out;
    for (const PlacedCard& c : r.cards)
        out << c.height;
    return out;
}

} // namespace

class tst_placement : public QObject {
    Q_OBJECT

private slots:
    // The UK English locale makes dates render as 14/03/2007 and times as 09:00 in the expected
    // message texts.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Index 201 is panel 2 × 100 + 1. Tops step by S from 660, and the height is S − 20 = 330.
    // Left and width come from CardLeft and CardWidth.
    void sequentialCardsFollowOneAnother() {
        Board b;
        const PlacementResult r = b.place({card(7, 2), card(8, 2), card(9, 2)});
        QCOMPARE(r.cards.size(), size_t(3));
        QCOMPARE(tops(r), (QList<int>{660, 660 + 350, 660 + 700}));
        for (int i = 0; i < 3; ++i) {
            const PlacedCard& c = r.cards[size_t(i)];
            QCOMPARE(c.index, 201 + i);
            QCOMPARE(c.panel, 2);
            QCOMPARE(c.left, 25);
            QCOMPARE(c.width, 1700);
            QCOMPARE(c.height, 330);
            QCOMPARE(c.colour, 65535L);
            QCOMPARE(b.refs().at(size_t(201 + i)), 7 + i);
        }
        QCOMPARE(r.cards[1].caption, QStringList{QStringLiteral("Card 8")});
        QVERIFY(b.messages().isEmpty());
        QVERIFY(!b.last.needMoreSlots);
    }

    void newPanelRestartsItsPositions() {
        Board b;
        // Only the card whose index equals HiddenIndex is expected hidden, which here is panel 3's
        // first card.
        b.ctx.card.HiddenIndex = 301; // its card window is open
        const PlacementResult r = b.place({card(1, 1), card(2, 3), card(3, 3)});
        QCOMPARE(r.cards[0].index, 101);
        QCOMPARE(r.cards[1].index, 301);
        QCOMPARE(r.cards[2].index, 302);
        // Panel 3 restarts at top 660 and index 301, even though a card in panel 1 came before it.
        QCOMPARE(tops(r), (QList<int>{660, 660, 1010}));
        QCOMPARE((QList<bool>{r.cards[0].hidden, r.cards[1].hidden, r.cards[2].hidden}),
                 (QList<bool>{false, true, false}));
    }

    void stickyHeights_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QList<double>>("ys");
        QTest::addColumn<QList<int>>("expected");
        // At S = 350, a drop y up to 1300 lands in slot 2 (top 970) and 1301 lands in slot 3 (top
        // 1320). y 0 and y 950 both give slot 1 (top 620). Each extra card dropped in an occupied
        // slot goes 200 lower.
        QTest::newRow("950 is slot 1") << 1.0 << QList<double>{950} << QList<int>{620};
        QTest::newRow("1000 is slot 2") << 1.0 << QList<double>{1000} << QList<int>{970};
        QTest::newRow("1300 is slot 2") << 1.0 << QList<double>{1300} << QList<int>{970};
        QTest::newRow("1301 is slot 3") << 1.0 << QList<double>{1301} << QList<int>{1320};
        QTest::newRow("low drop is slot 1") << 1.0 << QList<double>{0} << QList<int>{620};
        QTest::newRow("same slot overlaps 200 lower")
            << 1.0 << QList<double>{1000, 1000, 1000} << QList<int>{970, 1170, 1370};
        QTest::newRow("different slots do not collide")
            << 1.0 << QList<double>{1000, 1301, 1000} << QList<int>{970, 1320, 1170};
        // S = 262 at 75%; the drop height is unzoomed: 400 / (262 / 0.75) rounds up to 2.
        QTest::newRow("75%") << 0.75 << QList<double>{1000} << QList<int>{600 + 2 * 262 - 262 + 20};
    }
    void stickyHeights() {
        QFETCH(double, zoom);
        QFETCH(QList<double>, ys);
        QFETCH(QList<int>, expected);
        Board b;
        b.ctx.board.UseSticky = true;
        b.ctx.options.Zoom = zoom;
        // nearbyint rounds 262.5 to the even value 262 under the default rounding mode, which is
        // the S the 75% row expects.
        b.ctx.board.SlotSpacing = b.S = int(std::nearbyint(350 * zoom));
        // Rebuilds the layout so the panel height uses the zoomed S.
        b.build(8, 40);
        std::vector<CardRow> rows;
        for (int i = 0; i < ys.size(); ++i)
            rows.push_back(at(i + 1, 4, ys[i]));
        const PlacementResult r = b.place(rows);
        QCOMPARE(tops(r), expected);
        // Sticky cards still take the height S − 20.
        QCOMPARE(r.cards.front().height, b.S - 20);
    }

    void stickyGivesWayToSequential_data() {
        QTest::addColumn<bool>("reanalyse");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("re-analyse mode") << true << false;
        QTest::newRow("stacked panel") << false << true;
    }
    // In re-analyse mode, or on a panel tagged "Stack", the drop y coordinates are ignored. The
    // cards are placed in order at 660 and 1010, even though the second was dropped higher.
    void stickyGivesWayToSequential() {
        QFETCH(bool, reanalyse);
        QFETCH(bool, stacked);
        Board b;
        b.ctx.board.UseSticky = true;
        b.ctx.session.ReanalyseMode = reanalyse;
        // panels[2] is panel 3, where both cards go.
        if (stacked) b.layout.panels[2].tag = QStringLiteral("Stack");
        const PlacementResult r = b.place({at(1, 3, 1301), at(2, 3, 950)});
        QCOMPARE(tops(r), (QList<int>{660, 1010}));
    }

    void stackedPanelIgnoresBands() {
        Board b;
        b.timeBanded();
        b.ctx.options.BlockTime = true;
        b.layout.panels[0].tag = QStringLiteral("Stack");
        const PlacementResult r =
            b.place({card(1, 1, QTime(7, 0)), card(2, 1, QTime(16, 0)), card(3, 2, QTime(9, 0))});
        // Panel 1 is stacked, so its 07:00 and 16:00 cards go sequentially with the plain height
        // 330. Panel 2 still uses bands and block time: 09:00 is slot 4, and one hour is 2 bands ×
        // 2 slots = 1400.
        QCOMPARE(tops(r), (QList<int>{660, 1010, 660 + 4 * 350}));
        QCOMPARE(heights(r), (QList<int>{330, 330, 2 * 350 * 2}));
        QVERIFY(b.messages().isEmpty()); // not even the earlier-start warning

        // Stacking also overrides day bands: the card stays at the first top.
        Board days;
        days.ctx.options.ShowDaysVertically = true;
        days.ctx.board.Time_banding_units = 2;
        days.layout.panels[0].tag = QStringLiteral("Stack");
        QCOMPARE(tops(days.place({card(1, 1)})), QList<int>{660});
    }

    void panelOutOfRangeIsShownBlackInPanelOne() {
        Board b;
        // Owning panel 0 is out of range. That card is expected in panel 1 with colour 0 and index
        // 101, and the next panel 1 card continues at 102.
        const PlacementResult r = b.place({card(5, 0), card(6, 1)});
        QCOMPARE(r.cards[0].panel, 1);
        QCOMPARE(r.cards[0].index, 101);
        QCOMPARE(r.cards[0].colour, 0L);
        QCOMPARE(r.cards[1].index, 102);
        QCOMPARE(r.cards[1].colour, 65535L); // the flag is spent on one card
        QCOMPARE(b.refs().at(101), 5);
    }

    void cardsThatDoNotFitStopThePlacement_data() {
        QTest::addColumn<int>("panels");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QList<int>>("owning");
        QTest::addColumn<int>("placed");
        // A card in panel 4 on a 3-panel board stops placement after card 1. With SlotCount 2,
        // three cards fit in panel 1. A fourth overflows and stops placement before the panel 2
        // card is reached, which leaves 3 placed.
        QTest::newRow("panel beyond the board") << 3 << 40 << QList<int>{2, 4, 4} << 1;
        QTest::newRow("SlotCount + 1 fit") << 3 << 2 << QList<int>{1, 1, 1} << 3;
        QTest::newRow("one more overflows") << 3 << 2 << QList<int>{1, 1, 1, 1, 2} << 3;
    }
    void cardsThatDoNotFitStopThePlacement() {
        QFETCH(int, panels);
        QFETCH(int, slotCount);
        QFETCH(QList<int>, owning);
        QFETCH(int, placed);
        Board b(panels, slotCount);
        std::vector<CardRow> rows;
        for (int i = 0; i < owning.size(); ++i)
            rows.push_back(card(i + 1, owning[i]));
        const PlacementResult r = b.place(rows);
        QCOMPARE(int(r.cards.size()), placed);
        // needMoreSlots is expected exactly when placement stopped early.
        QCOMPARE(b.last.needMoreSlots, placed < owning.size());
    }

    void timeBandsShareAStartUpToTheirSlots() {
        Board b;
        b.timeBanded();
        const PlacementResult r =
            b.place({card(1, 1, QTime(9, 0)), card(2, 1, QTime(9, 15)), card(3, 1, QTime(9, 20)),
                     card(4, 1, QTime(10, 0)), card(5, 2, QTime(9, 0))});
        // 09:00 is band 2 from 08:00, so slot 2 × 2 = 4. 09:15 takes the band's second slot, 5.
        // 09:20 finds both slots used, falls back to slot 4 and raises the warning. 10:00 is band
        // 4, slot 8. Panel 2 keeps its own band slots.
        QCOMPARE(tops(r), (QList<int>{660 + 4 * 350, 660 + 5 * 350, 660 + 4 * 350, 660 + 8 * 350,
                                      660 + 4 * 350}));
        QCOMPARE(heights(r), (QList<int>{330, 330, 330, 330, 330}));
        QCOMPARE(
            b.messages(),
            QStringList{QStringLiteral("You need to increase your slot spacing - see settings") +
                        kNl + QStringLiteral("you already have 2 appointments covering 09:20")});
    }

    void earlyAndLateCards() {
        Board b;
        b.timeBanded();
        // 07:30 is before Start_Time, so it takes the first slot with an information prompt. 21:00
        // lies past the last band, so it sits one slot above the panel bottom and also raises the
        // scope message.
        const PlacementResult r = b.place({card(1, 1, QTime(7, 30)), card(2, 2, QTime(21, 0))});
        QCOMPARE(r.cards[0].top, 660);
        QCOMPARE(r.cards[1].top, b.layout.panelHeight - 350);
        QCOMPARE(r.cards[1].height, 330);
        QCOMPARE(b.icon(0), int(Prompter::Information));
        QCOMPARE(b.messages(),
                 (QStringList{
                     QStringLiteral("You have an appointment at 07:30 that's earlier than your "
                                    "start time"),
                     QStringLiteral("You need to increase your time bands - see Settings ") + kNl +
                         QStringLiteral("You have appointments at 21:00"),
                     QStringLiteral("Some appointments exist outside the scope of your panel")}));
        // outsideScopePending is expected false once the placement has issued the scope message.
        QVERIFY(!b.last.outsideScopePending);
    }

    void blockTimeHeightsAndConflicts() {
        Board b;
        b.timeBanded();
        b.ctx.options.BlockTime = true;
        const PlacementResult r = b.place({card(1, 1, QTime(9, 0), QTime(10, 30)),
                                           card(2, 1, QTime(10, 0), QTime(10, 45)),
                                           card(3, 2, QTime(9, 0), QTime(9, 50))});
        // 09:00 to 10:30 is 3 bands, which is 6 slots, and 10:00 to 10:45 is 3 slots. Card 2
        // starts at 10:00 while card 1 runs to 10:30, giving one conflict warning that names card
        // 2's time and panel.
        QCOMPARE(tops(r), (QList<int>{660 + 4 * 350, 660 + 8 * 350, 660 + 4 * 350}));
        // 09:50 ends at slot 2 * 110 / 30 = 7.33: the height is rounded once.
        QCOMPARE(heights(r), (QList<int>{6 * 350, 3 * 350, 1167}));
        QCOMPARE(
            b.messages(),
            QStringList{QStringLiteral(
                            "You have conflicts - some cards start before others have finished") +
                        kNl + QStringLiteral("See the card at 10:00 in panel 1 - Panel 1")});
        QCOMPARE(b.titles(), QStringList{QStringLiteral("Time conflicts")});
        QCOMPARE(b.icon(0), int(Prompter::Warning));
    }

    void blockTimeInADayView_data() {
        QTest::addColumn<QDate>("sd");
        QTest::addColumn<QDate>("ed");
        QTest::addColumn<QTime>("st");
        QTest::addColumn<QTime>("et");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        const QDate yesterday = kToday.addDays(-1), tomorrow = kToday.addDays(1);
        // A card that began yesterday starts at the top of the day and reaches 09:00, which is 4
        // slots. One ending tomorrow starts at 16:00, slot 32, and runs to the end of the day: 19
        // × 2 + 1 − 32 = 7 slots. One ending at 06:00, before the day starts, keeps a single slot
        // at the top.
        QTest::newRow("began yesterday")
            << yesterday << kToday << QTime(14, 0) << QTime(9, 0) << 660 << 4 * 350;
        QTest::newRow("ends tomorrow") << kToday << tomorrow << QTime(16, 0) << QTime(9, 0)
                                       << 660 + 32 * 350 << (19 * 2 + 1 - 32) * 350;
        QTest::newRow("ends before the day starts")
            << yesterday << kToday << QTime(14, 0) << QTime(6, 0) << 660 << 350;
    }
    void blockTimeInADayView() {
        QFETCH(QDate, sd);
        QFETCH(QDate, ed);
        QFETCH(QTime, st);
        QFETCH(QTime, et);
        QFETCH(int, top);
        QFETCH(int, height);
        Board b;
        b.timeBanded();
        b.ctx.options.BlockTime = true;
        CardRow row = card(1, 1, st, et);
        row.zelStart = sd;
        row.zelEnd = ed;
        const PlacementResult r = b.place({row});
        QCOMPARE(r.cards[0].top, top);
        QCOMPARE(r.cards[0].height, height);
    }

    void blockTimeEndBeforeStart() {
        Board b;
        b.timeBanded();
        b.ctx.options.BlockTime = true;
        // 10:00 is slot 8. Because the end is before the start, the card is not stretched and
        // keeps height 330, with a warning.
        const PlacementResult r = b.place({card(1, 3, QTime(10, 0), QTime(9, 0))});
        QCOMPARE(r.cards[0].top, 660 + 8 * 350);
        QCOMPARE(r.cards[0].height, 330);
        QCOMPARE(
            b.messages(),
            QStringList{QStringLiteral("There is a card in panel 3 Starting at 10:00 and Ending at "
                                       "09:00") +
                        kNl +
                        QStringLiteral("This needs to be corrected as End is before Start so "
                                       "the card can not be stretched")});
        QCOMPARE(b.titles(), QStringList{QStringLiteral("Is End Time before Start Time?")});
    }

    void blockTimeInAPeriodViewExpandsAWrongCard() {
        Board b;
        b.timeBanded();
        b.ctx.options.BlockTime = true;
        // "w" selects a period view. Here the wrong card is expected to expand from 660 over
        // BandCount + 1 = 20 slots, with an information prompt quoting the dates in UK format.
        b.ctx.view.Period = QStringLiteral("w");
        CardRow row = card(1, 2, QTime(15, 0), QTime(9, 0));
        row.zelEnd = kToday.addDays(2);
        const PlacementResult r = b.place({row});
        QCOMPARE(r.cards[0].top, 660);
        QCOMPARE(r.cards[0].height, 20 * 350); // B + 1 slots
        QCOMPARE(b.messages(),
                 QStringList{QStringLiteral("A Card in panel 2 has the following settings:") + kNl +
                             QStringLiteral("Start date: 14/03/2007 End date: 16/03/2007") + kNl +
                             QStringLiteral("Start time: 15:00 End time: 09:00") + kNl + kNl +
                             QStringLiteral("In a period view dates should be the same") + kNl +
                             QStringLiteral("and End time should be later than Start Time.") + kNl +
                             QStringLiteral("The Card has been expanded to make it more visible")});
        QCOMPARE(b.titles(), QStringList{QStringLiteral("Incorrect Dates or Times on a Card")});
        QCOMPARE(b.icon(0), int(Prompter::Information));
    }

    void tooFewSlotsForTheBands() {
        Board b(4, 20);
        b.timeBanded();
        // The check runs with no cards at all. 20 slots are fewer than 19 bands × 2 slots = 38,
        // and the 2 in the message matches Time_banding_units.
        b.place({});
        QCOMPARE(
            b.messages(),
            QStringList{QStringLiteral("There are insufficient slots for time banding, either:") +
                        kNl + QStringLiteral("a) reduce the slot spacing which is currently 2") +
                        kNl + QStringLiteral("or") + kNl +
                        QStringLiteral("b) increase the slots in your panel to 38")});
    }

    // Bands of no length give no slot for a time: the card stays in its sequential place.
    void bandsOfNoLength() {
        Board b;
        b.timeBanded();
        // A zero band interval yields the generic error prompt titled "ZelCards", and the card
        // keeps top 660.
        b.ctx.board.Time_banding_int = QTime(0, 0);
        const PlacementResult r = b.place({card(1, 2, QTime(11, 0))});
        QCOMPARE(r.cards[0].top, 660);
        QCOMPARE(b.messages(),
                 QStringList{QStringLiteral("An unexpected error has occurred.\nIf the problem "
                                            "persists contact the On Site Administrator.\n\n"
                                            "Division by zero, 11\n\nError found during module "
                                            "Time Band Position")});
        QCOMPARE(b.titles(), QStringList{QStringLiteral("ZelCards")});
    }

    void dayBands() {
        Board b;
        b.ctx.options.ShowDaysVertically = true;
        // Day bands give each weekday Time_banding_units slots. In a Monday-first week Wednesday
        // is day 3, so its slots start at (3 − 1) × 2 = 4. The third Wednesday card falls back to
        // slot 4 with a warning naming the date, and the Monday card takes slot 0.
        b.ctx.board.Time_banding_units = 2;
        CardRow monday = card(4, 1);
        monday.zelStart = kToday.addDays(-2);
        const PlacementResult r = b.place({card(1, 1), card(2, 1), card(3, 1), monday, card(5, 2)});
        QCOMPARE(tops(r),
                 (QList<int>{660 + 4 * 350, 660 + 5 * 350, 660 + 4 * 350, 660, 660 + 4 * 350}));
        QCOMPARE(b.messages(),
                 QStringList{
                     QStringLiteral("You need to increase your slot spacing - see settings") + kNl +
                     QStringLiteral("you already have 2 appointments covering 14/03/2007")});

        Board sticky; // Sticky Within Week keeps the sequential heights
        sticky.ctx.options.ShowDaysVertically = true;
        sticky.ctx.options.StickyWithinWeek = true;
        sticky.ctx.board.Time_banding_units = 2;
        QCOMPARE(tops(sticky.place({card(1, 1), card(2, 1)})), (QList<int>{660, 1010}));

        Board sunday; // a Sunday week puts Wednesday at day 4
        sunday.ctx.options.ShowDaysVertically = true;
        sunday.ctx.board.FirstDayOfWeek = 1;
        sunday.ctx.board.Time_banding_units = 2;
        // Day 4 gives (4 − 1) × 2 = 6 slots down.
        QCOMPARE(tops(sunday.place({card(1, 1)})), QList<int>{660 + 6 * 350});
    }

    void countsAndTotals() {
        Board b;
        b.timeBanded();
        // CountCards leaves the card marked "Dummy" in zel20 out of both count and totals. Panel 1
        // counts 2 cards with 1:00 + 1:15 = 02:45, leaving out the dummy's 0:30. cardCount is 3
        // over the whole board, and panel 3 with no cards keeps its bare number.
        b.ctx.options.CountCards = true;
        CardRow dummy = card(2, 1, QTime(12, 0), QTime(12, 30));
        dummy.zel20 = QStringLiteral("Dummy");
        const PlacementResult r = b.place({card(1, 1, QTime(9, 0), QTime(10, 0)), dummy,
                                           card(3, 1, QTime(13, 0), QTime(14, 15)),
                                           card(4, 2, QTime(9, 0), QTime(9, 45))});
        QCOMPARE(r.cardCount, 3);
        // Frame captions and totals are written back into the layout panels, so the test reads
        // b.layout rather than the result.
        QCOMPARE(b.layout.panels[0].frameCaption, QStringLiteral("1  - [2] "));
        QCOMPARE(b.layout.panels[0].totals, QStringLiteral("Hours 02:45"));
        QVERIFY(b.layout.panels[0].totalsVisible);
        QCOMPARE(b.layout.panels[1].frameCaption, QStringLiteral("2  - [1] "));
        QCOMPARE(b.layout.panels[1].totals, QStringLiteral("Hours 00:45"));
        QCOMPARE(b.layout.panels[2].frameCaption, QStringLiteral("3"));

        Board small; // below 100% the count is written tight; no totals without time banding
        small.ctx.options.CountCards = true;
        small.ctx.options.Zoom = 0.5;
        small.place({card(1, 1), dummy, card(3, 1)});
        QCOMPARE(small.layout.panels[0].frameCaption, QStringLiteral("1-[2]"));
        QVERIFY(small.layout.panels[0].totals.isEmpty());

        Board off;
        off.place({card(1, 1)});
        QCOMPARE(off.layout.panels[0].frameCaption, QStringLiteral("1"));
    }

    void dayViewTotalsOfCardsAcrossDays_data() {
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("totals");
        // A card from 10:00 to 12:00 on a board day of 08:00 to 17:00.
        QTest::newRow("same day") << 0 << 0 << "Hours 02:00";
        // Totals are clipped to the 08:00 to 17:00 board day. Starting today and ending later
        // counts 10:00 to 17:00, 7 hours. Spanning today counts 9 hours. Ending today counts 08:00
        // to 12:00, 4 hours. Starting later counts nothing.
        QTest::newRow("starts today, ends later") << 0 << 1 << "Hours 07:00";
        QTest::newRow("spans today") << -1 << 1 << "Hours 09:00";
        QTest::newRow("ends today") << -1 << 0 << "Hours 04:00";
        QTest::newRow("starts later") << 1 << 2 << "Hours 00:00";
    }
    void dayViewTotalsOfCardsAcrossDays() {
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(QString, totals);
        Board b;
        b.timeBanded();
        b.ctx.options.CountCards = true;
        CardRow row = card(1, 1, QTime(10, 0), QTime(12, 0));
        row.zelStart = kToday.addDays(fromDay);
        row.zelEnd = kToday.addDays(toDay);
        b.place({row});
        QCOMPARE(b.layout.panels[0].totals, totals);

        b.ctx.view.Period = QStringLiteral("w"); // a period view takes the card's own times
        b.place({row});
        QCOMPARE(b.layout.panels[0].totals, QStringLiteral("Hours 02:00"));
    }

    void tooltipJoinsTheHoverValues_data() {
        QTest::addColumn<QStringList>("hover");
        QTest::addColumn<QString>("tooltip");
        // Empty hover values are dropped between entries. The "first empty" row expects a leading
        // ", " when only the first value is empty, and all-empty values give an empty tooltip.
        QTest::newRow("all") << QStringList{"a", "b", "c"} << "a, b, c";
        QTest::newRow("gaps") << QStringList{"a", "", "c", "", "", "f"} << "a, c, f";
        QTest::newRow("first empty") << QStringList{"", "b", "c"} << ", b, c";
        QTest::newRow("none") << QStringList{"", "", ""} << "";
    }
    void tooltipJoinsTheHoverValues() {
        QFETCH(QStringList, hover);
        QFETCH(QString, tooltip);
        Board b;
        CardRow row = card(1, 1);
        row.hover = hover;
        // CardTooltip works on the hover values carried on the placed card.
        QCOMPARE(CardTooltip(b.place({row}).cards[0].hover), tooltip);
    }

    void colourCaptionAndFonts() {
        Board b;
        // CardCompColour is a decimal string. The completed card takes its value, while card 2,
        // not completed, keeps 65535. The caption keeps its empty middle line.
        b.ctx.board.CardCompColour = QStringLiteral("12632256");
        b.ctx.options.SmallFonts = true;
        b.ctx.options.BoldFont = true;
        CardRow done = card(1, 1);
        done.completed = true;
        done.display = {QStringLiteral("Smith"), QString(), QStringLiteral("Boiler")};
        const PlacementResult r = b.place({done, card(2, 1)});
        QCOMPARE(r.cards[0].colour, 12632256L);
        QCOMPARE(r.cards[0].caption,
                 (QStringList{QStringLiteral("Smith"), QString(), QStringLiteral("Boiler")}));
        // SmallFonts and BoldFont are expected to set the matching flags on the placed card.
        QVERIFY(r.cards[0].smallFont && r.cards[0].bold);
        QCOMPARE(r.cards[1].colour, 65535L);

        Board unset; // no completed colour set: the card keeps its own
        // done is reused with its own colour 255 on boards that have no usable completed colour.
        done.colour = 255;
        const PlacementResult plain = unset.place({done});
        QCOMPARE(plain.cards[0].colour, 255L);
        QVERIFY(!plain.cards[0].bold && !plain.cards[0].smallFont);

        Board unreadable; // a completed colour that is not a number is not set either
        unreadable.ctx.board.CardCompColour = QStringLiteral("grey");
        QCOMPARE(unreadable.place({done}).cards[0].colour, 255L);
    }
};

// QTEST_GUILESS_MAIN runs the test slots under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(tst_placement)
#include "tst_placement.moc"
