#include "KilledRun.h"
#include "ProjectFixture.h"
#include "ProjectSnapshot.h"
#include "bulk/FindReplace.h"
#include "bulk/Transfer.h"
#include "card/Replicate.h"
#include "db/DbError.h"
#include "db/FaultInjection.h"
#include "panels/PanelCommands.h"
#include "session/DailyBackup.h"
#include "session/ProjectCompact.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsSave.h"
#include "store/BoardSettingsLoad.h"
#include "store/ChangeJournal.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

using namespace zel;
namespace faults = zel::faults;

namespace {

const QDateTime kNow(QDate(2007, 3, 14), QTime(9, 0));
const QString kDestination = QStringLiteral("Destination.mdb");

// How a run ended as the user saw it: done, or the failure they were told of.
struct Ending {
    bool done = false;
    QString message;
};

Ending caught(const std::function<bool()>& run) {
    try {
        return {run(), {}};
    } catch (const DbError& e) {
        return {false, e.description()};
    }
}

// The error the prompter reported, if any.
QString reportedError(const ScriptedPrompter& p) {
    for (const ScriptedPrompter::Call& call : p.calls)
        if (call.text.contains(QLatin1String("Error found during module"))) return call.text;
    return {};
}

// What a run calls once its context is set, just before the operation: the fault is armed.
using Go = std::function<void()>;

// One operation of a shared project: what it needs beside the sample board (made once and
// copied for every run), and the run: the context it sets, then `go`, then the operation.
struct Operation {
    const char* name;
    std::function<void(ProjectFixture&)> makeFiles = {};
    std::function<Ending(ProjectFixture&, const Go& go)> run;
    bool transfers = false;
};

void boardContext(ProjectFixture& f) {
    LoadBoardSettings(f.ctx);
    f.ctx.session.LanguageAbbrev = QStringLiteral("ENG");
    f.ctx.board.MaxPanels = 20;
}

Ending panelCommand(ProjectFixture& f, const Go& go, PanelCommand::Kind kind, const char* panel,
                    const char* before = "") {
    boardContext(f);
    go();
    const PanelCommandOutcome outcome =
        RunPanelCommand(f.ctx, {kind, QString::fromLatin1(panel), QString::fromLatin1(before)});
    return {outcome == PanelCommandOutcome::Done, reportedError(f.prompter)};
}

int replicatedCard(ProjectFixture& f) {
    return f.insertCard({{"Owning_Panel", 2},
                         {"Zel_Start", kNow.date()},
                         {"Zel_End", kNow.date()},
                         {"Start_Time", QTime(10, 0)},
                         {"End_Time", QTime(11, 30)},
                         {"Colour", 255},
                         {"Y_Coord", 1300},
                         {"Zel3", "Boiler"},
                         {"Zel_memo", "Gate code 4"},
                         {"Completed", false},
                         {"Removed", false}});
}

const std::vector<Operation>& operations() {
    static const std::vector<Operation> all = {
        {"find and replace",
         {},
         [](ProjectFixture& f, const Go& go) {
             ReplaceRequest r;
             r.position = 7;
             r.caption = r.column = QStringLiteral("Zel3");
             r.find = QStringLiteral("%");
             r.replace = QStringLiteral("Replaced");
             r.useDate = false;
             r.date = kNow.date();
             go();
             return caught([&] {
                 return AskThrough(f.prompter, RunReplace(f.ctx, r)).end == ReplaceEnd::Saved;
             });
         }},
        {"transfer",
         [](ProjectFixture& f) {
             const QString d = f.file(kDestination);
             CreateProject(d, QStringLiteral("admin"), kNow);
             Connection c;
             c.open(d);
             ChangeJournal(c).install();
         },
         [](ProjectFixture& f, const Go& go) {
             TransferSelection all;
             all.kind = TransferSelection::Kind::All;
             go();
             return caught([&] {
                 return RunTransfer(f.ctx, {f.file(kDestination), 9, all, 0, true, true}).done;
             });
         },
         true},
        {"panel insert",
         {},
         [](ProjectFixture& f, const Go& go) {
             return panelCommand(f, go, PanelCommand::Insert, "2");
         }},
        {"panel delete",
         {},
         [](ProjectFixture& f, const Go& go) {
             return panelCommand(f, go, PanelCommand::Delete, "3");
         }},
        {"panel move",
         {},
         [](ProjectFixture& f, const Go& go) {
             return panelCommand(f, go, PanelCommand::Move, "1", "5");
         }},
        {"settings save",
         [](ProjectFixture& f) {
             // Card fields of 30 characters, which the superuser is asked to widen.
             f.db().execute(QStringLiteral("alter table tblZelCards alter column Zel3 text(30);"));
         },
         [](ProjectFixture& f, const Go& go) {
             boardContext(f);
             SettingsForm form = LoadSettingsForm(f.db(), f.ctx.board);
             form.organisation[0] = QStringLiteral("Changed");
             form.aliases[7].alias = QStringLiteral("Client");
             form.panels = QStringLiteral("12");
             go();
             return caught([&] {
                 RunConversation(SaveSettings(f.db(), form, 310, QStringLiteral("superuser")),
                                 [](const PromptCall&) { return int(Prompter::Yes); });
                 return true;
             });
         }},
        {"replicate", [](ProjectFixture& f) { replicatedCard(f); },
         [](ProjectFixture& f, const Go& go) {
             boardContext(f);
             f.ctx.board.SlotCount = 30;
             f.ctx.board.FirstDayOfWeek = 2;
             CardForm card;
             card.zelRefText =
                 f.scalar(QStringLiteral("SELECT max(Zel_Ref) FROM tblZelCards")).toString();
             card.startDate = card.endDate = kNow.date();
             card.startTime = QTime(10, 0);
             card.endTime = QTime(11, 30);
             card.panelText = QStringLiteral("2");
             card.colour = 255;
             card.fields[0] = QStringLiteral("Boiler");
             card.memo = QStringLiteral("Gate code 4");
             card.yCoordAtOpen = QStringLiteral("1300");
             ReplicateRequest r;
             r.by = RepeatBy::Weekly;
             r.countText = QStringLiteral("6");
             r.start = kNow.date();
             go();
             const ReplicateOutcome out = AskThrough(f.prompter, Replicate(f.ctx, card, r));
             return Ending{out.end == ReplicateEnd::Written, reportedError(f.prompter)};
         }},
        {"compaction",
         [](ProjectFixture& f) {
             // Room for the compaction to win back.
             f.db().execute(QStringLiteral("DELETE * FROM tblZelCards WHERE Owning_Panel > 5"));
         },
         [](ProjectFixture& f, const Go& go) {
             f.prompter.answers << int(Prompter::Ok) << QString() << int(Prompter::Ok);
             go();
             CompactProject(f.ctx);
             const QString error = reportedError(f.prompter);
             return Ending{error.isEmpty(), error};
         }},
        {"daily backup",
         [](ProjectFixture& f) {
             f.db().execute(QStringLiteral("DELETE * FROM tblZelCards WHERE Owning_Panel > 5"));
         },
         [](ProjectFixture& f, const Go& go) {
             go();
             std::optional<DailyBackupJob> job = PlanDailyBackup(f.ctx);
             if (!job) return Ending{false, QStringLiteral("no backup was due")};
             job->compactBytes = 0;
             const DailyBackupOutcome out = RunDailyBackup(*job);
             // A compaction that fails is nobody's concern: the project stays as it was.
             if (out.compacted) FinishDailyCompaction(f.ctx, *out.compacted);
             return Ending{out.backedUp, out.error};
         }},
    };
    return all;
}

// The files of a folder and the folders below it, lock files aside.
QStringList filesIn(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".ldb"))) out << path.mid(folder.size() + 1);
    }
    out.sort();
    return out;
}

