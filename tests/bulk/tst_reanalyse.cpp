/*
 * Tests Reanalyse, which ranks the distinct values of one field over the cards that are not
 * removed into tblFlip, sets the session's re-analysis mode and field, and returns whether to
 * rebuild the board plus an optional message. RefreshBoard then places each card on the panel of
 * its value's rank and names the panel after that value. Other cases check IgnorePanelOne, the
 * limit set by MaxPanels, the failures that turn the mode off again, and FlipChoices, which lists
 * the fields that can be chosen. The Flip fixture gives the board 8 panels with a maximum of 20,
 * and its pause callback only counts calls.
 */
#include "FakeSurface.h"
#include "ProjectFixture.h"
#include "board/RefreshBoard.h"
#include "bulk/Reanalyse.h"
#include "db/Connection.h"

#include <QTest>

using namespace zel;

namespace {

const QDate kDay(2007, 3, 14);

// Cards of today on panels 1 to 3 with a text in Zel3, and a pause that only counts.
struct Flip : ProjectFixture {
    int pauses = 0;

    Flip() {
        ctx.board.Use_Date = true;
        ctx.board.PanelCount = 8;
        ctx.board.MaxPanels = 20;
    }
    // Every card gets the same date and a value in Zel3, the field run() analyses by default.
    int add(int panel, const QVariant& zel3, bool removed = false) {
        return insertCard({{"Owning_Panel", panel},
                           {"Zel_Start", kDay},
                           {"Zel3", zel3},
                           {"Removed", removed}});
    }
    // Field 3 selects Zel3; the callback counts how often Reanalyse pauses.
    ReanalyseOutcome run(int field = 3) {
        return Reanalyse(ctx, field, [this] { ++pauses; });
    }
    QStringList flip() {
        // Each rank is joined to its value with the SQL & operator, giving strings such as
        // "1=baker".
        return column("SELECT rank & '=' & flipfield FROM tblFlip ORDER BY rank");
    }
};

} // namespace

