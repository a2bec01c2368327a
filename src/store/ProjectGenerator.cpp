/*
 * Fills a project with a reproducible made-up board of many cards. GenerateCards splits the card
 * count between the full day or days and the other days. Then, in one transaction, shapeBoard
 * rewrites the board settings and panels, the old cards are deleted, and every date from
 * kDaysBefore days before `day` to kDaysAfter after it is walked. Each date goes to writeFullDay
 * or writeOtherDay, which plan each card and pass the plan to the single CardWriter. That writer
 * draws every text from the word tables with its one seeded Random, so the cards depend on the
 * exact order of all draws in the run.
 */
#include "ProjectGenerator.h"

#include "FindIndex.h"
#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <QTime>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zel {

namespace {

// The window covers 730 + 1 + 365 = 1096 dates, `day` included.
constexpr int kDaysBefore = 730, kDaysAfter = 365;

// A small, fast generator with a fixed seed, so a project can be made again card for card.
class Random {
public:
    // The state advances by a fixed step on every call and is scrambled with xor-shifts and
    // multiplies, so one seed always gives one sequence.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // `n` must be positive; below(100) gives 0 to 99, so chance(20) is true for 20 of the 100
    // values.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <size_t N> const char* pick(const std::array<const char*, N>& from) {
        return from[size_t(below(int(N)))];
    }

private:
    std::uint64_t state_;
};

const std::array<const char*, 4> kTitles = {"Mr", "Mrs", "Ms", "Dr"};
const std::array<const char*, 40> kSurnames = {
    "Whitfield", "Okafor",  "Hargreaves", "Patel",  "Kowalski",  "Evans",   "O'Neill",   "Brook",
    "Ahmed",     "Fischer", "Nowak",      "Bailey", "Lindqvist", "Adeyemi", "Murphy",    "Nakamura",
    "Carter",    "Dyer",    "Ellis",      "Ford",   "Grant",     "Hill",    "Ibrahim",   "Jones",
    "Khan",      "Lewis",   "Moreau",     "Novak",  "Owen",      "Price",   "Quinn",     "Rossi",
    "Singh",     "Taylor",  "Usman",      "Vance",  "Walsh",     "Young",   "Zielinski", "Abbott"};
const std::array<const char*, 30> kFirstNames = {
    "Alan", "Beth", "Chris", "Dana",   "Evan",  "Fiona", "Gary",    "Helen", "Ian",  "Joan",
    "Karl", "Lucy", "Mark",  "Nina",   "Oscar", "Petra", "Quentin", "Rosa",  "Sami", "Tom",
    "Una",  "Vic",  "Wendy", "Xavier", "Yusuf", "Zoe",   "Amir",    "Bisi",  "Colm", "Dariusz"};
const std::array<const char*, 16> kJobs = {
    "Boiler service", "Annual gas check",     "Leaking radiator", "No hot water",
    "Thermostat fit", "Survey for quote",     "Radiator fit",     "Power flush",
    "Noisy pipes",    "Landlord certificate", "Cylinder swap",    "Pump replacement",
    "Valve repair",   "Filter clean",         "Pressure fault",   "New boiler install"};
const std::array<const char*, 30> kStreets = {
    "Orchard Lane", "Market Street", "Station Road",  "High Street",    "Willow Close",
    "School Lane",  "Beech Avenue",  "Hillside Road", "Mill Court",     "Canal Street",
    "Church Walk",  "Long Drove",    "Larch Grove",   "Town Square",    "Park Crescent",
    "Quarry Rise",  "The Wharf",     "Rose Terrace",  "Elm Road",       "Oakfield Way",
    "Fern Gardens", "Harbour View",  "River Road",    "Hawthorn Drive", "Meadow Way",
    "Kings Road",   "Queens Walk",   "Bridge Street", "Victoria Row",   "Chapel Hill"};
