/*
 * Runs the zelcards command-line program against damaged or unusual project files and against
 * output places it cannot write, then checks its stderr text, its exit code and what changed in a
 * temporary folder. Each data function builds rows of expected results. Its test function makes
 * the case, takes a snapshot of the folder, puts real paths in place of the "@project" and
 * "@output" placeholders, runs the program and compares the results. Error text is compared after
 * the folder path becomes "@", or after "@" becomes the output path, so rows do not depend on
 * where the folder lies. initTestCase must run first, since it sets superuser_, which decides the
 * skipped rows, and it narrows the shared runtime folder.
 */
#include "BadFiles.h"
#include "RunProgram.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace badfiles;

namespace {

using Run = ProgramRun;

// Copies the whole system environment and overrides just one variable, so the child otherwise sees
// what the test runner sees; the returned run carries the child's stderr text and exit code.
Run zelcards(const QStringList& args, const QString& runtimeFolder) {
    // A drawing subcommand warns on stderr without a runtime folder of its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert replaces any value the variable already had in the copied environment.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    return RunZelcards(args, env);
}

// The subcommands that read a project and write a file, with "@project" and "@output" for
// their paths.
QStringList command(const QString& name) {
    // A name that matches no branch falls through to the sql command, which has no "@output"
    // argument, so replacing that placeholder later changes nothing. The board and report rows ask
    // for the same day that outputGiven fills its sample project for.
    if (name == u"board --json")
        return {"board", "@project", "--date", "2007-03-14", "--json", "@output"};
    if (name == u"board --png")
        return {"board", "@project", "--date", "2007-03-14", "--png", "@output"};
    if (name == u"report --pdf")
        return {"report", "@project", "rptAllbyDay", "--date", "2007-03-14", "--pdf", "@output"};
    if (name == u"report builder --csv")
        return {"report",     "@project", "builder", "--fields", "As Entered",
                "--criteria", "none",     "--csv",   "@output"};
    return {"sql", "@project", "SELECT count(*) AS Panels FROM tblPanel"};
}

// Picks the file name from the command's last option, so "board --png" gives "out.png"; any other
// name, "sql" included, falls to "out.csv".
QString outputName(const QString& name) {
    if (name.endsWith(u"--json")) return QStringLiteral("out.json");
    if (name.endsWith(u"--png")) return QStringLiteral("out.png");
    if (name.endsWith(u"--pdf")) return QStringLiteral("out.pdf");
    return QStringLiteral("out.csv");
}

// The four commands that write a file, used by outputGiven; sql is left out because it has no
// output path to test.
const char* const kWriters[] = {"board --json", "board --png", "report --pdf",
                                "report builder --csv"};

} // namespace

// Each test makes its own temporary folder, so rows cannot see each other's files; only runtime_
// is shared by every run.
class tst_CliBadFiles : public QObject {
    Q_OBJECT

