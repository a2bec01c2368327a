/*
 * Checks how the project commands behave when the file they are given is no project, is empty,
 * truncated, read-only, held by another user, a folder, or of an older or newer format. Each data
 * function builds rows of the expected messages, written "title | text", and of the expected
 * changes to the test's folder. Each test function works the same way. It calls make() to put the
 * bad file in the fixture's folder and takes a snapshot. It drives one command with answers queued
 * on the ScriptedPrompter, closes the fixture, and compares shown() and difference() with the row.
 * Rows that rely on read-only modes are skipped when the run writes past them, as probed once in
 * initTestCase.
 */
#include "BadFiles.h"
#include "OpenedUrls.h"
#include "ProjectFixture.h"
#include "bulk/Transfer.h"
#include "card/CardOutputs.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "reports/BuilderRun.h"
#include "reports/ScreenPrint.h"
#include "session/BoardLoad.h"
#include "session/ProjectFiles.h"
#include "session/Startup.h"

#include <QImage>
#include <QtTest>

using namespace zel;
using namespace badfiles;

namespace {

// The fixed opening of the unexpected-error report. unexpected() appends the error and the module,
// so expected rows spell out the whole report text.
const QString kUnexpected = QStringLiteral("An unexpected error has occurred.\nIf the problem "
                                           "persists contact the On Site Administrator.\n\n");

// For example, unexpected("X, 53", "Main Form Load") gives kUnexpected + "X, 53\n\nError found
// during module Main Form Load".
QString unexpected(const QString& error, const QString& module) {
    return kUnexpected + error + QStringLiteral("\n\nError found during module ") + module;
}

// The messages shown, each as "title | text", with the test's folder written "@".
QStringList shown(const ProjectFixture& f) {
    // Only prompter calls of kind "message" count, so file dialogs and other prompts never appear
    // in the compared list.
    QStringList out;
    for (const ScriptedPrompter::Call& c : f.prompter.calls)
        if (c.kind == QLatin1String("message"))
            out << QString(c.title + QStringLiteral(" | ") + c.text).replace(f.dir.path(), "@");
    return out;
}

// As the Transfer window runs it.
void transfer(ProjectFixture& f, const TransferRequest& r) {
    // A DbError is caught and handed to ReportError under the module "OK Transfer ZelCards", which
    // is why the transfer rows end with that module. Any other exception escapes and fails the
    // test.
    try {
        RunTransfer(f.ctx, r);
    } catch (const DbError& e) {
        ReportError(f.ctx, e, QStringLiteral("OK Transfer ZelCards"));
    }
}

// A read-only folder the test can still clear away.
struct ReadOnlyFolder {
    // Kept in a unique_ptr by the tests, so they choose when write access comes back.
    QString path;
    // Creates the folder and any missing parents, then leaves the owner only read and enter
    // rights, so nothing can be created inside it.
    explicit ReadOnlyFolder(const QString& p) : path(p) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Gives owner write back, so the fixture's temporary folder can remove what lies inside.
    ~ReadOnlyFolder() {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

} // namespace

// Each test builds its own ProjectFixture. The only state kept between tests is superuser_, set in
// initTestCase.
class tst_BadFiles : public QObject {
    Q_OBJECT

    bool superuser_ = false;

    // True only on a superuser run and only for a row name containing "read-only", such as the
    // targets "read-only file" and "read-only folder". Those rows cannot show a refusal when modes
    // are ignored.
    bool modesIgnored(const QString& what) const {
        return superuser_ && what.contains(QLatin1String("read-only"));
    }

private slots:
    void initTestCase() {
        // Fixes the locale so any text formatted by locale matches the rows.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QTemporaryDir dir;
        // Probes a throwaway folder once. The folder is removed when dir leaves scope at the end
        // of this function.
        superuser_ = writesIgnoreModes(dir.path());
    }