const std::array<const char*, 24> kTowns = {
    "Ashby",      "Bramley", "Cranford", "Dunmore",   "Eastwick", "Fairford", "Glenholm", "Harwood",
    "Ivybridge",  "Jesmond", "Kirkby",   "Langley",   "Marston",  "Northam",  "Oakley",   "Pinhoe",
    "Queensbury", "Redhill", "Stanway",  "Thornbury", "Upton",    "Westbury", "Yarford",  "Zennor"};
const std::array<const char*, 20> kParts = {"Pump",
                                            "Diverter valve",
                                            "PCB",
                                            "Fan",
                                            "Gas valve",
                                            "Heat exchanger",
                                            "Expansion vessel",
                                            "Thermocouple",
                                            "Igniter",
                                            "Flue kit",
                                            "Radiator 600",
                                            "Radiator 1000",
                                            "TRV pair",
                                            "Magnetic filter",
                                            "Cylinder",
                                            "Programmer",
                                            "Room stat",
                                            "Pressure relief valve",
                                            "Seals",
                                            "None"};
const std::array<const char*, 10> kAccess = {
    "Key safe",  "Neighbour has key", "Call on arrival", "Side gate",     "Reception desk",
    "Caretaker", "Tenant at home",    "Agent keys",      "Dog in garden", "Rear door"};
const std::array<const char*, 4> kPriorities = {"Routine", "Planned", "Urgent", "Emergency"};
const std::array<const char*, 5> kSources = {"Phone", "Web form", "Email", "Contract", "Walk in"};
const std::array<const char*, 15> kAppliances = {
    "Combi boiler 24kW",       "Combi boiler 30kW", "System boiler 18kW",
    "Heat only boiler",        "Back boiler",       "Air source heat pump",
    "Ground source heat pump", "Oil boiler",        "Electric boiler",
    "Warm air unit",           "Unvented cylinder", "Vented cylinder",
    "Underfloor manifold",     "Gas fire",          "Range cooker"};
const std::array<const char*, 5> kAreas = {"North", "South", "East", "West", "Central"};
const std::array<const char*, 6> kStatuses = {"Booked", "Confirmed", "Awaiting parts",
                                              "Quoted", "Follow up", "Invoiced"};
const std::array<const char*, 12> kMemoLines = {
    "Customer asked for a morning visit.",
    "Parking is difficult, use the car park behind the shops.",
    "Previous engineer noted a weak flue seal.",
    "Bring dust sheets, new carpets throughout.",
    "Elderly customer, allow extra time.",
    "Invoice to the landlord, not the tenant.",
    "Check the pressure again after refilling.",
    "Quote sent last month, customer accepted by phone.",
    "Parts ordered, confirm delivery before going.",
    "Two engineers needed for the cylinder lift.",
    "Customer works nights, ring before knocking.",
    "Warranty job, photograph the serial plate."};
const std::array<const char*, 8> kLogins = {"admin", "ann",  "bob",   "carol",
                                            "dave",  "erin", "frank", "grace"};
const std::array<const char*, 6> kRemovedReasons = {"Customer cancelled",   "Duplicate booking",
                                                    "Moved to another day", "No access",
                                                    "Work not needed",      "Booked in error"};
const std::array<long, 8> kColours = {12648384, 12648384, 12632319, 6336767,
                                      10551295, 10551295, 16769216, 16761024};

const std::array<const char*, kGeneratedPanels> kPanelNames = {
    "Unassigned", "Alan B",         "Beth C",         "Chris D",    "Dana E",    "Evan F",
    "Fiona G",    "Gary H",         "Helen I",        "Ian J",      "Joan K",    "Karl L",
    "Lucy M",     "Mark N",         "Nina O",         "Oscar P",    "Petra Q",   "Quentin R",
    "Rosa S",     "Sami T",         "Tom U",          "Una V",      "Vic W",     "Wendy X",
    "Xavier Y",   "Yusuf Z",        "Zoe A",          "Amir B",     "Bisi C",    "Colm D",
    "Dariusz E",  "Eve F",          "Farid G",        "Greta H",    "Hugo I",    "Iris J",
    "Jakub K",    "Kemi L",         "Leon M",         "Maya N",     "Nils O",    "Olga P",
    "Pavel Q",    "Rhea R",         "Soren S",        "Tara T",     "Ugo U",     "Vera V",
    "Wyn W",      "Install team 1", "Install team 2", "Commercial", "Contracts", "Call backs"};

