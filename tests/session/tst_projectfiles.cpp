/*
 * Tests the project file commands: Open and the recent list, backup naming, the once-a-day backup
 * with its pruning and compaction, New, Save As and Compact. It also checks how compaction behaves
 * alongside other connections, direct writers and openers. Fixture is a ProjectFixture on Week.mdb
 * with the clock at a fixed Wednesday, signed on as admin. The helpers each open their own
 * Connection on a path, so they read or write the file outside the context's shared connection.
 * daily() runs the plan, the backup and the swap in the order the board load uses, so each test
 * sees the full day's effect in one call.
 */
#include "ProjectFixture.h"
#include "session/ProjectFileOps.h"
#include "session/BoardLoad.h"
#include "session/DailyBackupWorker.h"
#include "session/ProjectCompact.h"
#include "session/ProjectFiles.h"
#include "store/Schema.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zel;

namespace {

// The settings section that holds the recent entries A to D, MaxMRU and MRUList.
const QString kSettings = QStringLiteral("ZelCardSettings");
// The fixture's clock starts here, so backups taken at start-up carry this day's name.
const QDateTime kWednesday(QDate(2007, 3, 14), QTime(8, 0)); // Julian Day Number 2454174

// Returns the first column of the first row as text, such as a count or "ok".
QString scalar(const QString& path, const QString& sql) {
    Connection c;
    c.open(path);
    Recordset rs(c, sql);
    return rs.value(0).toString();
}

// "ok" is the expected answer for an undamaged file.
QString integrity(const QString& path) {
    return scalar(path, QStringLiteral("PRAGMA integrity_check"));
}

int cardCount(const QString& path) {
    return scalar(path, QStringLiteral("SELECT count(*) FROM tblZelCards")).toInt();
}

void addCards(Connection& c, int n, const QString& zel3) {
    // Every card carries a 2000-character memo, so cards that are deleted again leave real free
    // space. For example, 300 cards free roughly 600,000 characters.
    const QString memo(2000, QLatin1Char('m'));
    for (int i = 0; i < n; ++i)
        c.execute(QStringLiteral("INSERT INTO tblZelCards (Zel3, Zel_memo) VALUES ('%1', '%2')")
                      .arg(zel3, memo));
}

void run(const QString& path, const QString& statement) {
    Connection c;
    c.open(path);
    c.execute(statement);
}

// Cards worth keeping, and free space left behind by deleted ones for a compaction to reclaim.
void fillWithSlack(const QString& path) {
    Connection c;
    c.open(path);
    Transaction t(c);
    addCards(c, 3, QStringLiteral("keep"));
    addCards(c, 300, QStringLiteral("junk"));
    t.commit();
    c.execute(QStringLiteral("DELETE * from tblZelCards WHERE Zel3 = 'junk'"));
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing file compares unequal to any
    // earlier content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& folder) {
    // Includes hidden entries and sorts by name, so lock files and partial files also show, in a
    // stable order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Writes one byte. The content does not matter; only the file's name and existence do.
void touch(const QString& path) {
    QFile f(path);
    // On failure the QVERIFY returns from touch and the test records the failure.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A project Week.mdb in a temporary folder, open as A, signed on with full rights.
struct Fixture : ProjectFixture {
    Fixture()
        : ProjectFixture(ProjectOptions().file("Week.mdb").at(kWednesday).signedOnAs("admin")) {
        // Entry A is the project and B to D are empty, as a first-time recent list.
        ctx.session.RecentProjects = {path, {}, {}, {}};
    }
    QString recent(const char* letter) const {
        // Reads one recent entry, or MaxMRU or MRUList, from the settings store.
        return settings.read(kSettings, QString::fromLatin1(letter));
    }
    const ScriptedPrompter::Call& lastMessage() const {
        // Searches from the end, so the newest message is returned.
        for (auto it = prompter.calls.crbegin(); it != prompter.calls.crend(); ++it)
            if (it->kind == QLatin1String("message")) return *it;
        // With no message it returns an empty Call, so comparisons on title or text fail instead
        // of reading past the list.
        static const ScriptedPrompter::Call none;
        return none;
    }
};

// The plan of a board load, the backup's run and the swap, back to back, as the program does
// them around the drawing of the board. Test projects are small: any free space is worth it.
DailyBackupOutcome daily(Fixture& f, qint64 compactBytes = 0) {
    // No job means the day's backup is not due, and the default outcome is returned.
    std::optional<DailyBackupJob> job = PlanDailyBackup(f.ctx);
    if (!job) return {};
    // Replaces the job's own threshold. The default of 0 lets any free space trigger the
    // compaction.
    job->compactBytes = compactBytes;
    DailyBackupOutcome outcome = RunDailyBackup(*job);
    // The swap runs only when the backup produced a compacted copy.
    if (outcome.compacted) FinishDailyCompaction(f.ctx, *outcome.compacted);
    return outcome;
}

// A project of some megabytes, with `freed` of its cards deleted again.
void fillBig(const QString& path, int kept, int freed) {
    Connection c;
    c.open(path);
    Transaction t(c);
    addCards(c, kept, QStringLiteral("keep"));
    addCards(c, freed, QStringLiteral("junk"));
    t.commit();
    c.execute(QStringLiteral("DELETE * from tblZelCards WHERE Zel3 = 'junk'"));
}

} // namespace

class TestProjectFiles : public QObject {
    Q_OBJECT

private slots:
    // Fixes the locale so backup names use English day names.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void openChecksTheExtensionExactly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        // Only a lower-case ".mdb" opens; the check is case sensitive.
        QTest::newRow("lower case") << "Other.mdb" << true;
        QTest::newRow("upper case") << "Other.MDB" << false;
        QTest::newRow("another type") << "Other.txt" << false;
    }
    void openChecksTheExtensionExactly() {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        Fixture f;
        f.prompter.answers << f.file(name);
        OpenProject(f.ctx);
        const auto& dialog = f.prompter.calls.first();
        QCOMPARE(dialog.kind, QStringLiteral("open"));
        QCOMPARE(dialog.title, QStringLiteral("Open a Project"));
        // The open dialog starts at the current project and filters on "*.mdb", joined by "|".
        QCOMPARE(dialog.text, f.path + QStringLiteral("|mdb Files (*.mdb)"));
        QCOMPARE(f.ctx.session.ProjectPath, opens ? f.file(name) : f.path);
        QCOMPARE(f.requested("reload"), opens ? 1 : 0);
        if (!opens) {
            QCOMPARE(f.prompter.messages(),
                     QStringList{"You are trying to Open an incorrect file format"});
            QCOMPARE(f.lastMessage().title, QStringLiteral("Sorry No Can Do!"));
            // A refused file never enters the recent list.
            QCOMPARE(f.ctx.session.RecentProjects[1], QString());
        }
    }

    void openingTheSameFileTwiceListsItTwiceAndResetsTheView() {
        Fixture f;
        const QString other = f.file(QStringLiteral("Other.mdb"));
        f.ctx.view.Period = QStringLiteral("w");
        f.ctx.view.DateOperator = QStringLiteral(" <= ");
        f.ctx.options.Zoom = 1.5;
        f.ctx.options.RefreshIntervalMs = 60000;
        f.ctx.session.ReanalyseMode = true;
        // The same file is answered twice, so two opens follow.
        f.prompter.answers << other << other;
        OpenProject(f.ctx);
        OpenProject(f.ctx);

        QCOMPARE(f.requested("reload"), 2);
        QVERIFY(f.prompter.messages().isEmpty());
        // The recent list is not de-duplicated. Each open pushes the file to the top, so the
        // original project ends at C.
        const std::array<QString, 4> expected{other, other, f.path, QString()};
        QCOMPARE(f.ctx.session.RecentProjects, expected);
        QCOMPARE(f.recent("A"), other);
        QCOMPARE(f.recent("B"), other);
        QCOMPARE(f.recent("C"), f.path);
        QCOMPARE(f.recent("MaxMRU"), QStringLiteral("4"));
        QCOMPARE(f.recent("MRUList"), QStringLiteral("ABCD"));
        // Each caption is "&" plus the position plus the path; an empty entry gives an empty
        // caption.
        QCOMPARE(RecentEntryCaptions(f.settings),
                 (QStringList{"&1 " + other, "&2 " + other, "&3 " + f.path, QString()}));

        // The open resets the view, zoom and refresh interval; the tips return to their one-day
        // wording.
        QCOMPARE(f.ctx.view.Period, QString());
        QCOMPARE(f.ctx.view.DateOperator, QString());
        QCOMPARE(f.ctx.options.Zoom, 1.0);
        QCOMPARE(f.ctx.options.RefreshIntervalMs, 0);
        QVERIFY(!f.ctx.session.ReanalyseMode);
        QCOMPARE(f.ctx.texts.DownTip, QStringLiteral("Backwards One Day"));
        QCOMPARE(f.ctx.texts.UpTip, QStringLiteral("Forwards One Day"));
    }

    void recentEntryMovesToTheTop_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("expected");
        // Choosing entry n moves it to the top, and the others keep their order. For example,
        // entry 2 gives R, P, Q, S.
        QTest::newRow("0") << 0 << QStringList{"P", "Q", "R", "S"};
        QTest::newRow("1") << 1 << QStringList{"Q", "P", "R", "S"};
        QTest::newRow("2") << 2 << QStringList{"R", "P", "Q", "S"};
        QTest::newRow("3") << 3 << QStringList{"S", "P", "Q", "R"};
    }
    void recentEntryMovesToTheTop() {
        QFETCH(int, entry);
        QFETCH(QStringList, expected);
        Fixture f;
        f.ctx.session.RecentProjects = {"P", "Q", "R", "S"};
        // Set so the check below proves that choosing an entry resets the view.
        f.ctx.view.Period = QStringLiteral("m");
        RecentProjectChosen(f.ctx, entry);
        const auto& r = f.ctx.session.RecentProjects;
        QCOMPARE((QStringList{r[0], r[1], r[2], r[3]}), expected);
        QCOMPARE((QStringList{f.recent("A"), f.recent("B"), f.recent("C"), f.recent("D")}),
                 expected);
        QCOMPARE(f.ctx.session.ProjectPath, expected.first());
        QCOMPARE(f.ctx.view.Period, QString());
        QCOMPARE(f.requested("reload"), 1);
    }