    // Open, the recent list and the command line hand the file to the board load. A file
    // that is no project is refused before anything is written in it or beside it; a
    // project that cannot be written loads as it is; an older one is brought up to date.
    void projectTaken_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("kind");
        // Each entry is compared with shown(), so it carries "@" for the test folder.
        QTest::addColumn<QStringList>("messages"); // "title | text"
        QTest::addColumn<bool>("loads");
        // Entries as difference() reports them, such as "+AutoBackup" for a folder that appeared
        // and "~Bad.mdb" for a file whose content changed.
        QTest::addColumn<QStringList>("changes"); // of the folder's files
        // The title under which the board load reports a refused file. It is joined to each text
        // with the same " | " that shown() uses.
        const QString load = QStringLiteral("Main Form Load | ");
        const QString notDatabase =
            load + "An error was encountered code -2147217865 The file '@/Bad.mdb' is not a "
                   "project database or is damaged.";
        const QString notProject = load + "An error was encountered code -2147217865 The file "
                                          "'@/Bad.mdb' is not a ZelCards project.";
        // The rows where only an AutoBackup folder appears beside the file.
        const QStringList made{"+AutoBackup"};
        // The same kinds are repeated for each of the three ways in, giving names such as "recent:
        // ...". The row lambda fills the name and the first two columns; the rest are streamed
        // after it.
        for (const char* how : {"open", "recent", "command line"}) {
            const auto row = [&](Kind k) -> QTestData& {
                return QTest::addRow("%s: %s", how, kindName(k))
                       << QString::fromLatin1(how) << int(k);
            };
            // Junk and Truncated share one text; Empty has its own wording.
            row(Kind::Junk) << QStringList{notDatabase} << false << QStringList{};
            row(Kind::Empty) << QStringList{load + "An error was encountered code -2147217865 "
                                                   "The file '@/Bad.mdb' is not a project "
                                                   "database: it is empty."}
                             << false << QStringList{};
            row(Kind::Truncated) << QStringList{notDatabase} << false << QStringList{};
            // A read-only project loads with no message, and its backup folder is still made
            // beside it.
            row(Kind::ReadOnly) << QStringList{} << true << made;
            // Another user half way through a write holds the file past the engine's wait.
            row(Kind::Busy) << QStringList{"ZelCards database | " +
                                           unexpected("Could not update; the record is "
                                                      "currently locked by another user., 541",
                                                      "Main Form Load")}
                            << false << made;
            // A file in use by another connection loads, and its own bytes change.
            row(Kind::InUse) << QStringList{} << true << QStringList{"+AutoBackup", "~Bad.mdb"};
            // Only the command line reports a folder as a missing file, with an empty title. Open
            // and the recent list end in the unexpected-error report instead.
            row(Kind::Folder)
                << QStringList{qstrcmp(how, "command line") == 0
                                   ? " | You are trying to start with a file called "
                                     "\n@/Bad.mdb\nwhich is "
                                     "missing, if you cant find your file\ncontact your "
                                     "administrator"
                                   : "ZelCards | " +
                                         unexpected(
                                             "'@/Bad.mdb' is a folder, not a project file., 53",
                                             "Main Form Load")}
                << false << QStringList{};
            row(Kind::Foreign) << QStringList{notProject} << false << QStringList{};
            // An older project loads and is rewritten in place. The test checks the upgraded table
            // afterwards.
            row(Kind::Older) << QStringList{} << true << QStringList{"+AutoBackup", "~Bad.mdb"};
            row(Kind::TooOld) << QStringList{notProject} << false << QStringList{};
            // A newer format is refused with both format numbers named in the text.
            row(Kind::Newer) << QStringList{load + "An error was encountered code -2147217865 The "
                                                   "file '@/Bad.mdb' was made by a newer version "
                                                   "of ZelCards (project format 2; this version "
                                                   "opens format 1 and older). Open it with the "
                                                   "newer version."}
                             << false << QStringList{};
        }
    }
    void projectTaken() {
        QFETCH(QString, how);
        QFETCH(int, kind);
        QFETCH(QStringList, messages);
        QFETCH(bool, loads);
        QFETCH(QStringList, changes);
        // The kind travels through the table as an int and is cast back here.
        const Kind k = Kind(kind);
        if (modesIgnored(QString::fromLatin1(kindName(k))))
            QSKIP("run as a superuser, who writes read-only files and folders all the same");
        ProjectFixture f;
        const QString bad = f.file(QStringLiteral("Bad.mdb"));
        // The holder keeps whatever make() opened alive until the test returns, so Busy and InUse
        // files stay held while the command runs.
        Holder holder;
        make(k, bad, holder);
        // Taken after the bad file is made, so only what the command itself writes shows up in the
        // difference.
        const Snapshot before = snapshot(f.dir.path());

        if (how == u"open") {
            // The open dialog answers with the bad path. Its calls are cleared afterwards so they
            // do not count in the isEmpty check that decides on the board load below.
            f.prompter.answers << bad;
            OpenProject(f.ctx);
            QCOMPARE(f.requested("reload"), 1);
            f.prompter.calls.clear();
        } else if (how == u"recent") {
            // The bad file is put at entry 1 with the project at entry 0, so choosing 1 has to
            // move it to the top before reloading.
            f.ctx.session.RecentProjects = {f.path, bad, QString(), QString()};
            RecentProjectChosen(f.ctx, 1);
            QCOMPARE(f.requested("reload"), 1);
        } else {
            // Cleared so that the path compared below can only come from the command line.
            f.ctx.session.ProjectPath.clear();
            // The argument is the path followed by "*" and further text. The callback sets a login
            // id and returns true, so sign-on succeeds and only the file decides the outcome.
            RunStartup(f.ctx, bad + QStringLiteral("*bob&secret"), [](AppContext& c) {
                c.session.LoginId = QStringLiteral("bob");
                return true;
            });
        }
        // All three ways record the chosen path, even when they go on to refuse the file.
        QCOMPARE(f.ctx.session.ProjectPath, bad);
        // The start-up's own refusal is all: the board window is not loaded after it.
        bool loaded = false;
        // Any prompt so far means the start-up already refused the file. Only a silent start goes
        // on to the board load, with an empty builder and a backup job that is not run.
        if (f.prompter.calls.isEmpty()) {
            std::optional<DailyBackupJob> due;
            loaded = LoadBoard(
                f.ctx, [] {}, due);
        }
        f.close();

        QCOMPARE(shown(f), messages);
        QCOMPARE(loaded, loads);
        // Where the file is refused the user is offered Open, to choose another; the rest
        // end in the error report and leave the main window for File, Open.
        const bool offersOpen =
            !loads && k != Kind::Busy && (k != Kind::Folder || how == u"command line");
        QCOMPARE(f.requested("open"), offersOpen ? 1 : 0);
        QCOMPARE(difference(before, snapshot(f.dir.path())), changes);
        // For an older project, the upgrade must have added the CardsByDay table. It is checked on
        // a read-only connection so the check itself changes nothing.
        if (k == Kind::Older) {
            Connection c;
            c.open(bad, Connection::Access::ReadOnly);
            QCOMPARE(Recordset(c, "SELECT count(*) FROM sqlite_master WHERE name = 'CardsByDay'")
                         .value(0)
                         .toInt(),
                     1);
        }
    }