// Formats into a 128-byte buffer. Output longer than 127 characters is cut to 127, and a negative
// snprintf result gives an empty string.
std::string text(const char* format, auto... args) {
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, size_t(std::max(0, std::min(n, int(sizeof buffer) - 1))));
}

QTime timeOfDay(int minutes) {
    // Hours wrap at 24. For example, 1125 minutes gives 18:45.
    return QTime(minutes / 60 % 24, minutes % 60);
}

// What one card is made of before its texts are drawn.
struct CardPlan {
    // The default panel 1 is the first real panel. lengthDays 0 makes a card end on its start day.
    int panel = 1;
    QDate start;
    int lengthDays = 0;
    bool removed = false;
    bool completed = false;
};

// The columns written, in the order of the list below.
enum Column {
    OwningPanel,
    CreatedDate,
    UserId,
    Completed,
    CompletedDate,
    CardDate,
    Removed,
    RemovedDate,
    RemovedBy,
    RemovedReason,
    XCoord,
    YCoord,
    Colour,
    ZelStart,
    StartTime,
    ZelEnd,
    EndTime,
    Zel3,
    // Zel3 is 17, so the 18 fields Zel3 to Zel20 take indexes 17 to 34 and Memo is 35, matching
    // the 36 names cardColumns builds; the two lists must change together.
    Memo = Zel3 + 18
};

QStringList cardColumns() {
    QStringList columns = {"Owning_Panel", "Created_date", "User_Id",      "Completed",
                           "Completed_Date", "Card_Date",  "Removed",      "Removed_Date",
                           "Removed_by",   "Removed_Reason", "X_Coord",    "Y_Coord",
                           "Colour",       "Zel_Start",    "Start_Time",   "Zel_End",
                           "End_Time"};
    // Adds the 18 columns Zel3 to Zel20 after the 17 named ones.
    for (int n = 3; n <= 20; ++n)
        columns << QStringLiteral("Zel%1").arg(n);
    columns << QStringLiteral("Zel_memo");
    return columns;
}

// Writes cards through one prepared insert: the program's own statement path would translate
// every statement of a million rows.
class CardWriter {
public:
    // The fixed seed is what makes the same arguments give the same cards.
    explicit CardWriter(Connection& db)
        : insert_(db, QStringLiteral("tblZelCards"), cardColumns()), random_(20070314) {}

    Random& random() { return random_; }
    // Writes the cards still kept for the next statement of many.
    void finish() { insert_.finish(); }

