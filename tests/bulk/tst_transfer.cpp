/*
 * Drives RunTransfer and ChooseTransferDestination against a source project holding four cards,
 * with destination projects created beside it in the fixture's folder. The Source fixture inserts
 * the cards, makes destinations with or without their find index and journal, reads any project's
 * rows back as pipe-joined strings, and runs a transfer with a chosen selection, destination
 * panel, and completion and removal flags. Every question the code asks goes to the fixture's
 * prompter, so each test queues its answers in order before the call and checks the recorded
 * messages and titles afterwards. The checks cover what lands in the destination, what is marked
 * in the source, and what is refused before anything is copied.
 */
#include "ProjectFixture.h"
#include "bulk/Transfer.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "store/ChangeJournal.h"
#include "store/FindIndex.h"

#include <QFile>
#include <QTest>

using namespace zel;

namespace {

using Kind = TransferSelection::Kind;

// The open project with cards on panels 1 to 3 in March 2007 (one of them removed), and
// projects to transfer into beside it.
struct Source : ProjectFixture {
    // Zel_Ref values of the four cards: mill and lane on panel 2 at each end of March, gone
    // removed on panel 1, and late on panel 3 in April, so ranges can tell them apart by panel,
    // date and removal.
    int mill = 0, lane = 0, gone = 0, late = 0;

    Source() {
        mill = card(2, QDate(2007, 3, 1), "Mill");
        lane = card(2, QDate(2007, 3, 31), "Lane", 255);
        gone = card(1, QDate(2007, 3, 10), "Gone", 0, true);
        late = card(3, QDate(2007, 4, 1), "April");
    }
    // Inserts one card with fixed coordinates, creation date and text, and returns its reference;
    // colour is narrowed to int for the row, and removed sets the Removed flag.
    int card(int panel, const QDate& start, const QString& zel3, long colour = 0,
             bool removed = false) {
        return insertCard({{"Owning_Panel", panel},
                           {"Zel_Start", start},
                           {"Created_date", QDate(2007, 2, 1)},
                           {"Y_Coord", 40},
                           {"X_Coord", 7},
                           {"Colour", int(colour)},
                           {"Zel3", zel3},
                           {"Zel20", "last field"},
                           {"Zel_memo", "a memo"},
                           {"Completed", false},
                           {"Removed", removed}});
    }
    // A new project in the folder with its find index and the journal a board load makes;
    // without `current`, as a file from before them.
    QString project(const QString& name, bool current = true) {
        // Creates the project, then either installs the change journal or drops the find index, so
        // one test body can target both kinds of destination file.
        const QString p = file(name);
        CreateProject(p, QStringLiteral("admin"), QDateTime(QDate(2007, 1, 1), QTime(9, 0)));
        Connection c;
        c.open(p);
        if (current)
            ChangeJournal(c).install();
        else
            DropFindIndex(c);
        return p;
    }
    // Opens the project read-only and returns one string per row, with the fields' text joined by
    // '|', so a whole table compares in one QCOMPARE; booleans read as true or false.
    static QStringList read(const QString& path, const QString& sql) {
        Connection c;
        c.open(path, Connection::Access::ReadOnly);
        QStringList out;
        for (Recordset rs(c, sql); !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.value(i).toString();
            out << row.join('|');
        }
        return out;
    }
    // Runs the transfer from the fixture's open project; destinationPanel 0 keeps each card's own
    // panel, as the copy test and the panel 7 refusal below show.
    TransferOutcome run(const QString& destination, const TransferSelection& s,
                        int destinationPanel = 0, bool complete = false, bool remove = false) {
        return RunTransfer(ctx, {destination, 5, s, destinationPanel, complete, remove});
    }
};

// Builds a date-range selection; panel 0 means all panels, and both ends are included, as the
// March 1 and March 31 rows show.
TransferSelection range(int panel, const QDate& from, const QDate& to) {
    TransferSelection s;
    s.kind = Kind::Range;
    s.panel = panel;
    s.from = from;
    s.to = to;
    return s;
}

// Both ends of March: Mill starts on the first and Lane on the last.
const QDate kMar1(2007, 3, 1), kMar31(2007, 3, 31);

} // namespace

