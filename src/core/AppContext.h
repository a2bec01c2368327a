#pragma once

#include "core/BoardController.h"
#include "core/Clock.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/SettingsStore.h"
#include "db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUndoStack>
#include <array>
#include <memory>
#include <vector>

namespace zel {

// The run's session: who is signed on, which project is open, and the machine's choices.
struct SessionState {
    QString ProjectPath;
    QString Provider = QStringLiteral("ZelCards.SQLite.1"); // our one engine
    QString IconPath;      // picture folder, with a trailing separator; empty = never set up
    QString ProgramFolder; // where Data/, Help/ and the pictures are shipped
    QString LoginId;
    Rights Strength;
    bool AssistMode = false;
    bool ReanalyseMode = false;
    QString ReanalyseField;
    bool ReanalysedOnce = false; // since the project was opened
    bool StartupAbandoned = false;
    QString CommandLineLogin;
    QString CommandLinePassword;
    QString LanguageAbbrev; // "ENG" spells "Colour"
    QString BoardFontName;
    std::array<QString, 4> RecentProjects; // A, B, C, D
};

// The one shared connection. It may be closed at any time; EnsureConnectionOpen reopens it.
class ProjectConnection {
public:
    ProjectConnection() : conn_(std::make_unique<Connection>()) {}
    Connection& get() { return *conn_; }
    // Drops the connection and puts a new, closed one in its place.
    void replace() { conn_ = std::make_unique<Connection>(); }

private:
    std::unique_ptr<Connection> conn_;
};

// The project's board settings, rebuilt at every board load.
struct BoardSettings {
    int Panels_num = 20;
    int MaxPanels = 20;
    int FirstDayOfWeek = 2; // 1 Sunday .. 7 Saturday
    int PanelWidth = 1750, SlotLineEnd = 1475, CardWidth = 1700, CardLeft = 25, LabelWidth = 1700;
    int LabelFontSize = 8, CardFontSize = 7;
    QString System_name;
    bool Warn_NoCards = false;
    bool Allow_Retro = true;
    bool Reload = false; // "Stop Ripple of Cards"
    bool Use_Date = false;
    bool Use_Customqry = false;
    QString SortSuffix;
    QString UserVerofQry;
    QString Card_Colour;
    long BackColour = 16777215;
    QString PanelColour, PanellblColour, SlotColour, CardCompColour;
    int Slots_Num = 0;
    int SlotSpacing = 350;
    QString Card_Disp;
    std::array<QString, 5> DisplayFields;
    int PanelCount = 8;
    int SlotCount = 30;
    // The slot count of the panels as stored (the last panel's). SlotCount may differ for
    // one build sized for the cards of a board short of slots; new panels take this one.
    int StoredSlotCount = 30;
    bool Time_banding = false;
    QTime Time_banding_int = QTime(0, 30);
    int Time_banding_units = 1;
    QTime Start_Time = QTime(9, 0), End_Time = QTime(17, 0);
    bool UseSticky = false;
    int BandCount = 0;
    bool PostcodeLookup = false; // "pcaUser" is set
    QString PostcodeAccount;     // "pcaUser": the lookup service account
    QString PostcodeLicence;     // "pcaLic": that account's access key, never shown
};

// The signed-on user's own board options.
struct BoardOptions {
    bool IgnorePanelOne = false;
    bool DeduceDate = false;
    QString HoverFields = QStringLiteral("Zel_Start;Zel_End;Zel3;Zel4;Zel5;Zel6;");
    QStringList HoverFieldList;
    int RefreshIntervalMs = 0;
    bool ShowQueueTime = false;
    bool StickyWithinWeek = false;
    bool ShowDaysVertically = false;
    bool SmallFonts = false;
    bool BoldFont = false;
    bool CountCards = false;
    bool RemindMe = false;
    bool BlockTime = false;
    bool SwapButtons = false;
    double Zoom = 1.0;
    bool DayLabelsShown = false;
    bool DeduceDateEnabled = true; // mnuDedDate is disabled under Show Days Vertically
};

// What the board shows and the state of its refresh.
struct ViewState {
    QString Period;                             // "w", "m", "q", "y" or empty
    QString DateOperator = QStringLiteral(" = "); // " = ", " <= ", " >= ", " < ", " > "
    QDate SelectedDate;                         // the date picker's value
    bool KeepDate = false;
    bool RefreshInProgress = false;
    bool RefreshSuspended = false;
    bool NeedMoreSlots = false;
    bool OutsideScope = false;
    bool SlotsCheckDone = false;
    std::vector<int> CardRefs;
    int FieldLength = 50;
    bool ReminderDue = false;
    bool RefreshByTimer = false;   // the refresh under way is a tick of the refresh timer
    QString LastPlacementWarnings; // the last refresh's placement warnings, as one text
    bool FindWindowOpen = false;   // the Find window is shown: the cards must stay put
};

// Which card the card windows open and where a new one was asked for.
struct CardEditContext {
    int CardRef = 0;
    int TemplateRef = 0;
    int BoardIndex = 0;
    int HiddenIndex = 0;
    int ClickedPanel = 0;
    double ClickedY = 0;
    QTime ClickedBandStart;
    bool RefreshOnExit = false;
};

// Texts the board load writes onto the main window and the board window; the windows
// show them after each load.
struct ShellTexts {
    QString BoardCaption;  // frmMain's caption
    QString OperText;      // txtOper
    QString DownTip = QStringLiteral("Backwards One Day");
    QString UpTip = QStringLiteral("Forward One Day");
    QString SystemTitle;   // lblSystem and lblSystemShadow
    QString RefreshTip;    // cmdRefresh's tooltip: the cards shown and the refresh interval
};

// The run's services: the ways out to the user, the machine and the project, and the board
// controller through which plain code asks the windows for a refresh or a reload.
struct Services {
    Services(Prompter& p, SettingsStore& s, Clock& c) : prompter(p), settings(s), clock(c) {
        history.setUndoLimit(kUndoLimit);
    }
    static constexpr int kUndoLimit = 100;

    Prompter& prompter;
    SettingsStore& settings;
    Clock& clock;
    ProjectConnection connection;
    BoardController controller;
    // This user's changes to the open project, to undo and redo (src/undo).
    QUndoStack history;
};

// What the run knows: the session, the board's settings and options, the view, the card
// windows' context and the texts the windows show. A function that reads only these takes
// them alone, or the one record it reads.
struct Records {
    SessionState session;
    BoardSettings board;
    BoardOptions options;
    ViewState view;
    CardEditContext card;
    ShellTexts texts;
};

// Owned by main and passed by reference; a test builds its own.
struct AppContext : Services, Records {
    AppContext(Prompter& p, SettingsStore& s, Clock& c) : Services(p, s, c) {}
};

// Opens the shared connection on ProjectPath when it is closed; returns it.
Connection& EnsureConnectionOpen(AppContext& ctx);

} // namespace zel