    void write(const CardPlan& c, int startMinutes) {
        Random& r = random_;
        // Cards are numbered 1 upward in writing order, so the first card's job text is J0000001.
        const int number = ++written_;
        // The card's length is 30 to 240 minutes in steps of 15.
        const int length = 30 + 15 * r.below(15);
        const QDate end = c.start.addDays(c.lengthDays);
        // The creation date falls 1 to 60 days before the start.
        const QDate created = c.start.addDays(-1 - r.below(60));
        const char* login = r.pick(kLogins);

        set(OwningPanel, c.panel);
        set(CreatedDate, created);
        setText(UserId, login);
        set(Completed, c.completed);
        // Columns not set for a row are left to the inserter, so only completed cards get a
        // completion date.
        if (c.completed) set(CompletedDate, end);
        set(CardDate, created);
        set(Removed, c.removed);
        // The removed date falls 0 to 9 days before the start.
        if (c.removed) {
            set(RemovedDate, c.start.addDays(-r.below(10)));
            setText(RemovedBy, r.pick(kLogins));
            setText(RemovedReason, r.pick(kRemovedReasons));
        }
        set(XCoord, 0);
        set(YCoord, 0);
        set(Colour, qlonglong(kColours[size_t(r.below(int(kColours.size())))]));
        set(ZelStart, c.start);
        set(StartTime, timeOfDay(startMinutes));
        set(ZelEnd, end);
        set(EndTime, timeOfDay(std::min(startMinutes + length, 23 * 60 + 59)));

        // The first name is drawn before the other fields but is only placed seventh. Adding,
        // removing or reordering any draw changes every later card.
        const char* first = r.pick(kFirstNames);
        const std::array<std::string, 18> fields = {
            text("%s %c %s", r.pick(kTitles), 'A' + r.below(26), r.pick(kSurnames)),
            r.pick(kJobs),
            text("%d %s", 1 + r.below(199), r.pick(kStreets)),
            r.pick(kTowns),
            text("%c%c%d %d%c%c", 'A' + r.below(26), 'A' + r.below(26), 1 + r.below(29),
                 r.below(10), 'A' + r.below(26), 'A' + r.below(26)),
            text("01632 %06d", r.below(1000000)),
            first,
            text("J%07d", number),
            text("Van %02d", 1 + r.below(40)),
            r.pick(kParts),
            r.pick(kAccess),
            r.pick(kPriorities),
            text("INV-%d-%06d", c.start.year(), number % 1000000),
            r.pick(kSources),
            text("Contract C%03d", 1 + r.below(500)),
            r.pick(kAppliances),
            r.pick(kAreas),
            r.pick(kStatuses),
        };
        // The k-th field goes to column Zel(3 + k), so the 18 fields fill Zel3 to Zel20.
        for (size_t k = 0; k < fields.size(); ++k)
            setText(Zel3 + int(k), fields[k]);
        // Two memo lines are drawn independently, so a memo may repeat the same line.
        const std::string memo = std::string(r.pick(kMemoLines)) + ' ' + r.pick(kMemoLines) +
                                 " Booked by " + login + '.';
        setText(Memo, memo);
        // Each call adds one row to the inserter; the rows still held are written by finish.
        insert_.insert();
    }

private:
    void set(int column, const QVariant& value) { insert_.set(column, value); }
    void setText(int column, const std::string& value) {
        insert_.setText(column, QByteArrayView(value.data(), qsizetype(value.size())));
    }
    void setText(int column, const char* value) { insert_.setText(column, value); }

    BulkInserter insert_;
    Random random_;
    int written_ = 0;
};

void shapeBoard(Connection& db) {
    // Only the first row of tblOrg is changed.
    Recordset org(db, QStringLiteral("select * from tblOrg"));
    org.moveFirst();
    org.setValue(QStringLiteral("Panels_num"), kGeneratedPanels);
    org.setValue(QStringLiteral("Use_Date"), true);
    org.setValue(QStringLiteral("Time_banding"), false);
    org.setValue(QStringLiteral("UseSticky"), false);
    org.setValue(QStringLiteral("Reload"), false);
    org.setValue(QStringLiteral("Slots_Num"), 0);
    org.setValue(QStringLiteral("Card_Disp"), QStringLiteral("8;9;")); // Zel3, Zel4
    org.update();

    // All panels are replaced, so panels 1 to 54 end up named from kPanelNames in order, panel n
    // taking entry n - 1.
    db.execute(QStringLiteral("DELETE * FROM tblPanel"));
    for (int panel = 1; panel <= kGeneratedPanels; ++panel)
        db.execute(QStringLiteral("INSERT INTO tblPanel (Panel, Display_name, Slots_Number, "
                                  "Suspended_flag) VALUES (%1, %2, %3, False)")
                       .arg(panel)
                       .arg(quoteText(QLatin1String(kPanelNames[size_t(panel - 1)])))
                       .arg(kGeneratedSlots));
}