Q_DECLARE_METATYPE(TransferSelection)

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    // Runs the copy test once into a current destination and once into one without find index and
    // journal.
    void copiesIntoCurrentAndOlderProjects_data() {
        QTest::addColumn<bool>("current");
        QTest::newRow("with find index and journal") << true;
        QTest::newRow("older file without them") << false;
    }
    void copiesIntoCurrentAndOlderProjects() {
        QFETCH(bool, current);
        Source f;
        const QString dest = f.project("Dest.mdb", current);
        f.prompter.answers << Prompter::Yes << Prompter::Yes; // removed ones too; continue
        // An empty selection takes every card; with removed ones included, all four are copied,
        // Gone among them.
        const TransferOutcome out = f.run(dest, {});
        QCOMPARE(out.count, 4);
        QVERIFY(out.done);
        QCOMPARE(f.prompter.messages(),
                 (QStringList{"Do you want to include Removed Cards?",
                              "You are about to transfer 4 ZelCards, to the " + dest +
                                  " project. Continue?",
                              "4 ZelCards have been transferred "}));
        // The copies name their source by the last 50 characters of its path after 'Transferred
        // from ...'.
        const QString reason = "Transferred from ..." + f.path.right(50);
        // X_Coord comes out 0 though the source had 7, Y_Coord keeps 40, User_Id is the session's
        // user bob, and Gone stays removed in its copy.
        QCOMPARE(
            Source::read(dest, "SELECT Owning_Panel, X_Coord, Y_Coord, User_Id, Colour, "
                               "Zel3, Zel20, Zel_memo, Removed, Removed_Reason, "
                               "Format(Zel_Start, 'yyyy-mm-dd') FROM tblZelCards "
                               "ORDER BY Zel_Ref"),
            (QStringList{"2|0|40|bob|0|Mill|last field|a memo|false|" + reason + "|2007-03-01",
                         "2|0|40|bob|255|Lane|last field|a memo|false|" + reason + "|2007-03-31",
                         "1|0|40|bob|0|Gone|last field|a memo|true|" + reason + "|2007-03-10",
                         "3|0|40|bob|0|April|last field|a memo|false|" + reason + "|2007-04-01"}));
        if (current) {
            // The destination's own triggers kept its index and journal.
            Connection c;
            c.open(dest);
            // One tblFindText row per copied card.
            QVERIFY(HasFindIndex(c));
            QCOMPARE(Recordset(c, "SELECT count(*) FROM tblFindText").value(0).toInt(), 4);
            QVERIFY(Recordset(c, "SELECT count(*) FROM tblChangeLog").value(0).toInt() > 0);
        }
        // A copy leaves the source cards as they were.
        QCOMPARE(f.cardField(f.mill, "Removed").toBool(), false);
    }

    // Between a file and a server the two projects share no transaction; the cards arrive and
    // are marked all the same. (The suite's server run moves them the other way.)
    void intoAServerProject() {
        // Skipped when the fixture itself already runs on the server, and when no test server is
        // configured.
        if (ServerRun()) QSKIP("the server run's own project is the server's");
        ZEL_REQUIRE_TEST_SERVER();
        Source f;
        ProjectFixture server(ProjectOptions().onServer());
        server.close();
        f.prompter.answers << Prompter::Yes << Prompter::Yes; // removed ones too; continue
        QVERIFY(f.run(server.path, {}, 0, false, true).done);
        QCOMPARE(Source::read(server.path, "SELECT Zel3 FROM tblZelCards ORDER BY Zel_Ref"),
                 (QStringList{"Mill", "Lane", "Gone", "April"}));
        // With remove set, every source card ends up removed: the three live ones copied plus
        // Gone, which already was.
        QCOMPARE(f.scalar("SELECT count(*) FROM tblZelCards WHERE Removed = True").toInt(), 4);
    }

    void aSelectionGoesToTheChosenPanelAndIsMarked() {
        Source f;
        const QString dest = f.project("Dest.mdb");
        // Panel 2 through March selects Mill and Lane only; both land on destination panel 3, and
        // the source cards are completed and removed.
        f.run(dest, range(2, kMar1, kMar31), 3, true, true);
        QCOMPARE(Source::read(dest, "SELECT Owning_Panel, Zel3 FROM tblZelCards ORDER BY Zel_Ref"),
                 (QStringList{"3|Mill", "3|Lane"}));
        for (int ref : {f.mill, f.lane}) {
            QCOMPARE(f.cardField(ref, "Completed").toBool(), true);
            // Both cards get 14 March 2007, which is neither card's own start date.
            QCOMPARE(f.cardField(ref, "Completed_Date").toDate(), QDate(2007, 3, 14));
            QCOMPARE(f.cardField(ref, "Removed").toBool(), true);
            QCOMPARE(f.cardField(ref, "Removed_by").toString(), "bob");
            // The source side reads 'Transferred to...' with no space before the dots, unlike the
            // copies' 'Transferred from ...'.
            QCOMPARE(f.cardField(ref, "Removed_Reason").toString(),
                     "Transferred to..." + dest.right(50));
        }
        // April falls outside the range, so late is left alone.
        QCOMPARE(f.cardField(f.late, "Removed").toBool(), false);
    }

    // A range never takes removed cards: Gone, on panel 1 on March 10, is missing from the
    // all-panels row. The March 31 to April 1 row takes Lane and April, so both ends of a range
    // are included.
    void selections_data() {
        QTest::addColumn<TransferSelection>("selection");
        QTest::addColumn<QStringList>("copied");
        QTest::newRow("panel 2, both ends of March")
            << range(2, kMar1, kMar31) << QStringList{"Mill", "Lane"};
        QTest::newRow("all panels, removed left out")
            << range(0, kMar1, kMar31) << QStringList{"Mill", "Lane"};
        QTest::newRow("all panels, March 31 to April 1")
            << range(0, kMar31, kMar31.addDays(1)) << QStringList{"Lane", "April"};
        TransferSelection allButRemoved;
        allButRemoved.includeRemoved = false;
        QTest::newRow("all but removed") << allButRemoved << QStringList{"Mill", "Lane", "April"};
    }
    void selections() {
        QFETCH(TransferSelection, selection);
        QFETCH(QStringList, copied);
        Source f;
        const QString dest = f.project("Dest.mdb");
        // An All selection first asks whether to include removed cards; the queued No answers
        // that.
        if (selection.kind == Kind::All) f.prompter.answers << Prompter::No;
        QVERIFY(f.run(dest, selection).done);
        QCOMPARE(Source::read(dest, "SELECT Zel3 FROM tblZelCards ORDER BY Zel_Ref"), copied);
    }

    void oneCardByItsReference() {
        Source f;
        const QString dest = f.project("Dest.mdb");
        TransferSelection one;
        one.kind = Kind::OneCard;
        // A one-card selection asks for the reference as text; a non-numeric answer stops the run
        // with a 'Not a number' warning.
        f.prompter.answers << "twelve";
        QVERIFY(!f.run(dest, one).done);
        QCOMPARE(f.prompter.messages().last(),
                 "Please supply numbers only this can be ascertained by opening the card and "
                 "hovering over the print icon");
        QCOMPARE(f.prompter.titles().last(), "Not a number");
        f.prompter.answers << QString::number(f.lane);
        QVERIFY(f.run(dest, one).done);
        // Calls so far: the first input, its warning, then the second run's input at index 2.
        QCOMPARE(f.prompter.calls.at(2).kind, "input");
        QCOMPARE(f.prompter.calls.at(2).text, "Please enter the unique ZelCard Reference");
        // Only the card whose reference was typed is copied.
        QCOMPARE(Source::read(dest, "SELECT Zel3 FROM tblZelCards"), QStringList{"Lane"});
    }

    void stopsBeforeCopyingWhatCannotBeCopied() {
        Source f;
        const QString dest = f.project("Dest.mdb");
        // Adds a card on panel 7 on March 1, so the March 1 range below takes it along with Mill.
        f.card(7, kMar1, "Wide");
        // No destination panel chosen and a card on panel 7 of a 5-panel board.
        QVERIFY(!f.run(dest, range(0, kMar1, kMar1)).done);
        QCOMPARE(f.prompter.messages().last(),
                 "The Destination board is 5 panels wide\nYou are trying to transfer a card to "
                 "panel 7 this will cause problems on the destination board.\nPlease review "
                 "your choices - see the destination panel drop down. No cards have been moved");
        QCOMPARE(f.prompter.titles().last(), "Destination panel out of range");
        // From after To selects nothing.
        QVERIFY(!f.run(dest, range(2, kMar31, kMar1)).done);
        QCOMPARE(f.prompter.messages().last(), "There are no ZelCards to Transfer");
        // No to the question.
        f.prompter.answers << Prompter::No;
        QVERIFY(!f.run(dest, range(2, kMar1, kMar31)).done);
        // An empty destination path is refused with its own message.
        QVERIFY(!f.run({}, range(2, kMar1, kMar31)).done);
        QCOMPARE(f.prompter.messages().last(),
                 "You must provide a destination project to Transfer to");
        // None of the refused runs copied anything.
        QCOMPARE(Source::read(dest, "SELECT count(*) FROM tblZelCards"), QStringList{"0"});
    }

    void aFailureMidWayLeavesBothProjectsAsTheyWere() {
        Source f;
        // 300 more cards on panel 2 on March 1, so the March range takes 302 with Mill and Lane.
        for (int i = 0; i < 300; ++i)
            f.card(2, kMar1, QString("bulk %1").arg(i));
        const QString dest = f.project("Dest.mdb");
        {
            Connection c;
            c.open(dest);
            // Past the first few hundred cards, so earlier ones were copied and marked.
            c.executeNative("CREATE TRIGGER Refuse BEFORE INSERT ON tblZelCards "
                            "WHEN new.Zel3 = 'bulk 280' BEGIN SELECT RAISE(ABORT, 'full'); END");
        }
        // The trigger's abort surfaces as DbError from the run; the destination still has no
        // cards, so the inserts already made were undone.
        QVERIFY_THROWS_EXCEPTION(DbError, f.run(dest, range(2, kMar1, kMar31), 0, true, true));
        QCOMPARE(Source::read(dest, "SELECT count(*) FROM tblZelCards"), QStringList{"0"});
        // Only Gone is removed and nothing is completed: the marks already made on source cards
        // were undone too.
        QCOMPARE(f.scalar("SELECT count(*) FROM tblZelCards WHERE Removed = True").toInt(), 1);
        QCOMPARE(f.scalar("SELECT count(*) FROM tblZelCards WHERE Completed = True").toInt(), 0);
        // The destination was let go: it can be written again at once.
        {
            Connection c;
            c.open(dest);
            c.executeNative("DROP TRIGGER Refuse");
        }
        QVERIFY(f.run(dest, range(2, kMar1, kMar31)).done);
        // Without the trigger, the same range copies all 302 cards; this run neither completes nor
        // removes.
        QCOMPARE(Source::read(dest, "SELECT count(*) FROM tblZelCards"), QStringList{"302"});
    }

    // Each row holds the file-dialog answer and the one message and title expected. An empty
    // answer is a cancelled dialog, an upper-case .MDB is refused as a wrong format, and the open
    // project's own file or a link to it is refused as the origin.
    void refusesWhatIsNoDestination_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("cancelled") << ""
                                   << "A Destination has not been selected"
                                   << "Transfer Destination not chosen";
        QTest::newRow("capitals") << "Other.MDB"
                                  << "You are trying to Open an incorrect file format"
                                  << "Sorry No Can Do!";
        QTest::newRow("the open project")
            << "Board.mdb"
            << "You have selected the origin file as the destination file\nThis is not permissible"
            << "Transfer ZelCards";
        QTest::newRow("a link to the open project")
            << "link.mdb"
            << "You have selected the origin file as the destination file\nThis is not permissible"
            << "Transfer ZelCards";
    }
    void refusesWhatIsNoDestination() {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(QString, title);
        if (ServerRun() && QByteArray(QTest::currentDataTag()).contains("open project"))
            QSKIP("the open project is no file on the server run");
        Source f;
        // The link is made in every row but only chosen in the last one.
        QFile::link(f.path, f.file("link.mdb"));
        // An empty answer is queued as a null QString, the dialog's cancel.
        f.prompter.answers << (answer.isEmpty() ? QString() : f.file(answer));
        // A refused choice returns an empty result.
        QVERIFY(!ChooseTransferDestination(f.ctx));
        QCOMPARE(f.prompter.calls.first().title, "Open a Project");
        // The dialog opens in the project's folder; a server project has none.
        QCOMPARE(f.prompter.calls.first().text,
                 (ServerRun() ? QString() : f.dir.path()) + "|mdb Files (*.mdb)");
        QCOMPARE(f.prompter.messages(), QStringList{message});
        QCOMPARE(f.prompter.titles(), QStringList{title});
    }

    void refusesAForeignFile() {
        Source f;
        QFile text(f.file("notes.mdb"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("these are not cards\n");
        text.close();
        {
            Connection other;
            other.create(f.file("other.mdb"));
            other.executeNative("CREATE TABLE Things (Id INTEGER)");
        }
        // Neither a plain text file nor a database lacking the project's tables is taken, though
        // both end in .mdb.
        for (const char* name : {"notes.mdb", "other.mdb"}) {
            // Clearing the calls each time makes value(0) this file's own message; QVERIFY2 prints
            // that message if the check fails.
            f.prompter.calls.clear();
            f.prompter.answers << f.file(name);
            QVERIFY(!ChooseTransferDestination(f.ctx));
            QVERIFY2(f.prompter.messages().value(0).startsWith(
                         f.file(name) + " cannot be a destination: it is not a ZelCards project"),
                     qPrintable(f.prompter.messages().value(0)));
        }
        const QString dest = f.project("Dest.mdb");
        {
            Connection c;
            c.open(dest);
            // The chosen destination lists its panels by display name: an empty name shows as the
            // number, a set name as given, and panel 3, left as created, as 'Panel 3'.
            c.execute("UPDATE tblPanel SET Display_name = '' WHERE Panel = 1");
            c.execute("UPDATE tblPanel SET Display_name = 'Yard' WHERE Panel = 2");
        }
        f.prompter.answers << dest;
        const auto chosen = ChooseTransferDestination(f.ctx);
        QVERIFY(chosen);
        QCOMPARE(chosen->path, dest);
        QCOMPARE(chosen->panels.mid(0, 3), (QStringList{"1", "Yard", "Panel 3"}));
    }
};

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
