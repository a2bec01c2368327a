#include "SoakCheck.h"
#include "TestServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "store/SampleProject.h"
#include "store/Schema.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zel;

namespace {

// The sample board's busy day; the users work the days around it.
const QDate kDay(2026, 12, 13);

ProjectState readState(const QString& path) {
    Connection db;
    db.open(path, Connection::Access::ReadOnly);
    ProjectState s;
    for (Recordset rs(db, QStringLiteral("SELECT Zel_Ref, Owning_Panel, Zel_Start, Zel5, Zel6, "
                                         "Zel7 FROM tblZelCards"));
         !rs.eof(); rs.moveNext()) {
        auto& card = s.cards[rs.value(0).toInt()];
        card[QStringLiteral("Owning_Panel")] = rs.value(1).toString();
        card[QStringLiteral("Zel_Start")] = rs.value(2).toDate().toString(Qt::ISODate);
        for (int i = 3; i <= 5; ++i)
            card[QStringLiteral("Zel%1").arg(i + 2)] = rs.value(i).toString();
    }
    for (Recordset rs(db,
                      QStringLiteral("SELECT Panel, Slots_Number FROM tblPanel ORDER BY Panel"));
         !rs.eof(); rs.moveNext()) {
        s.panelNumbers << rs.value(0).toString();
        s.panelSlots << rs.value(1).toString();
    }
    return s;
}

int envNumber(const char* name, int otherwise) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : otherwise;
}

} // namespace

// Several users at once on one project, a file or a server database, each a process of its own
// working it through the program's logic. Short here; scripts/soak runs it longer with more users
// by setting ZEL_SOAK_USERS and ZEL_SOAK_SECONDS.
class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void usersShareOneFileWithoutLosingAWrite() {
        const int users = envNumber("ZEL_SOAK_USERS", 2);
        const int seconds = envNumber("ZEL_SOAK_SECONDS", 20);
        QTemporaryDir dir;
        // ZEL_SOAK_KEEP keeps the project and the users' logs for a look after a failure.
        if (qEnvironmentVariableIsSet("ZEL_SOAK_KEEP")) {
            dir.setAutoRemove(false);
            qInfo("project and logs kept in %s", qPrintable(dir.path()));
        }
        QString project = dir.filePath(QStringLiteral("Shared.mdb"));
        std::unique_ptr<TestDatabase> server;
        if (ServerRun()) {
            server = std::make_unique<TestDatabase>();
            QVERIFY2(server->ok(), qPrintable(server->error()));
            project = server->uri();
        }
        CreateProject(project, QStringLiteral("admin"), QDateTime(kDay, QTime(8, 0)));
        {
            Connection c;
            c.open(project);
            FillSampleProject(c, kDay);
        }
        const ProjectState before = readState(project);

        std::vector<std::unique_ptr<QProcess>> drivers;
        for (int i = 1; i <= users; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/zel_driver"),
                     {QStringLiteral("soak"), project, QStringLiteral("--user"),
                      QStringLiteral("u%1").arg(i), QStringLiteral("--day"),
                      kDay.toString(Qt::ISODate), QStringLiteral("--seconds"),
                      QString::number(seconds), QStringLiteral("--seed"), QString::number(i),
                      QStringLiteral("--log"), dir.filePath(QStringLiteral("u%1.log").arg(i))});
            drivers.push_back(std::move(p));
        }
        for (auto& p : drivers) {
            QVERIFY(p->waitForFinished((seconds + 120) * 1000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        SoakRecord record;
        for (int i = 1; i <= users; ++i)
            QVERIFY(record.read(dir.filePath(QStringLiteral("u%1.log").arg(i)),
                                QStringLiteral("u%1").arg(i)));
        {
            Connection c;
            c.open(project, Connection::Access::ReadOnly);
            QCOMPARE(c.integrityCheck(), QStringLiteral("ok"));
        }
        const QStringList faults = CheckSoak(record, before, readState(project));
        qInfo("%d users, %d s: %d actions, %d writes acknowledged and checked, %d refusals", users,
              seconds, record.actions, int(record.acks.size()), int(record.refusals.size()));
        for (const QString& line : record.figures())
            qInfo("  %s", qPrintable(line));
        qInfo("  %s", qPrintable(record.saveFigures(seconds)));
        qInfo("  refused, by message:");
        for (const QString& line : record.refusalReasons())
            qInfo("  %s", qPrintable(line));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
        // The users got work done, not only refusals.
        QVERIFY(!record.acks.empty());
    }

    // The check itself: a card dropped on a panel and then, by the same or another user,
    // dropped on another day holds the second drop's panel; the first was replaced, not lost.
    // A drop nothing came after must still be in the file.
    void aDropReplacedByADropOnAnotherDayIsNoLoss() {
        SoakRecord record;
        record.acks = {{"u2", "drop", 100, 110, "28", "Owning_Panel", "4", 1},
                       {"u2", "drop-day", 120, 130, "28", "Owning_Panel", "13", 1},
                       {"u1", "drop", 140, 150, "29", "Owning_Panel", "5", 1}};
        ProjectState before, after;
        before.cards[28]["Owning_Panel"] = before.cards[29]["Owning_Panel"] = "2";
        after.cards[28]["Owning_Panel"] = "13";
        after.cards[29]["Owning_Panel"] = "2";
        QCOMPARE(CheckSoak(record, before, after),
                 QStringList{"lost: u1's drop of 29 Owning_Panel = 5; the file holds 2"});
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
