/*
 * Exercises RunRemoveOld and its message helpers against a seven-card project built by the
 * OldCards fixture. Each test builds a fresh fixture, queues the answer the prompter gives to the
 * confirmation, drives RunRemoveOld through AskThrough and then reads the surviving Zel3 names
 * back from tblZelCards. The data-driven test checks which cards a panel, date range and
 * removed-only choice delete, and that the count and both messages agree. Other tests cover an
 * empty selection, a No answer, the day's backup copy and failures that must leave every card in
 * place.
 */
#include "ProjectFixture.h"
#include "bulk/RemoveOld.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "session/ProjectFileOps.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zel;

namespace {

// Shown with a Warning icon, and as the only message, when the selection matches no card.
const QString kNone = "There are no ZelCards to Delete";

// Cards around January 2008 on panels 2 and 3, one of them removed, named by Zel3.
struct OldCards : ProjectFixture {
    OldCards() {
        add("dec31", 2, QDate(2007, 12, 31));
        add("jan1", 2, QDate(2008, 1, 1));
        add("jan10gone", 2, QDate(2008, 1, 10), true);
        add("jan31", 2, QDate(2008, 1, 31));
        add("feb1", 2, QDate(2008, 2, 1));
        add("p3jan15", 3, QDate(2008, 1, 15));
        add("p3gone", 3, QDate(2007, 6, 1), true);
    }
    void add(const QString& name, int panel, const QDate& start, bool removed = false) {
        insertCard(
            {{"Owning_Panel", panel}, {"Zel_Start", start}, {"Zel3", name}, {"Removed", removed}});
    }
    // Ordered by Zel_Ref, the names come back in the order the constructor added them, which is
    // the order the expected lists follow.
    QStringList left() { return column("SELECT Zel3 FROM tblZelCards ORDER BY Zel_Ref"); }
    // Runs OK, answering the confirmation with `answer`.
    RemoveOldOutcome run(const OldCardSelection& s, int answer = Prompter::Yes) {
        // The answer is queued before AskThrough drives the run, since the confirmation is asked
        // from inside RunRemoveOld.
        prompter.answers << answer;
        return AskThrough(prompter, RunRemoveOld(ctx, s));
    }
};

OldCardSelection range(int panel, const QDate& from, const QDate& to, bool removedOnly = false) {
    // The leading false picks a selection rather than all cards; the "all cards, removed only" row
    // passes true there instead.
    return {false, panel, from, to, removedOnly};
}

} // namespace

// Lets QTest::addColumn store OldCardSelection values in the data rows.
Q_DECLARE_METATYPE(OldCardSelection)

class TestRemoveOld : public QObject {
    Q_OBJECT
private slots:
    void selectsByPanelRangeAndRemoved_data() {
        QTest::addColumn<OldCardSelection>("selection");
        QTest::addColumn<QStringList>("left");
        const QDate jan1(2008, 1, 1), jan31(2008, 1, 31);
        // From 1 January to 31 January on panel 2 deletes jan1, jan10gone and jan31, so both end
        // days count and the removed flag is ignored.
        QTest::newRow("panel 2, both ends of January included")
            << range(2, jan1, jan31) << QStringList{"dec31", "feb1", "p3jan15", "p3gone"};
        QTest::newRow("panel 2, removed only")
            << range(2, jan1, jan31, true)
            << QStringList{"dec31", "jan1", "jan31", "feb1", "p3jan15", "p3gone"};
        // Panel 0 means every panel: p3jan15 goes too, while p3gone, from June 2007, stays.
        QTest::newRow("all panels in January")
            << range(0, jan1, jan31) << QStringList{"dec31", "feb1", "p3gone"};
        QTest::newRow("one day") << range(2, jan31, jan31)
                                 << QStringList{"dec31", "jan1",    "jan10gone",
                                                "feb1",  "p3jan15", "p3gone"};
        // A default selection deletes all seven cards.
        QTest::newRow("all cards") << OldCardSelection{} << QStringList{};
        // The box is only disabled in "All ZelCards": it still holds.
        QTest::newRow("all cards, removed only")
            << OldCardSelection{true, 0, {}, {}, true}
            << QStringList{"dec31", "jan1", "jan31", "feb1", "p3jan15"};
    }
    void selectsByPanelRangeAndRemoved() {
        QFETCH(OldCardSelection, selection);
        QFETCH(QStringList, left);
        OldCards f;
        const int before = f.left().size();
        const RemoveOldOutcome out = f.run(selection);
        QVERIFY(out.deleted);
        QCOMPARE(f.left(), left);
        // Example: the first row leaves 4 of 7 cards, so 3 is both the returned count and the
        // number in each message.
        const int gone = before - int(left.size());
        QCOMPARE(out.count, gone);
        QCOMPARE(
            f.prompter.messages(),
            (QStringList{
                QString("You are about to Delete %1 ZelCards, Do you wish to Continue?").arg(gone),
                QString("%1 ZelCards have been Deleted \nFor efficiency you should now "
                        "compact the database")
                    .arg(gone)}));
        QCOMPARE(f.prompter.titles(), (QStringList{"Delete ZelCards", "Remove Old ZelCards"}));
    }