    void recentCaptionsFollowMaxMruAndMruList_data() {
        QTest::addColumn<QString>("maxMru");
        QTest::addColumn<QString>("mruList");
        QTest::addColumn<QString>("captions"); // joined by "|"; "error" when reported
        // MaxMRU caps how many captions are filled; MRUList gives the letters in order. For
        // example, "CA" shows C's path R first and then A's path P.
        QTest::newRow("all four, D empty") << "4"
                                           << "ABCD"
                                           << "&1 P|&2 Q|&3 R|";
        QTest::newRow("MaxMRU limits") << "2"
                                       << "ABCD"
                                       << "&1 P|&2 Q||";
        QTest::newRow("MRUList orders") << "4"
                                        << "CA"
                                        << "&1 R|&2 P||";
        QTest::newRow("no MRUList") << "4"
                                    << ""
                                    << "|||";
        // A missing or non-numeric MaxMRU is reported under the module "Most Recently Used", and
        // all four captions stay empty.
        QTest::newRow("no MaxMRU") << ""
                                   << "ABCD"
                                   << "error";
        QTest::newRow("MaxMRU not a number") << "four"
                                             << "ABCD"
                                             << "error";
    }
    void recentCaptionsFollowMaxMruAndMruList() {
        QFETCH(QString, maxMru);
        QFETCH(QString, mruList);
        QFETCH(QString, captions);
        Fixture f;
        f.settings.write(kSettings, QStringLiteral("MaxMRU"), maxMru);
        f.settings.write(kSettings, QStringLiteral("MRUList"), mruList);
        f.settings.write(kSettings, QStringLiteral("A"), QStringLiteral("P"));
        f.settings.write(kSettings, QStringLiteral("B"), QStringLiteral("Q"));
        f.settings.write(kSettings, QStringLiteral("C"), QStringLiteral("R"));
        // D is never written, so with "ABCD" the fourth caption is empty.
        const QStringList shown = FillRecentEntries(f.ctx);
        if (captions == QLatin1String("error")) {
            // Four empty strings.
            QCOMPARE(shown, QStringList(4));
            QVERIFY(f.lastMessage().text.endsWith(
                QStringLiteral("Error found during module Most Recently Used")));
        } else {
            QCOMPARE(shown.join(QLatin1Char('|')), captions);
            QVERIFY(f.prompter.calls.isEmpty());
        }
    }