    // The project to copy cards into, chosen in the Transfer window, then the transfer.
    void transferDestination_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("changes");
        // The prefix shared by every refusal from ChooseTransferDestination. The reason follows
        // after its trailing newline.
        const QString refused = QStringLiteral(
            "Transfer Destination not chosen | @/Bad.mdb cannot be a destination: it is not a "
            "ZelCards project or it cannot be read.\n");
        // The two questions a transfer asks before it copies: whether to include removed cards,
        // then the confirmation naming the count and the destination.
        const QStringList asked{
            "Transfer Removed? | Do you want to include Removed Cards?",
            "Transfer ZelCards | You are about to transfer 1 ZelCards, to the @/Bad.mdb "
            "project. Continue?"};
        // A successful transfer adds its closing message, which has an empty title.
        const QStringList done = asked + QStringList{" | 1 ZelCards have been transferred "};
        const auto row = [](Kind k) -> QTestData& {
            return QTest::addRow("%s", kindName(k)) << int(k);
        };
        row(Kind::Junk) << QStringList{refused + "The file '@/Bad.mdb' is not a project database "
                                                 "or is damaged."}
                        << QStringList{};
        row(Kind::Empty) << QStringList{refused + "The file '@/Bad.mdb' is not a project "
                                                  "database: it is empty."}
                         << QStringList{};
        row(Kind::Truncated) << QStringList{refused + "The file '@/Bad.mdb' is not a project "
                                                      "database or is damaged."}
                             << QStringList{};
        // A read-only file is refused when chosen. The test then runs the transfer on it directly,
        // as if it became read-only after being chosen. The one-card run skips the removed-cards
        // question, and the write then fails with the read-only error.
        row(Kind::ReadOnly) << QStringList{"Transfer Destination not chosen | @/Bad.mdb cannot be "
                                           "a destination: it cannot be written.",
                                           "Transfer ZelCards | You are about to transfer 1 "
                                           "ZelCards, to the @/Bad.mdb project. Continue?",
                                           "ZelCards database | " +
                                               unexpected("The file '@/Bad.mdb' cannot be "
                                                          "written: it is read-only., 75",
                                                          "OK Transfer ZelCards")}
                            << QStringList{};
        // A held file passes the choice and both questions, then fails with the lock error when
        // the transfer writes.
        row(Kind::Busy) << asked + QStringList{"ZelCards database | " +
                                               unexpected("Could not update; the record is "
                                                          "currently locked by another user., 541",
                                                          "OK Transfer ZelCards")}
                        << QStringList{};
        // In use and older files take the card, so only the destination's bytes change.
        row(Kind::InUse) << done << QStringList{"~Bad.mdb"};
        row(Kind::Folder) << QStringList{refused + "'@/Bad.mdb' is a folder, not a project file."}
                          << QStringList{};
        row(Kind::Foreign) << QStringList{refused +
                                          "The file '@/Bad.mdb' is not a ZelCards project."}
                           << QStringList{};
        row(Kind::Older) << done << QStringList{"~Bad.mdb"};
    }
    void transferDestination() {
        QFETCH(int, kind);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, changes);
        if (modesIgnored(QString::fromLatin1(kindName(Kind(kind)))))
            QSKIP("run as a superuser, who writes read-only files and folders all the same");
        ProjectFixture f;
        // One card, so the expected texts count "1" card.
        f.insertCard({{"Owning_Panel", 1}, {"Zel_Start", QDate(2007, 3, 14)}, {"Zel3", "Ann"}});
        // Closed before the bad file is made and the snapshot taken, so the fixture's own
        // connection writes nothing during the test.
        f.close();
        const QString bad = f.file(QStringLiteral("Bad.mdb"));
        Holder holder;
        make(Kind(kind), bad, holder);
        const Snapshot before = snapshot(f.dir.path());

