/*
 * Runs the zelcards command-line program as a separate process and checks its output and exit
 * codes. initTestCase creates one project in a temporary folder and adds a check table with three
 * rows, and all later tests share that project and its state. The tests cover CSV output of
 * queries, row counts of commands, refusal to replace existing files, copying a project to a test
 * server and back, failures reported with exit code 2, and usage errors with exit code 1.
 */
#include "RunProgram.h"
#include "TestServer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProgramRun;

} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString project_;

    static Run zelcards(const QStringList& args) { return RunZelcards(args); }

    // Runs one statement against the shared project and captures its exit code, stdout and stderr.
    Run sql(const QString& statement) { return zelcards({"sql", project_, statement}); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        project_ = dir_.filePath(QStringLiteral("board.mdb"));
        const Run run = zelcards({"create-project", project_});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(QFile::exists(project_));
        // The columns cover each kind of value the CSV tests read back: number, text, date, time,
        // Yes/No and memo.
        const Run table = sql("CREATE TABLE tblCheck (Id LONG, Name TEXT(50), Due DATETIME, "
                              "Starts DATETIME, Done BIT, Notes MEMO)");
        QVERIFY2(table.exitCode == 0, qPrintable(table.err));
        // Row 1 has a comma and inner quotes in its text, plus a date-only and a time-only value.
        // Row 2 has a date with a time, a Null and a newline. Row 3 sets only Id. Each insert must
        // report exactly one row changed.
        for (const char* row :
             {"INSERT INTO tblCheck VALUES (1, 'Smith, J', #03/14/07#, #09:30:00#, True, "
              "'said \"hi\"')",
              "INSERT INTO tblCheck VALUES (2, 'Jones', #12/31/2029 17:05:00#, Null, False, "
              "'two\nlines')",
              "INSERT INTO tblCheck (Id) VALUES (3)"}) {
            const Run insert = sql(QString::fromUtf8(row));
            QVERIFY2(insert.exitCode == 0 && insert.out == "1 rows changed\n",
                     qPrintable(row + (": " + insert.out + insert.err)));
        }
    }

    void queriesPrintCsv_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("csv");
        QTest::newRow("new project's panels")
            << "SELECT Panel, Suspended_flag FROM tblPanel WHERE Panel <= 2 ORDER BY Panel"
            << "Panel,Suspended_flag\n1,False\n2,False\n";
        // Text holding a comma, quote or newline is quoted, with inner quotes doubled. A date-only
        // value prints without a time and a time-only value without a date. Null prints as an
        // empty field, except Done, which prints False.
        QTest::newRow("quoting, dates, Yes/No and Null")
            << "SELECT * FROM tblCheck ORDER BY Id"
            << "Id,Name,Due,Starts,Done,Notes\n"
               "1,\"Smith, J\",2007-03-14,09:30:00,True,\"said \"\"hi\"\"\"\n"
               "2,Jones,2029-12-31 17:05:00,,False,\"two\nlines\"\n"
               "3,,,,False,\n"; // a Yes/No field is never Null
        // A bare table name is read as the whole table, and its header is printed even when it has
        // no rows.
        QTest::newRow("bare table name, no rows") << "tblUsers"
                                                  << "userId,userdate,zelrefopen\n";
        // The header is quoted like any other field, so the comma in the alias does not split the
        // column.
        QTest::newRow("alias with a comma") << "SELECT Count(*) AS [Cards, all] FROM tblZelCards"
                                            << "\"Cards, all\"\n0\n";
    }

    void queriesPrintCsv() {
        QFETCH(QString, statement);
        QFETCH(QString, csv);
        const Run run = sql(statement);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, csv);
    }

    void commandsPrintRowsChanged() {
        Run run = sql("UPDATE tblPanel SET Display_name = 'North' WHERE Panel = 3");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("1 rows changed\n"));
        run = sql("SELECT Display_name FROM tblPanel WHERE Panel = 3");
        QCOMPARE(run.out, QStringLiteral("Display_name\nNorth\n"));
        // A command that matches no rows still succeeds and reports 0.
        run = sql("DELETE * FROM tblCheck WHERE Id > 100");
        QCOMPARE(run.out, QStringLiteral("0 rows changed\n"));
    }

    void createProjectNeverReplacesAFile() {
        QFile other(dir_.filePath(QStringLiteral("notes.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("keep me");
        other.close();
        // Both the existing project and an unrelated file are tried. Each file's bytes are read
        // first and must be unchanged afterwards, with exit code 1 and the path named on stderr.
        for (const QString& path : {project_, other.fileName()}) {
            const QByteArray before = [&] {
                QFile f(path);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
            const Run run = zelcards({"create-project", path});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(path), qPrintable(run.err));
            QFile after(path);
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), before);
        }
    }

    // A project copied to a server and back, each copy read back row for row by the command;
    // a file already there is never replaced, and a missing source is refused.
    void copyProjectBothWays() {
        ZEL_REQUIRE_TEST_SERVER();
        TestDatabase server;
        QVERIFY2(server.ok(), qPrintable(server.error()));
        const QString back = dir_.filePath(QStringLiteral("back.mdb"));
        // The local project is copied to the server, then the server copy is copied to back.mdb;
        // the row counts of the check table are then compared between the original and the final
        // copy.
        for (const auto& [from, to] : {std::pair{project_, server.uri()}, {server.uri(), back}}) {
            const Run run = zelcards({"copy-project", from, to});
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QVERIFY2(run.out.contains("every row checked"), qPrintable(run.out));
        }
        QCOMPARE(sql("SELECT count(*) FROM tblCheck").out,
                 zelcards({"sql", back, "SELECT count(*) FROM tblCheck"}).out);

        // back.mdb now exists, so a second copy onto it is refused with exit code 1.
        Run run = zelcards({"copy-project", project_, back});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("already exists"), qPrintable(run.err));
        // A missing source is refused before the target file is created.
        run = zelcards({"copy-project", dir_.filePath(QStringLiteral("absent.mdb")),
                        dir_.filePath(QStringLiteral("new.mdb"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("new.mdb"))));
    }

    void failuresReportTheErrorNumber_data() {
        QTest::addColumn<QString>("file"); // relative to the test folder; "" the project
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("error"); // the start of the message on stderr

        QTest::newRow("missing table") << ""
                                       << "SELECT * FROM tblNothing"
                                       << "Error -2147217865: ";
        QTest::newRow("missing table in a command") << ""
                                                    << "DELETE * FROM tblNothing"
                                                    << "Error -2147217865: ";
        QTest::newRow("unreadable statement") << ""
                                              << "SELEKT ))(( FROM"
                                              << "Error ";
        QTest::newRow("empty statement") << ""
                                         << ""
                                         << "Error ";
        QTest::newRow("not a database") << "notes.db"
                                        << "SELECT * FROM tblPanel"
                                        << "Error ";
        QTest::newRow("missing file") << "absent.mdb"
                                      << "SELECT * FROM tblPanel"
                                      << "Error ";
    }

    void failuresReportTheErrorNumber() {
        QFETCH(QString, file);
        QFETCH(QString, statement);
        QFETCH(QString, error);
        QString path = project_;
        if (!file.isEmpty()) {
            path = dir_.filePath(file);
            // Only this row writes a file: 4096 bytes of 'x' that cannot be opened as a database.
            // The missing-file row leaves its path absent.
            if (file == u"notes.db") {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(4096, 'x'));
            }
        }
        const Run run = zelcards({"sql", path, statement});
        // Every failure here is a normal exit with code 2, a message on stderr starting with the
        // expected text, and nothing on stdout.
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // Reading from a missing path must not create that file.
        QVERIFY2(file != u"absent.mdb" || !QFile::exists(path), "a missing file was created");
    }

    void usageAndVersion() {
        Run run = zelcards({"--version"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("ZelCards ")), qPrintable(run.out));
        run = zelcards({"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char* form : {"create-project PATH", "sql PATH", "/PROJECT"})
            QVERIFY2(run.out.contains(QLatin1String(form)), qPrintable(run.out));
        // An unknown command, sql without a statement, and create-project without a path are usage
        // errors, which exit with 1 rather than the 2 used for database failures.
        QCOMPARE(zelcards({"frobnicate"}).exitCode, 1);
        QCOMPARE(zelcards({"sql", project_}).exitCode, 1);
        QCOMPARE(zelcards({"create-project"}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
