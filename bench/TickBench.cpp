// A timer tick after another user's commit that touches nothing on the board: a card opened
// elsewhere (its mark in tblUsers), or a card of another day saved. The other user writes,
// so these run on a copy of the generated project, made in the temporary folder with the
// change journal as a board load makes it.

#include "BenchProject.h"

#include "board/RefreshBoard.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "store/ChangeJournal.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace zel::bench {

namespace {

struct JournaledCopy {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("cards.mdb"));
    std::unique_ptr<OpenBoard> board;
    Connection other; // another user's copy of the program
    int rebuilds = 0;

    explicit JournaledCopy(int cards) {
        if (!QFile::copy(BenchProject(cards), path))
            throw std::runtime_error("cannot copy the project to the temporary folder");
        {
            Connection db;
            db.open(path);
            ChangeJournal(db).install();
        }
        board = std::make_unique<OpenBoard>(path);
        board->ctx.view.RefreshByTimer = true;
        // Only the board statement lists the memo field.
        EnsureConnectionOpen(board->ctx).watchStatements([this](const QByteArray& sql) {
            if (sql.contains("Zel_memo")) ++rebuilds;
        });
        other.open(path);
        other.execute(
            QStringLiteral("INSERT INTO tblUsers (userId, zelrefopen) VALUES ('ann', 0)"));
    }
};

JournaledCopy& SharedCopy(int cards) {
    static std::map<int, std::unique_ptr<JournaledCopy>> copies;
    std::unique_ptr<JournaledCopy>& copy = copies[cards];
    if (!copy) copy = std::make_unique<JournaledCopy>(cards);
    return *copy;
}

// Times the tick after each commit of `write` by the other user; the write itself is not timed.
void TickAfter(benchmark::State& state, const QString& write) {
    JournaledCopy& copy = SharedCopy(int(state.range(0)));
    OpenBoard& board = *copy.board;
    ForgetLastRefresh(*board.scene);
    RefreshBoard(board.ctx, *board.scene);
    const int rebuiltBefore = copy.rebuilds;
    for (auto _ : state) {
        copy.other.execute(write);
        const auto start = std::chrono::steady_clock::now();
        RefreshBoard(board.ctx, *board.scene);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["rebuilds"] = copy.rebuilds - rebuiltBefore;
}

void TimerTickAfterUnrelatedCommit(benchmark::State& state) {
    TickAfter(state, QStringLiteral(
                         "UPDATE tblUsers SET zelrefopen = zelrefopen + 1 WHERE userId = 'ann'"));
}

void TimerTickAfterOtherDayCard(benchmark::State& state) {
    JournaledCopy& copy = SharedCopy(int(state.range(0)));
    Recordset card(copy.other, QStringLiteral("SELECT max(Zel_Ref) AS Ref FROM tblZelCards WHERE "
                                              "Zel_Start < ") +
                                   dateLiteral(kBenchDay));
    const int ref = card.value(0).toInt();
    card.close();
    TickAfter(state, QStringLiteral("UPDATE tblZelCards SET Colour = Colour + 1 WHERE Zel_Ref = ") +
                         QString::number(ref));
}

} // namespace

BENCHMARK(TimerTickAfterUnrelatedCommit)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(200);
BENCHMARK(TimerTickAfterOtherDayCard)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(200);

} // namespace zel::bench