    void nothingSelectedSaysSoAndAsksNothing() {
        OldCards f;
        // To before From selects nothing.
        const RemoveOldOutcome out = AskThrough(
            f.prompter, RunRemoveOld(f.ctx, range(2, QDate(2008, 1, 31), QDate(2008, 1, 1))));
        QVERIFY(!out.deleted);
        // An empty selection is not a deletion and no question is asked: kNone is the only
        // message.
        QCOMPARE(f.prompter.messages(), QStringList{kNone});
        QCOMPARE(f.prompter.calls.last().icon, Prompter::Warning);
        QCOMPARE(f.left().size(), 7);
    }

    void answeringNoDeletesNothingAndTakesNoCopy() {
        OldCards f;
        QVERIFY(!f.run({}, Prompter::No).deleted);
        QCOMPARE(f.left().size(), 7);
        // Only the confirmation was shown; answering No also stops before anything exists at the
        // AutoBackup path.
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY(!QFile::exists(f.file("AutoBackup")));
    }

    void theDaysBackupHoldsTheCardsAsTheyWereBeforeDeleting() {
        OldCards f;
        // An earlier backup of the day is replaced by one of the cards just before.
        QDir().mkpath(f.file("AutoBackup"));
        const QString backup = BackupFileName(f.file("AutoBackup"), "Board", f.clock.today());
        CopyProjectFile(f.path, backup);
        // Added after the earlier copy was taken, so finding it in the backup shows the copy was
        // replaced during the run.
        f.add("lateAddition", 1, QDate(2008, 1, 5));
        f.run({});
        QCOMPARE(f.left(), QStringList{});
        Connection copy;
        copy.open(backup, Connection::Access::ReadOnly);
        Recordset rs(copy, "SELECT count(*) FROM tblZelCards WHERE Zel3 = 'lateAddition'");
        QCOMPARE(rs.value(0).toInt(), 1);
    }

    void aFailureDeletesNothing() {
        {
            // The copy cannot be written: nothing is deleted.
            OldCards f;
            // A plain file takes the AutoBackup path that the backup folder needs, so the copy
            // fails and DbError is thrown before any card is deleted.
            QFile blocker(f.file("AutoBackup"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            f.prompter.answers << Prompter::Yes;
            QVERIFY_THROWS_EXCEPTION(DbError, AskThrough(f.prompter, RunRemoveOld(f.ctx, {})));
            QCOMPARE(f.left().size(), 7);
        }
        {
            // One card refuses to go: the others stay with it.
            OldCards f;
            // The trigger aborts only the deletion of feb1; all seven cards remaining shows the
            // deletions run as one unit that is undone together.
            f.db().executeNative("CREATE TRIGGER KeepFeb BEFORE DELETE ON tblZelCards "
                                 "WHEN old.Zel3 = 'feb1' BEGIN SELECT RAISE(ABORT, 'kept'); END");
            f.prompter.answers << Prompter::Yes;
            QVERIFY_THROWS_EXCEPTION(DbError, AskThrough(f.prompter, RunRemoveOld(f.ctx, {})));
            QCOMPARE(f.left().size(), 7);
        }
    }

    void adviceAndDateWarningTexts() {
        const PromptCall advice = RemoveOldAdvice("ZelCards - Board", "/p/Board.mdb", 12345);
        QCOMPARE(advice.text, "Before you do this I strongly advise that you save the database\n"
                              "/p/Board.mdb\nThe current size is: 12345");
        QCOMPARE(advice.title, "ZelCards - Board Remove Old Records");
        const QDate d(2008, 1, 10);
        // Equal From and To dates give no warning; a To date one day earlier does.
        QVERIFY(!ToDateWarning(d, d, "Delete ZelCards"));
        const auto w = ToDateWarning(d, d.addDays(-1), "Delete ZelCards");
        QVERIFY(w);
        QCOMPARE(w->text, "Your To date is Earlier than your From date\n"
                          "This will cause ZelCard selection to fail!");
        QCOMPARE(w->icon, Prompter::Information);
    }
};

QTEST_GUILESS_MAIN(TestRemoveOld)
#include "tst_removeold.moc"