// The chosen day: a full board, panel after panel in turn, so references interleave as
// they do when several people book at once.
void writeFullDay(CardWriter& out, int shown, int removed, const QDate& day) {
    Random& r = out.random();
    for (int i = 0; i < shown + removed; ++i) {
        CardPlan c;
        // Cards go round the panels in turn: with 54 panels, cards 0, 54, 108 and so on land on
        // panel 1.
        c.panel = 1 + i % kGeneratedPanels;
        c.start = day;
        // The removed cards come after all shown ones. With shown 5346, card 5346 is removed and
        // goes to panel 1.
        c.removed = i >= shown;
        c.completed = !c.removed && r.chance(20);
        // i / 54 is the card's row on its panel, and start times step 15 minutes from 07:00
        // through 48 steps. Row 47 starts at 18:45, and row 48 starts again at 07:00.
        out.write(c, 7 * 60 + 15 * (i / kGeneratedPanels % 48));
    }
}

void writeOtherDay(CardWriter& out, int count, const QDate& start, const QDate& day) {
    Random& r = out.random();
    for (int i = 0; i < count; ++i) {
        CardPlan c;
        // Unlike the full day, panels here are drawn at random.
        c.panel = 1 + r.below(kGeneratedPanels);
        c.start = start;
        // About 3 in 100 cards run over 1 to 4 extra days.
        c.lengthDays = r.chance(3) ? 1 + r.below(4) : 0;
        c.removed = r.chance(5);
        // Only cards before `day` can be completed, about 80 in 100 of those not removed.
        c.completed = !c.removed && start < day && r.chance(80);
        // Start times run from 07:00 to 17:45 in steps of 15 minutes.
        out.write(c, 7 * 60 + 15 * r.below(44));
    }
}

} // namespace

void GenerateCards(Connection& db, int cards, const QDate& day, const QDate& secondDay) {
    // A negative count is treated as none.
    cards = std::max(cards, 0);
    const auto full = [&](const QDate& d) { return d == day || d == secondDay; };
    // An invalid second day gives offset 0, the same as a second day equal to `day`.
    const qint64 secondOffset = secondDay.isValid() ? day.daysTo(secondDay) : 0;
    // A second full day counts only when it differs from `day` and lies inside the window;
    // otherwise the loop never reaches it.
    const int fullDays =
        secondOffset != 0 && secondOffset >= -kDaysBefore && secondOffset <= kDaysAfter ? 2 : 1;
    // For example, with 1,000,000 cards and one full day, shown is min(1,000,000, 54 × 99 = 5346)
    // = 5346.
    const int shown = std::min(cards / fullDays, kGeneratedPanels * kGeneratedCardsPerPanel);
    // Removed cards are at most one in 50 of those shown, so 5346 / 50 = 106, and never more than
    // the cards left over.
    const int removed = std::min(cards / fullDays - shown, shown / 50);
    // Continuing the example, 1,000,000 − 5452 leaves 994,548 cards for the other days.
    const int rest = cards - fullDays * (shown + removed);
    // The other days number 1096 minus the full days, for example 1095.
    const int otherDays = kDaysBefore + kDaysAfter + 1 - fullDays;

    Transaction t(db);
    shapeBoard(db);
    // Indexing card by card would make writing a million cards several times slower; the
    // board's next load makes the index afresh in one go.
    DropFindIndex(db);
    db.execute(QStringLiteral("DELETE * FROM tblZelCards"));
    {
        // The writer's scope closes before commit, so its inserter is finished and destroyed
        // first.
        CardWriter out(db);
        // Day by day, so that cards are created in date order as on a board in use.
        int index = 0;
        for (int offset = -kDaysBefore; offset <= kDaysAfter; ++offset) {
            const QDate date = day.addDays(offset);
            if (full(date)) {
                writeFullDay(out, shown, removed, date);
                continue;
            }
            // The remainder goes one card at a time to the earliest other days. For example,
            // 994,548 over 1095 days gives 908 each, plus one more for the first 288.
            const int count = rest / otherDays + (index < rest % otherDays ? 1 : 0);
            ++index;
            writeOtherDay(out, count, date, day);
        }
        // Without this call, the rows the inserter still holds would never be written.
        out.finish();
    }
    t.commit();
}

} // namespace zel