class TestReanalyse : public QObject {
    Q_OBJECT
private slots:
    // The values are ranked in the order the grouping gives them: text order, any case.
    void ranksTheDistinctValuesOfTheCardsNotRemoved_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("ranked");
        // "Smith" and "smith" collapse into one value and "baker" is listed only once, giving
        // three ranks in text order that ignores case.
        QTest::newRow("words") << QStringList{"Smith", "baker", "Cook", "baker", "smith"}
                               << QStringList{"1=baker", "2=Cook", "3=Smith"};
        QTest::newRow("dates") << QStringList{"2008-01-02", "2007-12-31", "2008-01-02"}
                               << QStringList{"1=2007-12-31", "2=2008-01-02"};
        // The values are compared as text, so "10" < "100" < "9".
        QTest::newRow("numbers, as text") << QStringList{"9", "10", "100"}
                                          << QStringList{"1=10", "2=100", "3=9"};
    }
    void ranksTheDistinctValuesOfTheCardsNotRemoved() {
        QFETCH(QStringList, values);
        QFETCH(QStringList, ranked);
        Flip f;
        for (const QString& v : values)
            f.add(2, v);
        // A removed card's value never gets a rank.
        f.add(2, "Gone", true);
        const ReanalyseOutcome out = f.run();
        QVERIFY(!out.message);
        QVERIFY(out.rebuild);
        QVERIFY(f.ctx.session.ReanalyseMode);
        QCOMPARE(f.ctx.session.ReanalyseField, "Zel3");
        QCOMPARE(f.flip(), ranked);
    }

    // The board shows each value's cards on the panel of its rank, named by the value.
    void theBoardIsRegroupedAndItsPanelsNamed() {
        Flip f;
        const int smith = f.add(1, "Smith"), baker = f.add(3, "baker"), cook = f.add(3, "Cook");
        QVERIFY(!f.run().message);
        FakeSurface surface(8);
        // Each panel starts as "Spare" so the test can see which names RefreshBoard replaces; with
        // three values the fourth panel keeps "Spare".
        for (PanelInfo& p : surface.board.panels)
            p.name = "Spare";
        RefreshBoard(f.ctx, surface);
        QList<QPair<int, int>> placed;
        for (const PlacedCard& c : surface.shown.back().cards)
            placed << qMakePair(c.ref, c.panel);
        // Sorted by card ref because the order in which the cards are shown is not checked.
        std::sort(placed.begin(), placed.end());
        // The cards move from their own panels to the panels of their ranks: baker to 1, Cook to 2
        // and Smith to 3.
        QCOMPARE(placed, (QList<QPair<int, int>>{{smith, 3}, {baker, 1}, {cook, 2}}));
        QStringList names;
        for (const PanelInfo& p : surface.board.panels)
            names << p.name;
        QCOMPARE(names.mid(0, 4), (QStringList{"baker", "Cook", "Smith", "Spare"}));
    }

    void ignorePanelOneLeavesItsValuesOut() {
        Flip f;
        // With IgnorePanelOne set, the value of the card on panel 1 is left out, so Smith takes
        // rank 1.
        f.ctx.options.IgnorePanelOne = true;
        f.add(1, "Office");
        f.add(2, "Smith");
        QVERIFY(!f.run().message);
        QCOMPARE(f.flip(), QStringList{"1=Smith"});
    }

    // As many values as the board may have panels is allowed; one more is not, and leaves
    // the mode on and the board as it was.
    void theMostPanelsAllowed_data() {
        QTest::addColumn<int>("values");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the maximum") << 8 << false;
        QTest::newRow("one over") << 9 << true;
    }
    void theMostPanelsAllowed() {
        QFETCH(int, values);
        QFETCH(bool, refused);
        Flip f;
        // A maximum of 8 equals the fixture's 8 panels, so 8 values fit and 9 are refused.
        f.ctx.board.MaxPanels = 8;
        for (int i = 0; i < values; ++i)
            f.add(2, QString("v%1").arg(i));
        const ReanalyseOutcome out = f.run();
        // Even when refused, the mode stays on and no rebuild is asked for.
        QVERIFY(f.ctx.session.ReanalyseMode);
        QCOMPARE(out.rebuild, !refused);
        QCOMPARE(bool(out.message), refused);
        if (refused) {
            QCOMPARE(out.message->text, "Sorry the field you are trying to analyse on\nwill "
                                        "result in 9 Panels. The maximum allowed is 8\nYou "
                                        "could try analysing by another field.");
            QCOMPARE(out.message->title, "Re analyse data - Flip max");
        }
    }

    // Failures turn the mode off again and ask for the normal board; only the first
    // re-analysis since the project was opened pauses.
    void failuresRestoreTheNormalBoard() {
        Flip f;
        f.add(2, "Smith");
        // A card with no Zel3 value makes the run fail; the mode is turned off and rebuild is true
        // so the normal board is drawn again.
        f.add(2, QVariant()); // left empty
        ReanalyseOutcome out = f.run();
        QVERIFY(!f.ctx.session.ReanalyseMode);
        QVERIFY(out.rebuild);
        QCOMPARE(out.message->text, "An error occurred because you tried to \nRe analyse your "
                                    "data by a field which contained Null values\nRe Open "
                                    "your project before trying again!");
        QCOMPARE(out.message->title, "Re Analyse error use of a null");

        // Within the maximum but more than the board's panels.
        f.db().execute("DELETE * FROM tblZelCards");
        for (int i = 0; i < 5; ++i)
            f.add(3, QString("p%1").arg(i));
        // Five values are within the maximum of 20 but not within 4 panels, so the message names
        // panel 5.
        f.ctx.board.PanelCount = 4;
        out = f.run();
        QVERIFY(!f.ctx.session.ReanalyseMode);
        QVERIFY(out.rebuild);
        QCOMPARE(out.message->text,
                 "It is possible there are not enough panels for this operation,\nTry "
                 "increasing the number of panels\nPanel 5 is not on the board 340");
        QCOMPARE(out.message->title, "Re Analyse error ");

        // A damaged table.
        f.db().execute("DROP TABLE tblFlip");
        out = f.run();
        QVERIFY(!f.ctx.session.ReanalyseMode);
        QVERIFY(out.message->text.startsWith("An unexpected error has occurred whilst you \n"
                                             "were trying to Re analyse your data.\nIt is "
                                             "possible that you have populated a field with "
                                             "spurios data\n"));
        // One pause over three runs, because only the first re-analysis since the project was
        // opened pauses.
        QCOMPARE(f.pauses, 1);
    }

    // The fields offered are the text fields under their aliases.
    void choicesAreTheTextFields() {
        Flip f;
        f.db().execute("UPDATE tblTCA SET Display_name = 'Surname' WHERE Zel_Cardname = 'lblZel3'");
        const std::vector<FastCreateField> choices = FlipChoices(f.ctx);
        // 18 choices, fields 3 to 20, each shown under its alias when one is set.
        QCOMPARE(int(choices.size()), 18);
        QCOMPARE(choices.front().text, "Surname");
        QCOMPARE(choices.front().field, 3);
        QCOMPARE(choices.back().field, 20);
    }
};

QTEST_GUILESS_MAIN(TestReanalyse)
#include "tst_reanalyse.moc"
