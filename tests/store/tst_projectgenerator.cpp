#include "store/ProjectGenerator.h"
#include "store/Schema.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zel;

namespace {

const QDate kDay(2024, 5, 15);

// A newly generated project.
struct Generated {
    QTemporaryDir dir;
    Connection db;

    explicit Generated(int cards, const QString& name = QStringLiteral("big.mdb")) {
        const QString path = dir.filePath(name);
        CreateProject(path);
        db.open(path);
        GenerateCards(db, cards, kDay);
    }
    int number(const QString& sql) { return Recordset(db, sql).value(0).toInt(); }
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
        QCOMPARE(g.number("SELECT Count(*)" + day + " AND Removed = False"),
                 kGeneratedPanels * kGeneratedCardsPerPanel);
        QCOMPARE(g.number("SELECT Count(*)" + day + " AND Removed = True"),
                 kGeneratedPanels * kGeneratedCardsPerPanel / 50);
        const QString perPanel = day + " AND Removed = False GROUP BY Owning_Panel) AS p";
        QCOMPARE(g.number("SELECT Min(n) FROM (SELECT Count(*) AS n" + perPanel),
                 kGeneratedCardsPerPanel);
        QCOMPARE(g.number("SELECT Max(n) FROM (SELECT Count(*) AS n" + perPanel),
                 kGeneratedCardsPerPanel);

        QCOMPARE(g.number("SELECT Panels_num FROM tblOrg"), kGeneratedPanels);
        QCOMPARE(g.number("SELECT Count(*) FROM tblPanel WHERE Slots_Number = 100"),
                 kGeneratedPanels);
        QVERIFY(Recordset(g.db, "SELECT Use_Date FROM tblOrg").value(0).toBool());

        // The other cards: spread over other days, some removed, many of the past completed,
        // and no field left empty.
        QVERIFY(g.number("SELECT Count(*) FROM tblZelCards WHERE Removed = True AND "
                         "Zel_Start <> #05/15/2024#") > 0);
        QVERIFY(g.number("SELECT Count(*) FROM tblZelCards WHERE Completed = True AND "
                         "Zel_Start < #05/15/2024#") > 0);
        QString anyEmpty =
            QStringLiteral("SELECT Count(*) FROM tblZelCards WHERE Zel_memo Is Null");
        for (int n = 3; n <= 20; ++n)
            anyEmpty += QStringLiteral(" OR Zel%1 Is Null").arg(n);
        QCOMPARE(g.number(anyEmpty), 0);
    }

    void sameArgumentsSameCards() {
        Generated a(1500, QStringLiteral("a.mdb")), b(1500, QStringLiteral("b.mdb"));
        Recordset x(a.db, QStringLiteral("SELECT * FROM tblZelCards ORDER BY Zel_Ref"));
        Recordset y(b.db, QStringLiteral("SELECT * FROM tblZelCards ORDER BY Zel_Ref"));
        QCOMPARE(x.recordCount(), 1500);
        for (; !x.eof(); x.moveNext(), y.moveNext())
            for (int i = 0; i < x.fieldCount(); ++i)
                QCOMPARE(x.value(i), y.value(i));
    }
};

QTEST_GUILESS_MAIN(TestProjectGenerator)
#include "tst_projectgenerator.moc"