        f.prompter.answers << bad;
        // Only a chosen destination supplies the path and panel count for the request.
        if (const auto chosen = ChooseTransferDestination(f.ctx)) {
            TransferRequest r;
            r.destination = chosen->path;
            r.destinationPanels = int(chosen->panels.size());
            // No to including removed cards, then Yes to the confirmation.
            f.prompter.answers << int(Prompter::No) << int(Prompter::Yes);
            transfer(f, r);
        } else if (Kind(kind) == Kind::ReadOnly) {
            // Made read-only after it was chosen.
            TransferRequest r;
            r.destination = bad;
            r.destinationPanels = 8;
            // The text answer "1" is consumed before the Yes for the confirmation. Only that
            // confirmation appears among the messages.
            r.selection.kind = TransferSelection::Kind::OneCard;
            f.prompter.answers << QStringLiteral("1") << int(Prompter::Yes);
            transfer(f, r);
        }
        f.close();

        QCOMPARE(shown(f), messages);
        QCOMPARE(difference(before, snapshot(f.dir.path())), changes);
    }

    // New and Save As copy the open project onto the file chosen; the dialog has asked
    // before replacing one. What cannot be written is named in the message.
    void copyDestination_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("changes");
        // Builds the report for a destination that cannot be written. The module is "Create New
        // Project" for New and "Save The Project" for Save As.
        const auto cannot = [](const char* how, const QString& file, const QString& why) {
            return QStringLiteral("ZelCards | ") +
                   unexpected(
                       QStringLiteral("The file '%1' cannot be written: %2., 75").arg(file, why),
                       qstrcmp(how, "new") == 0 ? QStringLiteral("Create New Project")
                                                : QStringLiteral("Save The Project"));
        };
        const QString inUse = QStringLiteral(
            "Save As: This File Exists And Is In Use! | It would appear that another person is "
            "using this file so you cant SAVE.\nAre you trying to OPEN or SAVE, if its SAVE ask "
            "them to exit and try again");
        for (const char* how : {"new", "save as"}) {
            const auto row = [&](const char* target) -> QTestData& {
                return QTest::addRow("%s: %s", how, target)
                       << QString::fromLatin1(how) << QString::fromLatin1(target);
            };
            const bool saveAs = qstrcmp(how, "save as") == 0;
            // Each unwritable target leaves the folder unchanged.
            row("folder") << QStringList{cannot(how, "@/Copy.mdb", "it is a folder")}
                          << QStringList{};
            row("read-only file") << QStringList{cannot(how, "@/Copy.mdb", "it is read-only")}
                                  << QStringList{};
            row("read-only folder")
                << QStringList{cannot(how, "@/locked/Copy.mdb", "its folder cannot be written")}
                << QStringList{};
            // The missing-folder error names the folder "@/gone", not the file inside it.
            row("missing folder") << QStringList{"ZelCards | " +
                                                 unexpected("File not found: '@/gone'., 53",
                                                            saveAs ? "Save The Project"
                                                                   : "Create New Project")}
                                  << QStringList{};
            // Save As refuses a busy or in-use target with its in-use dialog. New reports it as a
            // file that cannot be written.
            for (const char* target : {"busy", "in use"})
                row(target) << QStringList{saveAs ? inUse
                                                  : cannot(how, "@/Copy.mdb",
                                                           "it is in use by another program")}
                            << QStringList{};
            // Left by a program that ended without closing the project: nobody holds it.
            row("stale lock file")
                << (saveAs ? QStringList{" | The Project has been Saved as: \n@/Copy.mdb\n and "
                                         "can now be opened",
                                         "Open Project Cancelled | You have chosen to Cancel "
                                         "Open a Project"}
                           : QStringList{" | All done, the project will now load!",
                                         "ZelCards | Do you want to clear down the existing "
                                         "ZelCards?",
                                         " | All ZelCards deleted!",
                                         "ZelCards | Keep Existing Settings click [Yes], Restore "
                                         "Default Settings click [No]",
                                         " | A new Project @/Copy.mdb\nhas been created with "
                                         "Existing Settings"})
                << QStringList{"-Copy.ldb", "~Copy.mdb"};
        }
    }
    void copyDestination() {
        QFETCH(QString, how);
        QFETCH(QString, target);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, changes);
        if (modesIgnored(target))
            QSKIP("run as a superuser, who writes read-only files and folders all the same");
        ProjectFixture f;
        // Mutable, because the read-only and missing-folder rows point it into a subfolder
        // instead.
        QString destination = f.file(QStringLiteral("Copy.mdb"));
        Holder holder;
        std::unique_ptr<ReadOnlyFolder> locked;
        if (target == u"folder") {
            make(Kind::Folder, destination, holder);
        } else if (target == u"read-only file") {
            make(Kind::ReadOnly, destination, holder);
        } else if (target == u"read-only folder") {
            // The folder is created and made read-only before the destination inside it is named.
            // Nothing is created at the destination itself.
            locked = std::make_unique<ReadOnlyFolder>(f.file(QStringLiteral("locked")));
            destination = f.file(QStringLiteral("locked/Copy.mdb"));
        } else if (target == u"missing folder") {
            // The folder "gone" is never created.
            destination = f.file(QStringLiteral("gone/Copy.mdb"));
        } else if (target == u"busy") {
            make(Kind::Busy, destination, holder);
        } else if (target == u"in use") {
            make(Kind::InUse, destination, holder);
        } else {
            // The stale-lock row: a real project plus an empty Copy.ldb that nothing holds open.
            CreateProject(destination);
            writeFile(f.file(QStringLiteral("Copy.ldb")), {});
        }
        const Snapshot before = snapshot(f.dir.path());

        // The save dialog answers with the destination. The dialog itself has already dealt with
        // replacing an existing file.
        f.prompter.answers << destination;
        if (how == u"new")
            NewProject(f.ctx);
        else
            SaveProjectAs(f.ctx);
        f.close();

        QCOMPARE(shown(f), messages);
        QCOMPARE(difference(before, snapshot(f.dir.path())), changes);
        // When nothing changed on disk, the session must still be on the original project, with
        // neither a reload nor an Open requested.
        if (changes.isEmpty()) {
            QCOMPARE(f.ctx.session.ProjectPath, f.path);
            QCOMPARE(f.requested("reload"), 0);
            QCOMPARE(f.requested("open"), 0);
        }
    }

    // The files the program writes for the user: the report builder's CSV file, a card's
    // details and the board's picture. A failure names the file and leaves an older one whole.
    void outputFile_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("messages");
        const QStringList csvAsked{"Report Builder CSV file Creation | You have selected Output "
                                   "to csv so a CSV file will be created.\nUse a spreadsheet or "
                                   "something similar to handle the data\n\nContinue ?"};
        // The CSV rows share this one text whatever the cause, so they differ only in target.
        const QString csvFailed =
            QStringLiteral("ZelCards Report Designer | Can't create the file. The file may "
                           "already be in use.\nIf it is, close it and try again, or try a "
                           "different name");
        // The details failure appends the file name and the file system's own reason after a
        // newline.
        const QString details = QStringLiteral(
            "Printing ZelCard Details in txt file | The card's details could not be written to ");
        const QStringList bmpAsked{"Create File or Print Direct | Print to File [Recommended] Yes "
                                   "\n\nClick No to send selection to a Printer"};
        const auto bmpFailed = [](const QString& file) {
            return "ZelCards | " + unexpected("The picture could not be saved as " + file + ", 75",
                                              "Print Whole Screen Error");
        };
        // The four CSV rows use the same questions and the same failure.
        for (const char* target :
             {"folder", "read-only file", "read-only folder", "missing folder"})
            QTest::addRow("csv: %s", target)
                << "csv" << target << csvAsked + QStringList{csvFailed};
        // No details row has a missing folder: the details file goes beside the project, and the
        // project's folder exists.
        QTest::newRow("details: folder")
            << "details"
            << "folder" << QStringList{details + "@/Board_1.txt\nFilename refers to a directory"};
        QTest::newRow("details: read-only file")
            << "details"
            << "read-only file"
            << QStringList{details + "@/Board_1.txt\nExisting file @/Board_1.txt is not writable"};
        QTest::newRow("details: read-only folder")
            << "details"
            << "read-only folder"
            << QStringList{details + "@/locked/Board_1.txt\nPermission denied"};
        // The picture rows ask print-or-file first, then report the failure naming the file.
        QTest::newRow("bmp: folder") << "bmp"
                                     << "folder" << bmpAsked + QStringList{bmpFailed("@/Out.bmp")};
        QTest::newRow("bmp: read-only file")
            << "bmp"
            << "read-only file" << bmpAsked + QStringList{bmpFailed("@/Out.bmp")};
        QTest::newRow("bmp: read-only folder")
            << "bmp"
            << "read-only folder" << bmpAsked + QStringList{bmpFailed("@/locked/Out.bmp")};
        QTest::newRow("bmp: missing folder")
            << "bmp"
            << "missing folder" << bmpAsked + QStringList{bmpFailed("@/gone/Out.bmp")};
    }
    void outputFile() {
        QFETCH(QString, what);
        QFETCH(QString, target);
        QFETCH(QStringList, messages);
        if (modesIgnored(target))
            QSKIP("run as a superuser, who writes read-only files and folders all the same");
        ProjectFixture f;
        // Creates an empty tblColours table in the project before the card is added.
        f.db().execute(QStringLiteral("CREATE TABLE tblColours (ColNum LONG, ColDesc TEXT(50))"));
        // The returned card reference names the details file; the details rows expect it as
        // Board_1.txt.
        const int ref =
            f.insertCard({{"Owning_Panel", 1}, {"Zel_Start", QDate(2007, 3, 14)}, {"Zel3", "Ann"}});
        f.close();
        // Records URLs handed to the desktop; a failed details write must open none.
        OpenedUrls desktop;
        std::unique_ptr<ReadOnlyFolder> locked;
        // For example "Out.csv" or "Out.bmp". The details rows replace this name below.
        const QString name = QStringLiteral("Out.") + what;
        QString out = f.file(name);
        if (target == u"read-only folder") {
            if (what == u"details") {
                // The details go beside the project: here one in a folder kept from writes.
                QDir().mkpath(f.file(QStringLiteral("locked")));
                // The details path follows the project path, so the project is copied into the
                // folder first. The session is pointed at the copy before the folder is made
                // read-only.
                QVERIFY(QFile::copy(f.path, f.file(QStringLiteral("locked/Board.mdb"))));
                f.ctx.session.ProjectPath = f.file(QStringLiteral("locked/Board.mdb"));
            }
            locked = std::make_unique<ReadOnlyFolder>(f.file(QStringLiteral("locked")));
            out = f.file(QStringLiteral("locked/") + name);
        } else if (target == u"missing folder") {
            out = f.file(QStringLiteral("gone/") + name);
        }
        // Overrides any name chosen above with the path derived from the project and the card,
        // such as "@/Board_1.txt".
        if (what == u"details") out = CardDetailsPath(f.ctx.session.ProjectPath, ref);
        if (target == u"folder") {
            // A folder takes the output's own name, so the write meets a directory.
            QVERIFY(QDir().mkpath(out));
        } else if (target == u"read-only file") {
            // An older file that the failed write must leave whole. It is made read-only before
            // the snapshot.
            writeFile(out, "an older file");
            QVERIFY(QFile::setPermissions(out, QFile::ReadOwner));
        }
        const Snapshot before = snapshot(f.dir.path());

        if (what == u"csv") {
            BuilderRequest r;
            r.statement = QStringLiteral("SELECT Zel3 FROM tblZelCards");
            r.captions = QStringList{QStringLiteral("Engineer")};
            r.csv = true;
            // Yes to the CSV question, then the file dialog's answer.
            f.prompter.answers << int(Prompter::Yes) << out;
            // An empty csvFile shows that no file came out of the run.
            QVERIFY(RunBuilderOutput(f.ctx, r).csvFile.isEmpty());
        } else if (what == u"details") {
            WriteCardDetails(f.ctx, ref);
            QVERIFY(desktop.urls.isEmpty());
        } else {
            // A board picture that is always a 40 by 30 white image. Printing is never reached
            // because the answer chooses a file.
            struct Picture : BoardPicture {
                QImage image() override {
                    QImage picture(40, 30, QImage::Format_RGB32);
                    picture.fill(Qt::white);
                    return picture;
                }
                QString print(const PrinterSetup&, int) override { return {}; }
            } picture;
            PrinterSetup printer;
            // Yes chooses print to file; the path answers the save dialog.
            f.prompter.answers << int(Prompter::Yes) << out;
            QCOMPARE(RunScreenPrint(f.ctx, picture, printer, [](const QString&) {}),
                     ScreenPrintOutcome::Failed);
        }
        f.close();
        // Write access comes back before the comparison and the folder's clean-up.
        locked.reset();

        QCOMPARE(shown(f), messages);
        // No row may leave any change, so the older files stay whole and no partial output
        // remains.
        QCOMPARE(difference(before, snapshot(f.dir.path())), QStringList{});
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(tst_BadFiles)
#include "tst_badfiles.moc"