// What a run left: the project (with the destination of a transfer), its check and its
// folder; every backup in it is checked and compared too.
struct State {
    ProjectSnapshot snapshot;
    QString verdict;
    QStringList files;
    QString backupFault;
    int journalsLeft = 0;

    static State of(ProjectFixture& f, const Operation& op) {
        State s;
        const QString destination = f.file(kDestination);
        for (const QString& path :
             op.transfers ? QStringList{f.path, destination} : QStringList{f.path}) {
            try {
                Connection c;
                c.open(path); // rolls back whatever a failed write left in its journal
                const QString check = c.integrityCheck();
                if (check != QLatin1String("ok")) s.verdict += path + QLatin1String(": ") + check;
            } catch (const DbError& e) {
                s.verdict += path + QLatin1String(": ") + e.description();
            }
        }
        if (s.verdict.isEmpty()) s.verdict = QStringLiteral("ok");
        s.snapshot = op.transfers ? ProjectSnapshot::of(f.path, destination, f.dir.path())
                                  : ProjectSnapshot::of(f.path, f.dir.path());
        // A journal the engine could not delete as the disk failed stays beside the project;
        // the check and the contents above show it is not one still to be rolled back, and
        // the engine writes over it at the next change.
        for (const QString& name : filesIn(f.dir.path())) {
            const bool leftByEngine =
                (name.startsWith(QLatin1String("Board.mdb-")) ||
                 name.startsWith(kDestination + QLatin1Char('-'))) &&
                (name.endsWith(QLatin1String("-journal")) || name.contains(QLatin1String("-mj")));
            if (leftByEngine)
                ++s.journalsLeft;
            else
                s.files << name;
        }
        for (const QString& name : s.files) {
            // A ".part" file is a backup still being written, not one that is there; a cut
            // run may leave it, and the next backup writes over it.
            if (!name.startsWith(QLatin1String("AutoBackup/")) ||
                name.contains(QLatin1String(".mdb.part")))
                continue;
            const ProjectSnapshot backup = ProjectSnapshot::of(f.file(name));
            if (!(backup == ProjectSnapshot::of(f.path)))
                s.backupFault += name + QLatin1String(": ") + backup.diff(s.snapshot) + '\n';
        }
        return s;
    }
};

