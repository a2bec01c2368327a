#pragma once

#include "FakeSurface.h"
#include "SoakLog.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "core/UnattendedPrompter.h"

#include <QDate>
#include <QStringList>
#include <random>

struct CardOpen;

// One user of a shared project, working it through the same logic the windows use: the board
// and its timer refresh, opening and saving cards (at once, or after a pause in which others
// may change them), dropping cards on other panels and other days, replicating, Find and
// Replace, inserting and moving panels. Every write the program reports done is logged with
// what it wrote, and every message the user is shown is logged as a documented refusal or an
// error.
class SimulatedUser {
public:
    struct Options {
        QString project, login;
        QDate today; // the board's busy day; the user works the days around it
        quint32 seed = 1;
    };
    SimulatedUser(const Options& options, soak::LogWriter& log);

    // Loads the board as the window does; false when it cannot be loaded.
    bool start();
    // One action, picked at random with the weights a working day has.
    void step();

    int actions() const { return actions_; }

private:
    void refresh(bool byTimer);
    void showBoard(bool byTimer);
    void saveCard(bool pause);
    void dropCard(bool onAnotherDay);
    void replicate();
    void replace();
    void panelCommand(bool insert);

    // Shows the board of a day near the busy one; the board index of a card on it, or 0.
    int pickCard();
    // What the card windows hold once the card of `index` is open; false when it could not be.
    bool openCard(int index, CardOpen& out);
    void closeCard();
    QString token();
    // Logs the messages of the action just run; true when one was an error.
    bool logMessages(const QString& kind);
    // The board window's load, as after a change of panels.
    bool reload();

    Options o_;
    soak::LogWriter& log_;
    // Every message of the action under way, each given its first button, as a user who
    // says Yes and OK to everything would.
    zel::UnattendedPrompter prompts_;
    zel::MemorySettingsStore settings_;
    zel::FixedClock clock_;
    zel::AppContext ctx_;
    FakeSurface surface_;
    std::mt19937 random_;
    int actions_ = 0, tokens_ = 0;
    bool reloadAsked_ = false, loaded_ = false;
};
