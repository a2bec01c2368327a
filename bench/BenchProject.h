#pragma once

#include "core/AppContext.h"
#include "core/UnattendedPrompter.h"
#include "board/ui/BoardScene.h"
#include "core/SettingsStore.h"
#include "core/Twips.h"

#include <QDate>
#include <QString>
#include <memory>

namespace zel::bench {

// The days every generated project fills with a full board (Wednesdays), each with cards of
// its own: the board opens on the first.
inline const QDate kBenchDay(2024, 5, 15);
inline const QDate kBenchOtherDay = kBenchDay.addDays(7);

// Bumped whenever the generator's output changes, so a stale project is never measured.
inline constexpr int kBenchDataVersion = 2;

// A generated project of `cards` cards (see GenerateCards), made on first use and kept in the
// bench data folder: $ZEL_BENCH_DATA, else "bench-data" beside the folder of the program.
QString BenchProject(int cards);

// A project opened as the board window opens it, on the bench day at 07:00: its settings
// loaded, the board laid out for a window showing every panel, and filled with the cards.
struct OpenBoard {
    UnattendedPrompter prompter;
    MemorySettingsStore settings;
    FixedClock clock{QDateTime(kBenchDay, QTime(7, 0))};
    AppContext ctx{prompter, settings, clock};
    std::unique_ptr<BoardScene> scene;
    int windowWidth = 0, windowHeight = Twips::fromPixels(1080);

    explicit OpenBoard(const QString& project);
    // Switches the board to `day` as the date picker does: the title and labels of the day,
    // then a refresh.
    void showDay(const QDate& day);
};

} // namespace zel::bench