    void backupNamesUseTheUsersLanguageAndTheJulianDayNumber() {
        const QDate day = kWednesday.date();
        // The name is folder/base_day_julian.mdb. The day name comes from the default locale.
        QCOMPARE(BackupFileName(QStringLiteral("/p/AutoBackup"), QStringLiteral("Week"), day),
                 QStringLiteral("/p/AutoBackup/Week_Wednesday_2454174.mdb"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = BackupFileName(QStringLiteral("/p"), QStringLiteral("Week"), day);
        // The locale is restored before the comparison, because a failing QCOMPARE returns at once
        // and would leave German in place for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(german, QStringLiteral("/p/Week_Mittwoch_2454174.mdb"));
    }

    void firstLoadOfADayBacksUpPrunesAndCompactsSecondDoesNothing() {
        Fixture f;
        const QString folder = f.file(QStringLiteral("AutoBackup"));
        auto backup = [&](int daysFromFirst) {
            return BackupFileName(folder, QStringLiteral("Week"),
                                  kWednesday.date().addDays(daysFromFirst));
        };

        // The first load of the day creates the AutoBackup folder with that day's backup.
        daily(f);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(entries(folder), QStringList{"Week_Wednesday_2454174.mdb"});

        // A week later: last Wednesday's and those of up to four weeks back go, older ones stay.
        for (int days : {-7, -14, -21, -28, 6})
            touch(backup(days));
        fillWithSlack(f.path);
        const qint64 slackSize = QFileInfo(f.path).size();
        f.clock.set(kWednesday.addDays(7));
        daily(f);
        QStringList kept{QFileInfo(backup(-28)).fileName(), QFileInfo(backup(6)).fileName(),
                         QFileInfo(backup(7)).fileName()};
        kept.sort();
        QCOMPARE(entries(folder), kept);
        // The project itself was compacted after the backup, and its 3 kept cards survive.
        QVERIFY(QFileInfo(f.path).size() < slackSize);
        QCOMPARE(integrity(f.path), QStringLiteral("ok"));
        QCOMPARE(cardCount(f.path), 3);
        QCOMPARE(integrity(backup(7)), QStringLiteral("ok"));
        QCOMPARE(cardCount(backup(7)), 3);
        QCOMPARE(QFileInfo(backup(7)).size(), slackSize); // taken before the compaction
        QVERIFY(f.prompter.calls.isEmpty());

        // Later the same day: no backup, no pruning, no compaction.
        touch(backup(0));
        fillWithSlack(f.path);
        const QByteArray before = bytesOf(f.path);
        f.clock.set(kWednesday.addDays(7).addSecs(3600));
        daily(f);
        QVERIFY(QFile::exists(backup(0)));
        QCOMPARE(bytesOf(f.path), before);
    }

    void filesTheBoardLoadMustNotTouch() {
        // A backup opened from its folder: no backup of it, no folder inside the folder.
        Fixture f;
        // The project is opened from inside its own backup folder, so a backup would have created
        // AutoBackup within AutoBackup.
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("AutoBackup")));
        const QString opened = f.file(QStringLiteral("AutoBackup/Week_Monday_2454172.mdb"));
        QVERIFY(QFile::copy(f.path, opened));
        f.ctx.session.ProjectPath = opened;
        daily(f);
        QCOMPARE(entries(f.file(QStringLiteral("AutoBackup"))),
                 QStringList{"Week_Monday_2454172.mdb"});

        // A file that is not a project: the backup says why, and the file stays as it was.
        const QString junk = f.file(QStringLiteral("Junk.mdb"));
        {
            QFile file(junk);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'j'));
        }
        f.ctx.session.ProjectPath = junk;
        // A non-project reports its error in the outcome instead of throwing, and neither the file
        // nor the backup folder changes.
        const QString error = daily(f).error;
        QCOMPARE(error, QStringLiteral("The file '%1' is not a project database or is damaged.").arg(junk));
        QCOMPARE(bytesOf(junk), QByteArray(4096, 'j'));
        QCOMPARE(entries(f.file(QStringLiteral("AutoBackup"))),
                 QStringList{"Week_Monday_2454172.mdb"});

        f.ctx.session.ProjectPath = f.file(QStringLiteral("Gone.mdb"));
        long number = 0;
        try {
            // A missing project is the one case shown here that throws.
            daily(f);
        } catch (const DbError& e) {
            number = e.number();
        }
        QCOMPARE(number, DbError::kFileNotFound);
    }

    void backupWhileAnotherConnectionWritesIsConsistent() {
        Fixture f;
        Connection writer;
        writer.open(f.path);
        // The pending transaction holds 200 uncommitted cards while the day's backup runs.
        Transaction pending(writer);
        addCards(writer, 200, QStringLiteral("pending"));

        daily(f);
        pending.commit();
        writer.close();

        const QString backup = f.file(QStringLiteral("AutoBackup/Week_Wednesday_2454174.mdb"));
        QCOMPARE(integrity(backup), QStringLiteral("ok"));
        // The backup contains only committed data: none of the pending cards.
        QCOMPARE(cardCount(backup), 0);
        QCOMPARE(cardCount(f.path), 200); // the writer kept its file: no compaction under it
        QVERIFY(f.prompter.calls.isEmpty());
    }

    void aProjectReachedThroughALinkIsStillOneProject() {
        Fixture f;
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("desk")));
        const QString link = f.file(QStringLiteral("desk/Week.mdb"));
        QVERIFY(QFile::link(f.path, link));
        fillWithSlack(f.path);
        const QByteArray before = bytesOf(f.path);
        f.ctx.session.ProjectPath = link;

        // Another user has it open under its own path: the day's compaction leaves it alone.
        {
            Connection other;
            other.open(f.path);
            QVERIFY(Connection::isInUse(link));
            daily(f);
        }
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(f.path), before);
        QCOMPARE(entries(f.file(QStringLiteral("AutoBackup"))),
                 QStringList{"Week_Wednesday_2454174.mdb"});

        // Opened through the link, it is seen in use under its own path.
        {
            // The reverse direction: a connection through the link marks the real path as in use.
            // It leaves no extra file in the link's folder.
            Connection viaLink;
            viaLink.open(link);
            QVERIFY(Connection::isInUse(f.path));
        }
        QCOMPARE(entries(f.file(QStringLiteral("desk"))), QStringList{"Week.mdb"});

        // Alone the next day: compacted where it lies, and the link still leads to it.
        f.clock.set(kWednesday.addDays(1));
        // The next day, alone, the project is compacted in place. The link still leads to it, and
        // a second backup is added.
        daily(f);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(f.path).size() < before.size());
        QCOMPARE(cardCount(link), 3);
        QCOMPARE(entries(f.file(QStringLiteral("desk"))), QStringList{"Week.mdb"});
        QCOMPARE(entries(f.file(QStringLiteral("AutoBackup"))).size(), 2);
    }

    void theBoardIsBuiltBeforeTheDaysBackup() {
        Fixture f;
        const QString backup = f.file(QStringLiteral("AutoBackup/Week_Wednesday_2454174.mdb"));
        std::optional<DailyBackupJob> due;
        bool built = false;
        // The builder sees no backup file yet. LoadBoard returns true and hands back the due job
        // without running it.
        QVERIFY(LoadBoard(f.ctx, [&] { built = !QFile::exists(backup); }, due));
        QVERIFY(built);
        QVERIFY(due);
        QCOMPARE(due->backup, backup);
        QVERIFY(!QFile::exists(backup));

        QVERIFY(RunDailyBackup(*due).backedUp);
        QCOMPARE(integrity(backup), QStringLiteral("ok"));
        // A second load the same day finds the backup done and plans nothing.
        QVERIFY(LoadBoard(f.ctx, [] {}, due));
        QVERIFY(!due); // the day's backup is done
    }

    void compactionOnlyWhenItWinsBackEnough_data() {
        QTest::addColumn<int>("freed");
        QTest::addColumn<bool>("compacted");
        // With the job's own default threshold, 300 freed cards are not enough to compact and 3000
        // are.
        QTest::newRow("a little free space") << 300 << false;
        QTest::newRow("megabytes free") << 3000 << true;
    }
    void compactionOnlyWhenItWinsBackEnough() {
        QFETCH(int, freed);
        QFETCH(bool, compacted);
        Fixture f;
        fillBig(f.path, 1000, freed);
        const qint64 before = QFileInfo(f.path).size();
        // Passes the job's default threshold, where daily() otherwise uses 0.
        const DailyBackupOutcome outcome = daily(f, DailyBackupJob{}.compactBytes);
        QVERIFY(outcome.backedUp);
        QCOMPARE(QFileInfo(f.path).size() < before, compacted);
        QCOMPARE(integrity(f.path), QStringLiteral("ok"));
        QCOMPARE(cardCount(f.path), 1000);
        // Whether or not it compacted, no extra file remains beside the project.
        QCOMPARE(entries(f.dir.path()), (QStringList{"AutoBackup", "Week.mdb"}));
    }

    void aStoppedRunLeavesNoHalfFile_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("backup part way") << int(DailyBackupOutcome::Stage::Backup) << false;
        QTest::newRow("compaction part way") << int(DailyBackupOutcome::Stage::Compaction) << true;
    }
    void aStoppedRunLeavesNoHalfFile() {
        QFETCH(int, stage);
        QFETCH(bool, backedUp);
        Fixture f;
        fillBig(f.path, 1000, 3000);
        const QByteArray before = bytesOf(f.path);
        std::optional<DailyBackupJob> job = PlanDailyBackup(f.ctx);
        QVERIFY(job);
        int calls = 0;
        int stoppedAt = -1;
        const DailyBackupOutcome outcome =
            RunDailyBackup(*job, [&](DailyBackupOutcome::Stage now, int percent) {
                if (int(now) != stage) return true;
                // A stage's first word may come before any work; the second is from within.
                if (++calls < 2) return true;
                stoppedAt = percent;
                return false;
            });
        QVERIFY(stoppedAt >= 0 && stoppedAt < 100);
        QVERIFY(outcome.stopped);
        // A stop during the backup leaves no backup file. A stop during the compaction keeps the
        // finished backup but offers no compacted copy.
        QCOMPARE(outcome.backedUp, backedUp);
        QVERIFY(!outcome.compacted);
        QCOMPARE(entries(f.file(QStringLiteral("AutoBackup"))),
                 backedUp ? QStringList{QFileInfo(job->backup).fileName()} : QStringList{});
        QCOMPARE(entries(f.dir.path()), (QStringList{"AutoBackup", "Week.mdb"}));
        // Either way the project's bytes are untouched.
        QCOMPARE(bytesOf(f.path), before);
        if (backedUp) QCOMPARE(integrity(job->backup), QStringLiteral("ok"));
    }

    void theWorkerRunsOffTheWindowThread() {
        Fixture f;
        fillBig(f.path, 1000, 3000);
        DailyBackupWorker worker;
        QStringList texts;
        QObject::connect(&worker, &DailyBackupWorker::progress,
                         [&](const QString& text) { texts << text; });
        // The spy counts finished across both runs below.
        QSignalSpy ended(&worker, &DailyBackupWorker::finished);
        worker.start(*PlanDailyBackup(f.ctx));
        QVERIFY(worker.isRunning());
        // Waits up to 60 seconds for the worker's finished signal.
        QVERIFY(ended.wait(60000));
        QVERIFY(worker.outcome().backedUp);
        QVERIFY(texts.contains(QStringLiteral("Daily backup 100%")));
        // The progress texts include the backup reaching 100%, and the last one is about the
        // compaction.
        QVERIFY(texts.last().startsWith(QStringLiteral("Compacting the project ")));

        // The copy takes the project's place from under the open shared connection.
        std::optional<CompactedCopy> copy = worker.takeCompacted();
        QVERIFY(copy);
        // The shared connection is opened first, so the swap has to take the file from under it.
        // The swap leaves that connection closed.
        EnsureConnectionOpen(f.ctx);
        const qint64 before = QFileInfo(f.path).size();
        QVERIFY(FinishDailyCompaction(f.ctx, *copy));
        QVERIFY(!f.ctx.connection.get().isOpen());
        QVERIFY(QFileInfo(f.path).size() < before);
        QCOMPARE(cardCount(f.path), 1000);

        // Stopped at once the next day, whatever it had reached: a whole backup or none.
        f.clock.set(kWednesday.addDays(1));
        const std::optional<DailyBackupJob> next = PlanDailyBackup(f.ctx);
        // Stopped straight after starting. stop() returns only once the thread has ended, and a
        // second finished is emitted.
        worker.start(*next);
        worker.stop();
        QVERIFY(!worker.isRunning());
        QCOMPARE(ended.count(), 2);
        // Any backup that exists must be whole, and no ".part" file is left behind.
        if (QFile::exists(next->backup)) QCOMPARE(integrity(next->backup), QStringLiteral("ok"));
        QCOMPARE(entries(f.dir.path()), (QStringList{"AutoBackup", "Week.mdb"}));
        for (const QString& name : entries(f.file(QStringLiteral("AutoBackup"))))
            QVERIFY(!name.endsWith(QStringLiteral(".part")));
    }

    void newProject_data() {
        QTest::addColumn<int>("clearCards");
        QTest::addColumn<int>("keepSettings");
        QTest::newRow("Yes, Yes") << int(Prompter::Yes) << int(Prompter::Yes);
        QTest::newRow("No, No") << int(Prompter::No) << int(Prompter::No);
    }
    void newProject() {
        QFETCH(int, clearCards);
        QFETCH(int, keepSettings);
        Fixture f;
        run(f.path, QStringLiteral("INSERT INTO tblZelCards (Zel3) VALUES ('a')"));
        run(f.path, QStringLiteral("INSERT INTO tblZelCards (Zel3) VALUES ('b')"));
        run(f.path, QStringLiteral("UPDATE tblOrg SET System_name = 'Depot'"));
        const QString copy = f.file(QStringLiteral("Next.mdb"));
        // The answers in call order: the new file's path, then Ok for the first message, then the
        // clear-down answer. An Ok follows for the deleted message only on Yes. Then come the
        // keep-settings answer and one Ok for each message after it: one on Yes, two on No.
        f.prompter.answers << copy << int(Prompter::Ok) << clearCards;
        if (clearCards == Prompter::Yes) f.prompter.answers << int(Prompter::Ok);
        f.prompter.answers << keepSettings << int(Prompter::Ok);
        if (keepSettings == Prompter::No) f.prompter.answers << int(Prompter::Ok);

        NewProject(f.ctx);

        const QString clear = QStringLiteral("Do you want to clear down the existing ZelCards?");
        const QString keep = QStringLiteral(
            "Keep Existing Settings click [Yes], Restore Default Settings click [No]");
        const QString created =
            QStringLiteral("A new Project ") + copy + QStringLiteral("\nhas been created with ");
        const QStringList expected =
            clearCards == Prompter::Yes
                ? QStringList{"All done, the project will now load!", clear,
                              "All ZelCards deleted!", keep, created + "Existing Settings"}
                : QStringList{"All done, the project will now load!", clear, keep,
                              "System Defaults Restored", created + "Defaults Restored"};
        QCOMPARE(f.prompter.messages(), expected);
        // Both questions use the same title, the question icon and Yes and No buttons.
        for (const auto& call : f.prompter.calls)
            if (call.text == clear || call.text == keep) {
                QCOMPARE(call.title, QStringLiteral("ZelCards"));
                QCOMPARE(call.icon, int(Prompter::Question));
                QCOMPARE(call.buttons, int(Prompter::Yes | Prompter::No));
            }
        QCOMPARE(f.prompter.calls.first().title, QStringLiteral("Create New Project"));

        QCOMPARE(f.ctx.session.ProjectPath, copy);
        const std::array<QString, 4> recent{copy, f.path, QString(), QString()};
        QCOMPARE(f.ctx.session.RecentProjects, recent);
        QCOMPARE(f.recent("A"), copy);
        QCOMPARE(f.recent("B"), f.path);
        // Restored settings change the panels: the board loads them before it is used.
        QCOMPARE(f.requested("reload"), keepSettings == Prompter::Yes ? 1 : 2);
        QCOMPARE(f.requested("refresh"), 1);
        for (const auto& call : f.prompter.calls)
            if (call.text == QLatin1String("System Defaults Restored"))
                QCOMPARE(call.title, QStringLiteral("Restore System Defaults"));

        const bool yes = clearCards == Prompter::Yes;
        // The copy follows the answers. Yes, Yes gives no cards but the copied system name; No, No
        // keeps both cards but restores the default name. The original project keeps both cards
        // and its name.
        QCOMPARE(cardCount(copy), yes ? 0 : 2);
        QCOMPARE(scalar(copy, QStringLiteral("SELECT System_name FROM tblOrg")),
                 yes ? QStringLiteral("Depot") : QStringLiteral("ZelCard System"));
        QCOMPARE(cardCount(f.path), 2);
        QCOMPARE(scalar(f.path, QStringLiteral("SELECT System_name FROM tblOrg")),
                 QStringLiteral("Depot"));
        // Next.ldb is there because the new project is left open.
        QCOMPARE(entries(f.dir.path()),
                 (QStringList{"Next.ldb", "Next.mdb", "Week.mdb"})); // Next is open
    }

    void copiesOntoTheOpenProjectOrAFileInUseAreRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("strength");
        // "./Week.mdb" names the open project by another spelling. Linked.mdb is a link to the
        // held Other.mdb.
        QTest::addColumn<QString>("target"); // "" = the open project
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        const QString own = QStringLiteral("You are trying to overwrite the open project");
        const QString inUse = QStringLiteral(
            "It would appear that another person is using this file so you cant SAVE.\n"
            "Are you trying to OPEN or SAVE, if its SAVE ask them to exit and try again");
        QTest::newRow("save as: no rights") << "saveas"
                                            << "7"
                                            << "Other.mdb"
                                            << "Sorry you are not allowed to save a project"
                                            << "ZelCards Save As - 7" << int(Prompter::Warning);
        QTest::newRow("save as: open project")
            << "saveas"
            << "9"
            << "" << own << "Sorry No Can Do!" << int(Prompter::Critical);
        QTest::newRow("save as: open project spelt otherwise")
            << "saveas"
            << "9"
            << "./Week.mdb" << own << "Sorry No Can Do!" << int(Prompter::Critical);
        QTest::newRow("save as: file in use")
            << "saveas"
            << "8"
            << "Other.mdb" << inUse << "Save As: This File Exists And Is In Use!"
            << int(Prompter::Critical);
        QTest::newRow("save as: file in use, reached through a link")
            << "saveas"
            << "8"
            << "Linked.mdb" << inUse << "Save As: This File Exists And Is In Use!"
            << int(Prompter::Critical);
        // New shows its refusal without an icon, where Save As shows the critical icon.
        QTest::newRow("new: open project")
            << "new"
            << "9"
            << "" << own << "Sorry No Can Do!" << int(Prompter::NoIcon);
    }
    void copiesOntoTheOpenProjectOrAFileInUseAreRefused() {
        QFETCH(QString, command);
        QFETCH(QString, strength);
        QFETCH(QString, target);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        Fixture f;
        // Each row sets its own rights. Row "7" is refused before any check on the file.
        f.ctx.session.Strength = Rights::parse(strength);
        const QString other = f.file(QStringLiteral("Other.mdb"));
        CreateProject(other);
        // Held open for the whole test, so Other.mdb and its link are in use.
        Connection holder; // another user working in Other.mdb
        holder.open(other);
        QVERIFY(QFile::link(other, f.file(QStringLiteral("Linked.mdb"))));
        const QByteArray projectBytes = bytesOf(f.path);
        const QByteArray otherBytes = bytesOf(other);
        // An empty target answers with the open project's path itself.
        f.prompter.answers << (target.isEmpty() ? f.path : f.file(target));

        if (command == QLatin1String("new"))
            NewProject(f.ctx);
        else
            SaveProjectAs(f.ctx);

        QCOMPARE(f.prompter.messages(), QStringList{text});
        QCOMPARE(f.lastMessage().title, title);
        QCOMPARE(f.lastMessage().icon, icon);
        QCOMPARE(f.ctx.session.ProjectPath, f.path);
        QCOMPARE(f.requested("reload"), 0);
        // Every refusal leaves the session on the project, with no reload, and both files byte for
        // byte as they were.
        QCOMPARE(bytesOf(f.path), projectBytes);
        QCOMPARE(bytesOf(other), otherBytes);
    }

    void saveAsReplacesTheTargetAndOffersToOpenIt() {
        Fixture f;
        f.ctx.session.Strength = Rights::parse("8");
        run(f.path, QStringLiteral("INSERT INTO tblZelCards (Zel3) VALUES ('a')"));
        const QString copy = f.file(QStringLiteral("Copy.mdb"));
        // An existing project of the same name, replaced by the copy.
        CreateProject(copy); // an older file of that name, replaced
        // The name is given without an extension, and the messages show ".mdb" added. After it
        // come Ok for the saved message, then an empty string that cancels the open dialog.
        f.prompter.answers << f.file(QStringLiteral("Copy")) << int(Prompter::Ok) << QString();

        SaveProjectAs(f.ctx);

        QCOMPARE(f.prompter.messages(), (QStringList{"The Project has been Saved as: \n" + copy +
                                                         "\n and can now be opened",
                                                     "You have chosen to Cancel Open a Project"}));
        QCOMPARE(f.prompter.calls.first().title, QStringLiteral("Save This Project As?"));
        // The third call is the open dialog, starting at the copy.
        const auto& openDialog = f.prompter.calls.at(2);
        QCOMPARE(openDialog.kind, QStringLiteral("open"));
        QCOMPARE(openDialog.text, copy + QStringLiteral("|mdb Files (*.mdb)"));
        QCOMPARE(f.ctx.session.ProjectPath, f.path); // cancelled: A again
        QCOMPARE(cardCount(copy), 1);
        QCOMPARE(integrity(copy), QStringLiteral("ok"));
        // The replacement leaves no lock or temporary file beside the copy.
        QCOMPARE(entries(f.dir.path()), (QStringList{"Copy.mdb", "Week.mdb"}));
    }

    void compactShrinksTheProjectAndKeepsItsCards() {
        Fixture f;
        fillWithSlack(f.path);
        const qint64 before = QFileInfo(f.path).size();
        // Ok to the warning, an empty string to cancel the save dialog, then Ok to the result.
        f.prompter.answers << int(Prompter::Ok) << QString() << int(Prompter::Ok);

        CompactProject(f.ctx);

        const qint64 after = QFileInfo(f.path).size();
        QVERIFY(after < before);
        const QStringList shown = f.prompter.messages();
        QCOMPARE(shown.size(), 3);
        // The warning gives the size before the compaction; the result gives the new size.
        QCOMPARE(shown.first(),
                 "Before you do this I strongly advise that you save the database.\n\n"
                 "Please ensure that No One Else is using the database.\n\n" +
                     f.path + "\nThe current size is: " + QString::number(before));
        QCOMPARE(f.prompter.titles().first(), QStringLiteral("ZelCards Compact the Database"));
        QCOMPARE(f.prompter.calls.first().buttons, int(Prompter::Ok | Prompter::Cancel));
        QCOMPARE(shown.at(1), QStringLiteral("You have chosen to abandon Saving This Project"));
        QCOMPARE(shown.last(), "Database compacted as requested\n" + f.path +
                                   "\nThe New size is:" + QString::number(after));
        QCOMPARE(cardCount(f.path), 3);
        QCOMPARE(integrity(f.path), QStringLiteral("ok"));
        QCOMPARE(entries(f.dir.path()), QStringList{"Week.mdb"});
    }

    void aFailedCompactionLeavesTheProjectAsItWas() {
        Fixture f;
        fillWithSlack(f.path);
        const QByteArray before = bytesOf(f.path);

        // Another user has the project open: refused and reported.
        {
            Connection other;
            other.open(f.path);
            // With another connection open, the compaction is reported under the module "Compact
            // Errors", and the text carries kProjectInUse.
            f.prompter.answers << int(Prompter::Ok) << QString() << int(Prompter::Ok);
            CompactProject(f.ctx);
            QVERIFY(f.lastMessage().text.endsWith(
                QStringLiteral("Error found during module Compact Errors")));
            QVERIFY(f.lastMessage().text.contains(QString::number(kProjectInUse)));
        }
        QCOMPARE(bytesOf(f.path), before);

        // The compacted copy is damaged before it could replace the project.
        long number = 0;
        try {
            // The hook runs on the compacted copy before it replaces the project. It overwrites
            // 8192 bytes from offset 100 with 0xff.
            CompactProjectFile(f.path, [](const QString& copy) {
                QFile file(copy);
                QVERIFY(file.open(QIODevice::ReadWrite));
                file.seek(100);
                file.write(QByteArray(8192, '\xff'));
            });
        } catch (const DbError& e) {
            number = e.number();
        }
        // The damaged copy is detected and discarded. The project stays whole, with no file left
        // beside it.
        QCOMPARE(number, kCompactedCopyDamaged);
        QCOMPARE(bytesOf(f.path), before);
        QCOMPARE(integrity(f.path), QStringLiteral("ok"));
        QCOMPARE(entries(f.dir.path()), QStringList{"Week.mdb"});
    }

    // A group sharing a folder keeps its access after a compaction.
    void compactionKeepsOwnerGroupAndMode() {
        Fixture f;
        fillWithSlack(f.path);
        const QByteArray native = QFile::encodeName(f.path);
        const bool root = ::geteuid() == 0;
        // Another owner and group only where this test may give them.
        const uid_t owner = root ? 1 : ::geteuid();
        const gid_t group = root ? 2 : ::getegid();
        QCOMPARE(::chown(native.constData(), owner, group), 0);
        // Set-group-id plus read and write for owner and group, which the compacted file must
        // keep.
        QCOMPARE(::chmod(native.constData(), 02660), 0);
        CompactProjectFile(f.path);
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_uid, owner);
        QCOMPARE(st.st_gid, group);
        QCOMPARE(st.st_mode & 07777, mode_t(02660));
        QCOMPARE(cardCount(f.path), 3);
    }

    // A program that writes the file directly, without the lock file, between the copy and
    // the replacement: its change stays and the compaction gives up.
    void aChangeDuringCompactionIsNeverUndone() {
        Fixture f;
        fillWithSlack(f.path);
        long number = 0;
        QString text;
        try {
            CompactProjectFile(f.path, [&](const QString&) {
                sqlite3* db = nullptr;
                // The hook opens the file with sqlite3 directly, bypassing Connection, so no lock
                // file announces the write.
                QCOMPARE(sqlite3_open(QFile::encodeName(f.path).constData(), &db), SQLITE_OK);
                QCOMPARE(sqlite3_exec(db, "UPDATE tblZelCards SET Zel3 = 'saved'", nullptr,
                                      nullptr, nullptr),
                         SQLITE_OK);
                sqlite3_close(db);
            });
        } catch (const DbError& e) {
            number = e.number();
            text = e.description();
        }
        // The compaction notices the write, gives up with kProjectInUse, and keeps the change in
        // all 3 cards.
        QCOMPARE(number, kProjectInUse);
        QCOMPARE(text, "The project '" + f.path +
                           "' was changed by another program while it was being compacted; it "
                           "was left as it was.");
        QCOMPARE(scalar(f.path, "SELECT count(*) FROM tblZelCards WHERE Zel3 = 'saved'"),
                 QStringLiteral("3"));
        QCOMPARE(entries(f.dir.path()), QStringList{"Week.mdb"});
    }

    // The program that opens the project during a compaction waits for it, then saves to
    // the compacted file; its save is not replaced by the older copy.
    void anOpenerDuringCompactionWaitsForIt() {
        Fixture f;
        fillWithSlack(f.path);
        std::thread other;
        CompactProjectFile(f.path, [&](const QString&) {
            // The opener thread starts inside the hook, while the compaction holds the file.
            other = std::thread([&] { run(f.path, "UPDATE tblZelCards SET Zel3 = 'saved'"); });
            // Time for the opener to reach the file if nothing made it wait.
            QThread::msleep(300);
        });
        // Joined only after the compaction returns. The 3 saved cards show the opener's write
        // landed on the compacted file.
        other.join();
        QCOMPARE(scalar(f.path, "SELECT count(*) FROM tblZelCards WHERE Zel3 = 'saved'"),
                 QStringLiteral("3"));
        QCOMPARE(entries(f.dir.path()), QStringList{"Week.mdb"});
    }

    // Two programs at once: one saving over and over, one compacting over and over. Every
    // save it was told of is in the file at the end.
    void compactionsAmongSavesLoseNoSave() {
        Fixture f;
        fillWithSlack(f.path);
        run(f.path, "UPDATE tblZelCards SET Y_Coord = 0");
        std::atomic<bool> done{false};
        // Written only by the writer thread and read after the join.
        int saved = 0;
        std::thread writer([&] {
            for (int i = 0; i < 150; ++i) {
                try {
                    Connection c;
                    c.open(f.path);
                    // execute returns the rows changed, 3 each time, so saved grows by 3 per
                    // successful save. Failed saves are swallowed and add nothing.
                    saved += c.execute("UPDATE tblZelCards SET Y_Coord = Y_Coord + 1");
                } catch (const DbError&) {
                }
                QThread::msleep(2);
            }
            done = true;
        });
        int compactions = 0;
        // Compacts until the writer finishes. Each failure is swallowed so the loop goes on.
        while (!done) {
            try {
                CompactProjectFile(f.path);
                ++compactions;
            } catch (const DbError&) {
            }
            // A gap for the writer: compacting without pause would keep it out for good.
            QThread::msleep(10);
        }
        writer.join();
        QVERIFY(saved > 0);
        // Each save adds 1 to each of the 3 cards, so the sum equals saved. For example, 150
        // successful saves give saved 450 and a sum of 450.
        QCOMPARE(scalar(f.path, "SELECT sum(Y_Coord) FROM tblZelCards"), QString::number(saved));
        QCOMPARE(integrity(f.path), QStringLiteral("ok"));
        qInfo("%d saves, %d compactions", saved, compactions);
    }
};

// Uses QTEST_MAIN, where the other test uses the GUI-less variant.
QTEST_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"