struct Run {
    Ending ending;
    State state;
    qint64 writes = 0;
    QString escaped; // an error the operation let out instead of reporting it
};

} // namespace

class tst_allornothing : public QObject {
    Q_OBJECT

    // Each operation's files as made once, copied for every run.
    std::map<QString, std::unique_ptr<ProjectFixture>> made;

    ProjectFixture& madeFor(const Operation& op) {
        auto& m = made[QString::fromLatin1(op.name)];
        if (!m) {
            m = std::make_unique<ProjectFixture>(ProjectOptions().sample().at(kNow));
            if (op.makeFiles) op.makeFiles(*m);
            m->close();
        }
        return *m;
    }

    // A fresh copy of the operation's files in `f`, signed on as a full user.
    void copyFiles(const Operation& op, ProjectFixture& f) {
        const ProjectFixture& from = madeFor(op);
        for (const QString& name : filesIn(from.dir.path()))
            QFile::copy(from.dir.filePath(name), f.file(name));
    }

    // The operation on a fresh copy of its files; `before` is what they hold. The fault is
    // armed just before the operation and cleared straight after it.
    Run runOnce(const Operation& op, qint64 k, faults::Action action, State* before = nullptr) {
        ProjectFixture f(ProjectOptions().noFile().at(kNow));
        copyFiles(op, f);
        Run r;
        const Go go = [&] {
            if (before) *before = State::of(f, op);
            if (k > 0)
                faults::armAtWrite(k, action);
            else
                faults::disarm();
        };
        try {
            r.ending = op.run(f, go);
        } catch (const std::exception& e) {
            r.escaped = QString::fromUtf8(e.what());
        }
        r.writes = faults::writesSoFar();
        faults::disarm();
        f.close();
        r.state = State::of(f, op);
        return r;
    }

