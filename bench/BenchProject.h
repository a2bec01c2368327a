#pragma once

#include "app/AppContext.h"
#include "board/BoardScene.h"
#include "data/SettingsStore.h"

#include <QDate>
#include <QString>
#include <memory>

namespace zel::bench {

// The day every generated project fills with a full board (a Wednesday).
inline const QDate kBenchDay(2024, 5, 15);

// A generated project of `cards` cards (see GenerateCards), made on first use and kept in the
// bench data folder: $ZEL_BENCH_DATA, else "bench-data" beside the folder of the program.
QString BenchProject(int cards);

// Answers every message with its first button, as nobody is there to read it.
class SilentPrompter : public Prompter {
public:
    int messages = 0;
    int message(const QString&, const QString&, Icon, int buttons) override;
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<long> chooseColour(long, const QString&) override { return std::nullopt; }
    void beep() override {}
};

// A project opened as the board window opens it, on the bench day at 07:00: its settings
// loaded, the board laid out for a window showing every panel, and filled with the cards.
struct OpenBoard {
    SilentPrompter prompter;
    MemorySettingsStore settings;
    FixedClock clock{QDateTime(kBenchDay, QTime(7, 0))};
    AppContext ctx{prompter, settings, clock};
    std::unique_ptr<BoardScene> scene;
    int windowWidth = 0, windowHeight = 1080 * 15;

    explicit OpenBoard(const QString& project);
};

} // namespace zel::bench
