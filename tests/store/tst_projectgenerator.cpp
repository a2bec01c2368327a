/*
 * Tests GenerateCards and the sample board built through ProjectOptions().sample(). Generated
 * makes a fresh project file through ProjectFixture and fills it with the asked number of cards,
 * with a full board on kDay and, when given, on a second day. number runs a one-value query and
 * reads it as an int. The tests check the total, that a full day holds exactly
 * kGeneratedCardsPerPanel live cards on each of kGeneratedPanels panels plus one removed card for
 * every fifty live ones, and that the same arguments give the same cards.
 */
#include "ProjectFixture.h"
#include "db/Recordset.h"
#include "store/ProjectGenerator.h"

#include <QTest>

using namespace zel;

namespace {

const QDate kDay(2024, 5, 15);

// A newly generated project.
struct Generated : ProjectFixture {
    // secondDay defaults to a null date, which the one-day tests pass; fillsASecondDay passes kDay
    // plus seven days.
    explicit Generated(int cards, const QString& name = QStringLiteral("big.mdb"),
                       const QDate& secondDay = {})
        : ProjectFixture(ProjectOptions().file(name)) {
        GenerateCards(db(), cards, kDay, secondDay);
    }
    // Reads the first value of the query's result as an int.
    int number(const QString& sql) { return scalar(sql).toInt(); }
};

} // namespace

class TestProjectGenerator : public QObject {
    Q_OBJECT

private slots:
    // The chosen day is a full board of the shape the project is set to show.
    void fillsTheChosenDay() {
        Generated g(7000);
        QCOMPARE(g.number("SELECT Count(*) FROM tblZelCards"), 7000);
        const QString day = QStringLiteral(" FROM tblZelCards WHERE Zel_Start = #05/15/2024#");
        // Live cards on the day fill every panel; removed cards are one fiftieth of that number,
        // by integer division.
        QCOMPARE(g.number("SELECT Count(*)" + day + " AND Removed = False"),
                 kGeneratedPanels * kGeneratedCardsPerPanel);
        QCOMPARE(g.number("SELECT Count(*)" + day + " AND Removed = True"),
                 kGeneratedPanels * kGeneratedCardsPerPanel / 50);
        // perPanel finishes a subquery that counts the day's live cards for each panel; with both
        // the least and the greatest count equal to kGeneratedCardsPerPanel, every panel holds
        // exactly that many.
        const QString perPanel = day + " AND Removed = False GROUP BY Owning_Panel) AS p";
        QCOMPARE(g.number("SELECT Min(n) FROM (SELECT Count(*) AS n" + perPanel),
                 kGeneratedCardsPerPanel);
        QCOMPARE(g.number("SELECT Max(n) FROM (SELECT Count(*) AS n" + perPanel),
                 kGeneratedCardsPerPanel);

        // tblOrg records the generated panel count, and each of those panels has 100 slots.
        QCOMPARE(g.number("SELECT Panels_num FROM tblOrg"), kGeneratedPanels);
        QCOMPARE(g.number("SELECT Count(*) FROM tblPanel WHERE Slots_Number = 100"),
                 kGeneratedPanels);
        // Use_Date is switched on in the generated project.
        QVERIFY(Recordset(g.db(), "SELECT Use_Date FROM tblOrg").value(0).toBool());

        // The other cards: spread over other days, some removed, many of the past completed,
        // and no field left empty.
        QVERIFY(g.number("SELECT Count(*) FROM tblZelCards WHERE Removed = True AND "
                         "Zel_Start <> #05/15/2024#") > 0);
        QVERIFY(g.number("SELECT Count(*) FROM tblZelCards WHERE Completed = True AND "
                         "Zel_Start < #05/15/2024#") > 0);
        // The query counts cards where Zel_memo or any of Zel3 to Zel20 is Null; none may be.
        QString anyEmpty =
            QStringLiteral("SELECT Count(*) FROM tblZelCards WHERE Zel_memo Is Null");
        for (int n = 3; n <= 20; ++n)
            anyEmpty += QStringLiteral(" OR Zel%1 Is Null").arg(n);
        QCOMPARE(g.number(anyEmpty), 0);
    }

    // A second full board has cards of its own, and the total stays as asked.
    void fillsASecondDay() {
        // 14000 cards with the second full board seven days on, on 22 May 2024, the second date
        // the loop checks.
        Generated g(14000, QStringLiteral("big.mdb"), kDay.addDays(7));
        QCOMPARE(g.number("SELECT Count(*) FROM tblZelCards"), 14000);
        for (const char* day : {"#05/15/2024#", "#05/22/2024#"})
            QCOMPARE(g.number(QStringLiteral("SELECT Count(*) FROM tblZelCards WHERE Zel_Start = "
                                             "%1 AND Removed = False")
                                  .arg(QLatin1String(day))),
                     kGeneratedPanels * kGeneratedCardsPerPanel);
        // Panel 1's Zel3 captions on each day, in Zel_Ref order, must differ between the days, so
        // the second board does not repeat the first.
        const QString captions = QStringLiteral(
            "SELECT Zel3 FROM tblZelCards WHERE Owning_Panel = 1 AND Zel_Start = %1 ORDER BY "
            "Zel_Ref");
        QVERIFY(g.column(captions.arg("#05/15/2024#")) != g.column(captions.arg("#05/22/2024#")));
    }

    // The sample board for people trying the program: engineers as panels and their jobs on
    // the days around today, nothing further away.
    void sampleBoardAroundToday() {
        // The sample is made as if at 09:00 on kDay; the check below shows every card lies between
        // 13 and 18 May 2024.
        ProjectFixture p(ProjectOptions().sample().at(QDateTime(kDay, QTime(9, 0))));
        QCOMPARE(p.scalar("SELECT System_name FROM tblOrg").toString(), "Riverside Heating");
        // Panel 1 holds unassigned jobs, panels 2 to 8 are engineers and panel 9 is a team.
        QCOMPARE(p.column("SELECT Display_name FROM tblPanel WHERE Panel IN (1, 2, 9) ORDER BY "
                          "Panel"),
                 (QStringList{"Unassigned", "Alan Brooks", "Install Team"}));
        QCOMPARE(p.scalar("SELECT Count(*) FROM tblZelCards WHERE Zel_Start < #05/13/2024# OR "
                          "Zel_End > #05/18/2024#")
                     .toInt(),
                 0);
        // Every engineer has at least two jobs today.
        QVERIFY(p.scalar("SELECT Min(n) FROM (SELECT Count(*) AS n FROM tblZelCards WHERE "
                         "Zel_Start = #05/15/2024# AND Removed = False AND Owning_Panel >= 2 "
                         "AND Owning_Panel <= 8 GROUP BY Owning_Panel) AS p")
                    .toInt() >= 2);
    }

    void sameArgumentsSameCards() {
        // Two separate files made with the same count; comparing every field of every row in
        // Zel_Ref order shows the generator gives the same cards each time.
        Generated a(1500, QStringLiteral("a.mdb")), b(1500, QStringLiteral("b.mdb"));
        Recordset x(a.db(), QStringLiteral("SELECT * FROM tblZelCards ORDER BY Zel_Ref"));
        Recordset y(b.db(), QStringLiteral("SELECT * FROM tblZelCards ORDER BY Zel_Ref"));
        QCOMPARE(x.recordCount(), 1500);
        for (; !x.eof(); x.moveNext(), y.moveNext())
            for (int i = 0; i < x.fieldCount(); ++i)
                QCOMPARE(x.value(i), y.value(i));
    }
};

QTEST_GUILESS_MAIN(TestProjectGenerator)
#include "tst_projectgenerator.moc"
