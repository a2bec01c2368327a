// The board at scale: a refresh and paint of a full 54-panel day against what it cannot beat (the
// engine stepping through the same rows) and against a board of one push button per card,
// a timer tick that finds nothing changed, and the load of a board from opening the project.

#include "BenchProject.h"
#include "BenchSupport.h"
#include "SideBySide.h"
#include "WidgetBoard.h"

#include "board/RefreshBoard.h"
#include "board/ui/BoardView.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace zel::bench {

namespace {

// The board statement of the day view, as one would write it for the engine by hand.
constexpr const char* kFloorSql =
    "SELECT Zel_Ref, Owning_Panel, Colour, Completed, Removed, Y_Coord, X_Coord, Zel_Start, "
    "Zel_End, Start_Time, End_Time, Zel3, Zel4, Zel5, Zel6, Zel7, Zel8, Zel9, Zel10, Zel11, "
    "Zel12, Zel13, Zel14, Zel15, Zel16, Zel17, Zel18, Zel19, Zel20, Zel_memo, Zel3, Zel4 "
    "FROM tblZelCards WHERE Zel_Start = ?1 AND Removed = 0 ORDER BY Owning_Panel, Zel_Ref";

// What a user waits for on switching days: the board scene refreshed with the other full day
// and a window of 1920 x 1040 painted, timed side by side with the engine's floor and a push
// button per card, once as a board of controls does it and once as bare widget work. Each
// round shows the other day, so every card changes. Between refreshes the windows are drawn,
// untimed, as they would be while the user looks at them.
void RefreshSideBySide(benchmark::State& state) {
    OpenBoard& board = SharedBoard(int(state.range(0)));
    WidgetBoard controls(board.ctx, board.scene->layout(), WidgetBoard::Events::AfterEachCard);
    WidgetBoard widgets(board.ctx, board.scene->layout(), WidgetBoard::Events::Later);
    QGraphicsView window(board.scene.get());
    SetUpBoardView(window);
    window.resize(1920, 1040);
    window.show();
    ReadOnlyDatabase db(BenchProject(int(state.range(0))));
    Statement floor(db, kFloorSql);
    const auto refresh = [&board](BoardSurface& surface) {
        ForgetLastRefresh(surface);
        RefreshBoard(board.ctx, surface);
    };
    const QByteArray days[] = {kBenchDay.toString(Qt::ISODate).toUtf8(),
                               kBenchOtherDay.toString(Qt::ISODate).toUtf8()};
    bool other = false;
    {
        SideBySide ways(state, {"scene_ms", "refresh_ms", "floor_ms", "controls_ms", "widgets_ms"});
        for (auto _ : state) {
            QCoreApplication::processEvents();
            other = !other;
            const auto start = std::chrono::steady_clock::now();
            board.showDay(other ? kBenchOtherDay : kBenchDay);
            const auto refreshed = std::chrono::steady_clock::now();
            window.viewport()->repaint();
            const auto painted = std::chrono::steady_clock::now();
            ways.record(0, std::chrono::duration<double>(painted - start).count());
            ways.record(1, std::chrono::duration<double>(refreshed - start).count());
            QCoreApplication::processEvents();
            const QByteArray& day = days[other ? 1 : 0];
            ways.time(2, [&] {
                sqlite3_bind_text(floor, 1, day.constData(), int(day.size()), SQLITE_STATIC);
                benchmark::DoNotOptimize(StepAll(floor));
            });
            QCoreApplication::processEvents();
            ways.time(3, [&] { refresh(controls); });
            QCoreApplication::processEvents();
            ways.time(4, [&] { refresh(widgets); });
        }
    }
    board.showDay(kBenchDay); // as the other benchmarks expect it
    state.counters["cards"] = board.scene->cardCount();
}

void TimerTickUnchanged(benchmark::State& state) {
    OpenBoard& board = SharedBoard(int(state.range(0)));
    ForgetLastRefresh(*board.scene);
    RefreshBoard(board.ctx, *board.scene);
    for (auto _ : state)
        RefreshBoard(board.ctx, *board.scene);
    state.counters["cards"] = board.scene->cardCount();
}

void BoardLoad(benchmark::State& state) {
    const QString project = BenchProject(int(state.range(0)));
    int cards = 0;
    for (auto _ : state) {
        auto board = std::make_unique<OpenBoard>(project);
        cards = board->scene->cardCount();
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = cards;
}

} // namespace

BENCHMARK(RefreshSideBySide)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);
BENCHMARK(TimerTickUnchanged)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BoardLoad)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace zel::bench