    bool superuser_ = false;
    // Handed to every child as XDG_RUNTIME_DIR; it lives as long as the test object does.
    QTemporaryDir runtime_;

private slots:
    void initTestCase() {
        QTemporaryDir dir;
        // Probed once in a fresh folder. A true result means that permission bits do not stop
        // writes for this user, and the rows that depend on read-only files or folders are then
        // skipped.
        superuser_ = writesIgnoreModes(dir.path());
        // Narrowed to owner read, write and search only, before any test starts a child.
        QVERIFY(QFile::setPermissions(runtime_.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The project each subcommand reads: what is no project is refused with the engine's
    // reason, and nothing in the folder changes; a project that is busy, in use, read-only
    // or older is read as it is.
    void projectGiven_data() {
        // kind carries a Kind value as an int. changes lists what difference() reports between the
        // folder before and after the run, where "+" and a name mean a file appeared.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("changes");
        // Expected texts use "@" for the temporary folder, matching the replacement made in
        // projectGiven.
        const QString damaged = QStringLiteral(
            "Error -2147217865: The file '@/Bad.mdb' is not a project database or is damaged.\n");
        const QString empty = QStringLiteral(
            "Error -2147217865: The file '@/Bad.mdb' is not a project database: it is empty.\n");
        const QString notProject =
            QStringLiteral("Error -2147217865: The file '@/Bad.mdb' is not a ZelCards project.\n");
        for (const char* command :
             {"board --json", "board --png", "report --pdf", "report builder --csv", "sql"}) {
            const QString name = QString::fromLatin1(command);
            // Row names join the command with kindName(k). The lambda returns the row so that each
            // call can stream the last three columns after it.
            const auto row = [&](Kind k) -> QTestData& {
                return QTest::addRow("%s: %s", command, kindName(k)) << name << int(k);
            };
            // The first word decides the expected behaviour, so "report builder --csv" is treated
            // as "report".
            const QString subcommand = name.section(u' ', 0, 0);
            const bool sql = subcommand == u"sql";
            // Files that cannot be read fail with exit code 2, with text that is the same for
            // every command, and the folder stays as it was.
            row(Kind::Junk) << 2 << damaged << QStringList{};
            row(Kind::Empty) << 2 << empty << QStringList{};
            row(Kind::Truncated) << 2 << damaged << QStringList{};
            // These four kinds still open. sql succeeds silently, board writes its output so the
            // folder gains exactly that one file, and report exits with 1 on an empty board.
            for (Kind k : {Kind::ReadOnly, Kind::Busy, Kind::InUse, Kind::Older}) {
                if (sql)
                    row(k) << 0 << QString() << QStringList{};
                else if (subcommand == u"board")
                    row(k) << 0 << QString() << QStringList{"+" + outputName(name)};
                else // an empty board has nothing to report
                    row(k) << 1 << "zelcards report: No ZelCards found. Try again\n"
                           << QStringList{};
            }
            // A folder in place of the file is reported by the engine for sql, with exit 2, but by
            // the command itself for the others, with exit 1 and the subcommand in the message.
            row(Kind::Folder) << (sql ? 2 : 1)
                              << (sql ? QStringLiteral("Error -2147467259: '@/Bad.mdb' is a "
                                                       "folder, not a project file.\n")
                                      : "zelcards " + subcommand + ": no project file @/Bad.mdb\n")
                              << QStringList{};
            // The statement names a table another program's database does not have.
            row(Kind::Foreign) << 2
                               << (sql ? QStringLiteral(
                                             "Error -2147217865: The database engine cannot find "
                                             "the input table or query 'tblPanel'. Make sure it "
                                             "exists and that its name is spelled correctly.\n")
                                       : notProject)
                               << QStringList{};
            // sql reads a TooOld project and answers it. The other commands refuse it, and they
            // also get a Newer row, which sql does not have.
            if (sql) {
                row(Kind::TooOld) << 0 << QString() << QStringList{};
            } else {
                row(Kind::TooOld) << 2 << notProject << QStringList{};
                row(Kind::Newer) << 2
                                 << QStringLiteral(
                                        "Error -2147217865: The file '@/Bad.mdb' was made "
                                        "by a newer version of ZelCards (project format "
                                        "2; this version opens format 1 and older). "
                                        "Open it with the newer version.\n")
                                 << QStringList{};
            }
        }
    }
    void projectGiven() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(QStringList, changes);
        // Checked before anything is made, so a skipped row leaves no files behind.
        if (superuser_ && Kind(kind) == Kind::ReadOnly)
            QSKIP("run as a superuser, who writes read-only files all the same");
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("Bad.mdb"));
        // Declared before the run, so whatever make() puts in it stays alive while the program
        // runs.
        Holder holder;
        make(Kind(kind), bad, holder);
        // Taken after make(), so the comparison shows only the changes the program itself made.
        const Snapshot before = snapshot(dir.path());

        QStringList args = command(name);
        // Each placeholder is a whole argument, so the full string is swapped. The output lands
        // inside the same temporary folder, so a file that was written shows up in the snapshot
        // difference.
        args.replaceInStrings(QStringLiteral("@project"), bad);
        args.replaceInStrings(QStringLiteral("@output"), dir.filePath(outputName(name)));
        const Run run = zelcards(args, runtime_.path());

        // run.err is copied first because replace changes its string in place; "@" then stands for
        // the folder, as it does in the data rows.
        QCOMPARE(QString(run.err).replace(dir.path(), QStringLiteral("@")), err);
        QCOMPARE(run.exitCode, exitCode);
        // An empty list means the folder is unchanged; only the board rows expect one added output
        // file.
        QCOMPARE(difference(before, snapshot(dir.path())), changes);
    }

    // Where the output goes: nothing half written is left, an older file stays whole, and
    // the message names the file.
    void outputGiven_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err"); // "@" is the output
        // Every writer is tried against four targets. The csv writer gives its own message and
        // exits 1; the others name the file and exit 2.
        for (const char* name : kWriters) {
            const QString command = QString::fromLatin1(name);
            const bool csv = command.endsWith(u"--csv");
            const QString err =
                csv ? QStringLiteral("zelcards report: Can't create the file. The file may "
                                     "already be in use.\nIf it is, close it and try again, or "
                                     "try a different name\n")
                    : "zelcards " + command.section(u' ', 0, 0) + ": cannot write @\n";
            for (const char* target :
                 {"folder", "read-only folder", "missing folder", "read-only file"})
                QTest::addRow("%s: %s", name, target)
                    << command << QString::fromLatin1(target) << (csv ? 1 : 2) << err;
        }
    }
    void outputGiven() {
        QFETCH(QString, name);
        QFETCH(QString, target);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // Checked before the project is built, so a skipped row does no work.
        if (superuser_ && target.startsWith(u"read-only"))
            QSKIP("run as a superuser, who writes read-only files and folders all the same");
        QTemporaryDir dir;
        // A sample project is built fresh for each row and filled for the day the commands ask
        // for, so a failure can only come from the output side.
        const QString project = dir.filePath(QStringLiteral("Board.mdb"));
        zel::CreateProject(project);
        {
            // The braces end the connection's life before the target is prepared and the program
            // runs.
            zel::Connection c;
            c.open(project);
            zel::FillSampleProject(c, QDate(2007, 3, 14));
        }
        QString output = dir.filePath(outputName(name));
        // "folder" puts a directory at the output path, "read-only folder" puts the output inside
        // "locked", "missing folder" puts it inside "gone", which is never made, and the last case
        // leaves an owner-read-only file with old content at the path.
        if (target == u"folder") {
            QVERIFY(QDir().mkpath(output));
        } else if (target == u"read-only folder") {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("locked"))));
            output = dir.filePath(QStringLiteral("locked/") + outputName(name));
        } else if (target == u"missing folder") {
            output = dir.filePath(QStringLiteral("gone/") + outputName(name));
        } else {
            writeFile(output, "an older file");
            QVERIFY(QFile::setPermissions(output, QFile::ReadOwner));
        }
        // The lock comes after the folder is made and before the snapshot, so the read-only state
        // is part of the "before" picture.
        if (target == u"read-only folder")
            QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                                  QFile::ReadOwner | QFile::ExeOwner);
        const Snapshot before = snapshot(dir.path());

        QStringList args = command(name);
        args.replaceInStrings(QStringLiteral("@project"), project);
        args.replaceInStrings(QStringLiteral("@output"), output);
        const Run run = zelcards(args, runtime_.path());
        // Write permission is restored straight after the run, for every target, so the temporary
        // folder can later remove its contents; on rows with no "locked" folder the call simply
        // fails.
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // This is the reverse of the replacement in projectGiven: "@" becomes the full output
        // path, since the message names the file.
        QCOMPARE(run.err, err.replace(QStringLiteral("@"), output));
        QCOMPARE(run.exitCode, exitCode);
        // Nothing may change, whatever the target: the folder must look the same before and after.
        QCOMPARE(difference(before, snapshot(dir.path())), QStringList{});
    }

    // create-project never replaces what is there, and leaves nothing where it cannot write.
    void createProjectRefuses_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err"); // "@" is the folder
        // The first two rows hit paths that already exist and must be refused with exit 1; the
        // last two expect the engine's message and exit 2.
        QTest::newRow("junk file") << "Bad.mdb" << 1
                                   << "A file already exists at @/Bad.mdb; it has not been "
                                      "replaced.\n";
        QTest::newRow("folder") << "Folder.mdb" << 1
                                << "A file already exists at @/Folder.mdb; it has not been "
                                   "replaced.\n";
        QTest::newRow("missing folder") << "gone/New.mdb" << 2
                                        << "Error -2147467259: The file '@/gone/New.mdb' cannot "
                                           "be created: No such file or directory.\n";
        QTest::newRow("read-only folder") << "locked/New.mdb" << 2
                                          << "Error -2147467259: The file '@/locked/New.mdb' "
                                             "cannot be created: Permission denied.\n";
    }
    void createProjectRefuses() {
        QFETCH(QString, target);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // Checked before the folder is prepared, so a skipped row leaves nothing to clean up.
        if (superuser_ && target.startsWith(u"locked"))
            QSKIP("run as a superuser, who writes read-only folders all the same");
        QTemporaryDir dir;
        Holder none;
        // Every row starts from the same folder: a junk file, a folder named like a project, and a
        // read-only "locked" folder.
        make(Kind::Junk, dir.filePath(QStringLiteral("Bad.mdb")), none);
        make(Kind::Folder, dir.filePath(QStringLiteral("Folder.mdb")), none);
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("locked"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::ExeOwner);
        const Snapshot before = snapshot(dir.path());

        // target is relative, so "gone/New.mdb" becomes a path under the temporary folder whose
        // "gone" part does not exist.
        const Run run = zelcards({"create-project", dir.filePath(target)}, runtime_.path());
        // Unlocked straight after the run so the temporary folder can be removed.
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(QString(run.err).replace(dir.path(), QStringLiteral("@")), err);
        QCOMPARE(run.exitCode, exitCode);
        // Refusals must leave no new file or folder behind, even partial ones.
        QCOMPARE(difference(before, snapshot(dir.path())), QStringList{});
    }
};

// Uses a core application without a GUI, since these tests only start processes and touch files.
QTEST_GUILESS_MAIN(tst_CliBadFiles)
#include "tst_clibadfiles.moc"