    // The operation on a fresh copy of its files in a child process, which the engine kills
    // at its k-th write; what the files hold when the project is opened again. When they hold
    // what they held before, `again` is the operation run once more on them, as the user
    // would after the restart.
    Run runKilled(const Operation& op, qint64 k, const State& before, ChildEnd& end, Run& again) {
        ProjectFixture f(ProjectOptions().noFile().at(kNow));
        copyFiles(op, f);
        const Go go = [k] { faults::armAtWrite(k, faults::Action::Kill); };
        end = RunInChild([&] { op.run(f, go); });
        Run r;
        r.state = State::of(f, op);
        if (r.state.snapshot == before.snapshot) {
            again.ending = op.run(f, [] {});
            f.close();
            again.state = State::of(f, op);
        }
        return r;
    }

    // About `count` of the writes 1 to `writes`, evenly spread, the last always among them.
    static QList<qint64> pointsOf(qint64 writes, qint64 count) {
        QList<qint64> points;
        const qint64 step = qMax<qint64>(1, writes / qMax<qint64>(1, count));
        for (qint64 k = 1; k <= writes; k += step)
            points << k;
        if (points.isEmpty() || points.last() != writes) points << writes;
        return points;
    }

    // What a clean run of the operation leaves, with what it starts from and its writes.
    Run cleanRun(const Operation& op, State& before) {
        Run clean = runOnce(op, 0, faults::Action::Fail, &before);
        [&] {
            QVERIFY2(clean.ending.done, qPrintable(clean.ending.message));
            QCOMPARE(clean.state.verdict, QStringLiteral("ok"));
            QVERIFY(clean.writes > 0);
        }();
        return clean;
    }

private slots:
    void cleanup() { faults::disarm(); }

    void eachFaultLeavesTheOperationWhollyDoneOrUndone_data() {
        QTest::addColumn<int>("operation");
        for (size_t i = 0; i < operations().size(); ++i)
            QTest::newRow(operations()[i].name) << int(i);
    }

    // A write that fails at any point of an operation: the user is told, and the project (a
    // transfer's destination with it) opens, passes the check, and is either as it was or as
    // a run without the fault leaves it; a backup that is there is whole.
    void eachFaultLeavesTheOperationWhollyDoneOrUndone() {
        QFETCH(int, operation);
        const Operation& op = operations()[size_t(operation)];
        State before;
        const Run clean = cleanRun(op, before);
        if (QTest::currentTestFailed()) return;
        const State& after = clean.state;

        // Every write of a small run; a spread of them in a large one.
        const QList<qint64> points = pointsOf(clean.writes, 40);
        struct Trial {
            qint64 k;
            faults::Action action;
        };
        QList<Trial> trials;
        for (qint64 k : points)
            trials.append({k, faults::Action::Fail});
        for (qint64 k : {qint64(1), clean.writes / 2, clean.writes})
            trials.append({qMax<qint64>(1, k), faults::Action::FailFrom});

        int failed = 0, doneAnyway = 0, toldFailedButDone = 0, journalsLeft = 0;
        for (const Trial& t : trials) {
            const QByteArray what =
                QByteArray(op.name) +
                (t.action == faults::Action::Fail ? ", fail write " : ", fail from write ") +
                QByteArray::number(t.k) + " of " + QByteArray::number(clean.writes);
            const Run r = runOnce(op, t.k, t.action);
            QVERIFY2(r.escaped.isEmpty(), what + ", let out: " + r.escaped.toUtf8());
            QVERIFY2(r.state.verdict == QLatin1String("ok"),
                     what + ": " + r.state.verdict.toUtf8());
            const bool asBefore = r.state.snapshot == before.snapshot;
            const bool asAfter = r.state.snapshot == after.snapshot;
            journalsLeft += r.state.journalsLeft;
            QVERIFY2(asBefore || asAfter, what + ", changed from before:\n" +
                                              r.state.snapshot.diff(before.snapshot).toUtf8() +
                                              "\nchanged from after:\n" +
                                              r.state.snapshot.diff(after.snapshot).toUtf8());
            QVERIFY2(r.state.files == before.files || r.state.files == after.files,
                     what + ": " + r.state.files.join(QLatin1Char(' ')).toUtf8());
            QVERIFY2(r.state.backupFault.isEmpty(), what + ": " + r.state.backupFault.toUtf8());
            if (r.ending.done) {
                // The fault fell where the operation could do without the write.
                QVERIFY2(asAfter && r.state.files == after.files, what + ": told done, but not");
                ++doneAnyway;
            } else {
                QVERIFY2(!r.ending.message.isEmpty(), what + ": failed without a word");
                ++failed;
                if (asAfter && !asBefore) ++toldFailedButDone;
            }
        }
        qInfo("%s: %lld writes, %lld fault points: %d failed and were reported (%d of them "
              "after the change was in), %d done anyway; %d journals left",
              op.name, clean.writes, qint64(trials.size()), failed, toldFailedButDone, doneAnyway,
              journalsLeft);
    }

    void eachKillLeavesTheOperationWhollyDoneOrUndone_data() {
        eachFaultLeavesTheOperationWhollyDoneOrUndone_data();
    }

    // The process killed at a write of an operation, as by a power cut: the project (a
    // transfer's destination with it) opens, passes the check, and is either as it was or as a
    // clean run leaves it; a backup that is there is whole. When it is as it was, running the
    // operation again does it all and leaves no file of the cut run behind. Every write is cut when
    // ZEL_KILL_POINTS is "all" (scripts/soak), a spread of a dozen otherwise.
    void eachKillLeavesTheOperationWhollyDoneOrUndone() {
        QFETCH(int, operation);
        const Operation& op = operations()[size_t(operation)];
        State before;
        const Run clean = cleanRun(op, before);
        if (QTest::currentTestFailed()) return;
        const State& after = clean.state;

        const bool all = qEnvironmentVariable("ZEL_KILL_POINTS") == QLatin1String("all");
        const QList<qint64> points = pointsOf(clean.writes, all ? clean.writes : 12);

        int killed = 0, asBeforeCount = 0, asAfterCount = 0;
        for (const qint64 k : points) {
            const QByteArray what = QByteArray(op.name) + ", killed at write " +
                                    QByteArray::number(k) + " of " +
                                    QByteArray::number(clean.writes);
            ChildEnd end = ChildEnd::Failed;
            Run again;
            const Run r = runKilled(op, k, before, end, again);
            QVERIFY2(end != ChildEnd::Failed, what + ": the child failed");
            QVERIFY2(r.state.verdict == QLatin1String("ok"),
                     what + ": " + r.state.verdict.toUtf8());
            // Done means the project and its folder are as a clean run leaves them; a backup
            // or compaction leaves the project's rows as they were, so its files tell.
            const bool asAfter = r.state.snapshot == after.snapshot && r.state.files == after.files;
            const bool asBefore = !asAfter && r.state.snapshot == before.snapshot;
            QVERIFY2(asBefore || asAfter,
                     what + ", changed from before:\n" +
                         r.state.snapshot.diff(before.snapshot).toUtf8() +
                         "\nchanged from after:\n" +
                         r.state.snapshot.diff(after.snapshot).toUtf8() +
                         "\nfiles: " + r.state.files.join(QLatin1Char(' ')).toUtf8());
            QVERIFY2(r.state.backupFault.isEmpty(), what + ": " + r.state.backupFault.toUtf8());
            if (asBefore) {
                // Run again after the restart, the operation does its whole work, and clears
                // what the cut one left behind.
                QVERIFY2(again.ending.done, what + ", run again: " + again.ending.message.toUtf8());
                QVERIFY2(again.state.snapshot == after.snapshot,
                         what + ", run again:\n" +
                             again.state.snapshot.diff(after.snapshot).toUtf8());
                QVERIFY2(again.state.files == after.files,
                         what +
                             ", run again: " + again.state.files.join(QLatin1Char(' ')).toUtf8());
            }
            killed += end == ChildEnd::Killed;
            asBeforeCount += asBefore;
            asAfterCount += asAfter;
        }
        qInfo("%s: %lld writes, killed at %d points: %d found as before, %d as after", op.name,
              clean.writes, killed, asBeforeCount, asAfterCount);
    }
};

QTEST_GUILESS_MAIN(tst_allornothing)
#include "tst_allornothing.moc"
