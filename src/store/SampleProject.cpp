/*
 * Fills a new project with sample data in one transaction. It writes settings on the tblOrg row,
 * captions for twelve card fields in tblTCA, nine panels, and cards on the six days from two
 * before today to three after. SampleWriter holds the connection, the day everything is placed
 * around, and a BulkInserter for tblZelCards. FillSampleProject calls its steps in a fixed order,
 * and cards() ends the inserter with finish(). Cards are derived from fixed tables of jobs,
 * customers and panels by arithmetic on day and panel, so the same today always gives the same
 * board.
 */
#include "SampleProject.h"

#include "core/WinColour.h"
#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <QStringList>
#include <QTime>
#include <array>

namespace zel {

namespace {

// Gives the stored colour number for an RGB triple through WinColour, in a form usable in the
// constant tables below.
constexpr long rgb(int r, int g, int b) {
    return WinColour::fromRgb(r, g, b).value();
}

// minutes sets each card's length; colour groups jobs by kind.
struct Job {
    const char* name;
    int minutes;
    long colour;
};

// Colours by kind of work, so the board reads at a glance.
const std::array<Job, 8> kJobs = {{
    {"Boiler service", 60, rgb(192, 255, 192)},
    {"Annual gas check", 60, rgb(192, 255, 192)},
    {"Leaking radiator", 90, rgb(255, 192, 192)},
    {"No hot water", 90, rgb(255, 176, 96)},
    {"Thermostat fit", 60, rgb(255, 255, 160)},
    {"Survey for quote", 60, rgb(255, 255, 160)},
    {"Radiator fit", 120, rgb(192, 224, 255)},
    {"Power flush", 150, rgb(192, 224, 255)},
}};

struct Customer {
    const char* name;
    const char* contact;
    const char* address;
    const char* town;
    const char* postcode;
};

const std::array<Customer, 24> kCustomers = {{
    {"Mrs J Whitfield", "Joan", "14 Orchard Lane", "Ashby", "AB1 2CD"},
    {"Greenway Dental", "Practice manager", "2 Market Street", "Ashby", "AB1 4EF"},
    {"Mr P Okafor", "Peter", "87 Station Road", "Bramley", "BR3 7GH"},
    {"The Red Lion", "Landlord", "1 High Street", "Bramley", "BR3 1AA"},
    {"Ms L Hargreaves", "Lucy", "5 Willow Close", "Cranford", "CR7 9JK"},
    {"St Anne's School", "Bursar", "School Lane", "Cranford", "CR7 2LM"},
    {"Mr & Mrs Patel", "Ravi", "23 Beech Avenue", "Dunmore", "DN2 5NP"},
    {"Hillside Care Home", "Duty manager", "Hillside Road", "Dunmore", "DN2 8QR"},
    {"Mr D Kowalski", "Dariusz", "9 Mill Court", "Ashby", "AB2 3ST"},
    {"Flat 4, Canal House", "Mrs Evans", "Canal Street", "Bramley", "BR4 6UV"},
    {"Mrs M O'Neill", "Maureen", "41 Church Walk", "Cranford", "CR8 1WX"},
    {"Brook Farm", "Tom Brook", "Long Drove", "Dunmore", "DN5 4YZ"},
    {"Mr S Ahmed", "Sami", "3 Larch Grove", "Ashby", "AB1 7BA"},
    {"Ashby Library", "Caretaker", "Town Square", "Ashby", "AB1 1DC"},
    {"Ms R Fischer", "Rosa", "66 Park Crescent", "Bramley", "BR3 4FE"},
    {"Mr A Nowak", "Adam", "12 Quarry Rise", "Cranford", "CR7 5HG"},
    {"Kingfisher Cafe", "Owner", "The Wharf", "Dunmore", "DN2 1KJ"},
    {"Mrs H Bailey", "Helen", "8 Rose Terrace", "Ashby", "AB2 6ML"},
    {"Mr G Lindqvist", "Gustav", "30 Elm Road", "Bramley", "BR4 2PN"},
    {"Oakfield Surgery", "Reception", "Oakfield Way", "Cranford", "CR8 3RQ"},
    {"Mrs B Adeyemi", "Bisi", "17 Fern Gardens", "Dunmore", "DN5 7TS"},
    {"Mr C Murphy", "Colm", "5 Harbour View", "Dunmore", "DN2 9VU"},
    {"Riverside Flats", "Site manager", "River Road", "Ashby", "AB2 8XW"},
    {"Mr T Nakamura", "Taro", "52 Hawthorn Drive", "Bramley", "BR3 5ZY"},
}};

struct Panel {
    const char* name;
    long labelColour;
};

// Panel 1 holds work not yet given to anyone; the last is a team on multi-day installs.
const std::array<Panel, 9> kPanels = {{
    {"Unassigned", rgb(255, 255, 192)},
    {"Alan Brooks", rgb(255, 255, 255)},
    {"Beth Carter", rgb(255, 255, 255)},
    {"Chris Dyer", rgb(255, 255, 255)},
    {"Dana Ellis", rgb(255, 255, 255)},
    {"Evan Ford", rgb(255, 255, 255)},
    {"Fiona Grant", rgb(255, 255, 255)},
    {"Gary Hill", rgb(255, 255, 255)},
    {"Install Team", rgb(224, 224, 255)},
}};

// Slots_Number written for every sample panel.
constexpr int kSlots = 24;

struct Alias {
    const char* column;
    const char* name;
};

// Each column is found in tblTCA as lbl plus its name. The captions for Zel3 to Zel10 describe
// what write puts in those columns.
const std::array<Alias, 12> kAliases = {{
    {"Zel_Start", "Start Date"},
    {"Zel_End", "End Date"},
    {"Start_Time", "Start Time"},
    {"End_Time", "End Time"},
    {"Zel3", "Customer"},
    {"Zel4", "Job"},
    {"Zel5", "Address"},
    {"Zel6", "Town"},
    {"Zel7", "Postcode"},
    {"Zel8", "Phone"},
    {"Zel9", "Contact"},
    {"Zel10", "Job No"},
}};

// One card before write spreads it over the columns of cardColumns. customer indexes kCustomers
// and is wrapped to its size in write.
struct Card {
    int panel = 0;
    QDate start, end;
    QTime startTime, endTime;
    QString job;
    long colour = 0;
    int customer = 0;
    bool completed = false;
    bool removed = false;
    QString memo;
};

class SampleWriter {
public:
    // cards_ is bound to tblZelCards and the column list once, so write only fills values by
    // position.
    SampleWriter(Connection& db, const QDate& today)
        : db_(db), today_(today), cards_(db, QStringLiteral("tblZelCards"), cardColumns()) {}

    void projectRow() {
        // Writes on whatever row the Recordset opens on. Columns not set here keep their stored
        // values.
        Recordset org(db_, QStringLiteral("select * from tblOrg"));
        org.setValue(QStringLiteral("System_name"), QStringLiteral("Riverside Heating"));
        org.setValue(QStringLiteral("Organisation"), QStringLiteral("Riverside Heating Ltd"));
        org.setValue(QStringLiteral("Card_Disp"), QStringLiteral("8;9;")); // customer, job
        org.setValue(QStringLiteral("Use_Date"), true);
        org.setValue(QStringLiteral("Time_banding"), true);
        org.setValue(QStringLiteral("Time_banding_int"), QTime(0, 30));
        org.setValue(QStringLiteral("Time_banding_units"), 1);
        org.setValue(QStringLiteral("Start_Time"), QTime(8, 0));
        org.setValue(QStringLiteral("End_Time"), QTime(18, 0));
        org.setValue(QStringLiteral("Slots_Num"), 450); // room for two lines on a card
        org.update();
    }

    void aliases() {
        // Only the fields named in kAliases are shown and renamed; other tblTCA rows keep their
        // values.
        for (const Alias& a : kAliases)
            db_.execute(QStringLiteral("UPDATE tblTCA SET Display_name = %1, Showme = True "
                                       "WHERE Zel_Cardname = %2")
                            .arg(quoteText(QLatin1String(a.name)),
                                 quoteText(QStringLiteral("lbl") + QLatin1String(a.column))));
    }

    void panels() {
        // All existing panels are deleted first, so the nine inserts give numbers 1 to 9 without
        // clashing.
        db_.execute(QStringLiteral("DELETE * FROM tblPanel"));
        for (size_t i = 0; i < kPanels.size(); ++i)
            db_.execute(
                QStringLiteral("INSERT INTO tblPanel (Panel, Display_name, Slots_Number, "
                               "Suspended_flag, Panel_Colour) VALUES (%1, %2, %3, False, %4)")
                    .arg(i + 1)
                    .arg(quoteText(QLatin1String(kPanels[i].name)))
                    .arg(kSlots)
                    .arg(quoteText(QString::number(kPanels[i].labelColour))));
    }

    void cards() {
        // Each engineer's day runs from 08:00 with travel between jobs; the pattern shifts
        // from day to day and engineer to engineer so no two days look alike.
        int next = 0;
        // Engineers are panels 2 to 8. Panel 1 and panel 9 get their cards further down.
        for (int day = -2; day <= 3; ++day) {
            for (int panel = 2; panel <= 8; ++panel) {
                // Example: day 0 and panel 2 give seed 14 + 6 = 20, so 2 + 20 % 3 = 4 jobs,
                // starting at 08:00 because 20 % 2 = 0. Today gets two to four jobs per engineer;
                // other days get one or two.
                const int seed = panel * 7 + (day + 2) * 3;
                const int jobs = day == 0 ? 2 + seed % 3 : 1 + seed % 2;
                QTime at(8, 0);
                at = at.addSecs(60 * 30 * (seed % 2));
                for (int j = 0; j < jobs; ++j) {
                    // Continuing the example, the indexes 20, 25, 30 and 35 mod 8 are 4, 1, 6 and
                    // 3. The day runs 08:00-09:00, 09:30-10:30, 11:00-13:00 and 13:30-15:00.
                    const Job& job = kJobs[size_t(seed + j * 5) % kJobs.size()];
                    Card c;
                    c.panel = panel;
                    c.start = c.end = today_.addDays(day);
                    c.startTime = at;
                    c.endTime = at.addSecs(60 * job.minutes);
                    c.job = QLatin1String(job.name);
                    c.colour = job.colour;
                    // Customers are handed out in turn across all engineer cards and wrap after
                    // 24.
                    c.customer = next++ % int(kCustomers.size());
                    // Past work is done; today the first job of some engineers is.
                    c.completed = day < 0 || (day == 0 && j == 0 && panel % 2 == 0);
                    write(c);
                    // Each next job starts 30 minutes after the previous one ends.
                    at = c.endTime.addSecs(60 * 30);
                }
            }
        }

        Card install;
        install.panel = 9;
        install.job = QStringLiteral("New boiler install");
        install.colour = rgb(160, 192, 255);
        install.startTime = QTime(8, 0);
        install.endTime = QTime(17, 0);
        install.customer = 7;
        install.start = today_.addDays(-1);
        install.end = today_.addDays(1);
        install.memo = QStringLiteral("Three days. Old boiler out on day one; flue through the "
                                      "side wall.");
        write(install);
        // The second install reuses the first card, keeping its panel, times and colour.
        install.customer = 22;
        install.job = QStringLiteral("Communal heating upgrade");
        install.start = today_.addDays(2);
        install.end = today_.addDays(3);
        install.memo = QStringLiteral("Two days. Keys from the site manager.");
        write(install);

        const struct {
            int day;
            QTime at;
            const char* job;
            int customer;
        } waiting[] = {
            {0, QTime(9, 0), "Quote for new boiler", 12},
            {0, QTime(11, 0), "Noisy pipes", 18},
            {1, QTime(10, 0), "Landlord gas certificate", 20},
        };
        // Waiting jobs go on panel 1, one hour each, white and not completed.
        for (const auto& w : waiting) {
            Card c;
            c.panel = 1;
            c.start = c.end = today_.addDays(w.day);
            c.startTime = w.at;
            c.endTime = w.at.addSecs(60 * 60);
            c.job = QLatin1String(w.job);
            c.colour = rgb(255, 255, 255);
            c.customer = w.customer;
            write(c);
        }

        Card cancelled;
        cancelled.panel = 3;
        cancelled.start = cancelled.end = today_;
        cancelled.startTime = QTime(15, 0);
        cancelled.endTime = QTime(16, 0);
        cancelled.job = QStringLiteral("Boiler service");
        cancelled.colour = kJobs[0].colour;
        cancelled.customer = 5;
        // In write, a removed card also gets a removed date of yesterday and a reason.
        cancelled.removed = true;
        write(cancelled);
        // finish is called once, after the last insert of the run.
        cards_.finish();
    }

private:
    void write(const Card& c) {
        // Wrapping by the table's size keeps any customer index in range.
        const Customer& who = kCustomers[size_t(c.customer) % kCustomers.size()];
        // Example: customer 5 gives 5 * 37 % 900 = 185, plus 100 is 285. The sum always lies from
        // 100 to 999 and is padded to three digits.
        const QString phone =
            QStringLiteral("01632 960%1").arg(100 + c.customer * 37 % 900, 3, 10, QLatin1Char('0'));
        // written_ counts every card, so order numbers run J4101, J4102 and so on in write order.
        const QString order = QStringLiteral("J%1").arg(4100 + ++written_);
        const QVariant none;
        // Entry i goes to column i of the inserter, so this list must follow cardColumns. A
        // completed card takes its end date as Completed_Date, and an empty memo is stored as
        // Null.
        const QVariantList values = {
            c.panel,
            today_.addDays(-7),
            QStringLiteral("admin"),
            c.completed,
            c.completed ? QVariant(c.end) : none,
            c.removed,
            c.removed ? QVariant(today_.addDays(-1)) : none,
            c.removed ? QVariant(QStringLiteral("Customer cancelled")) : none,
            qlonglong(c.colour),
            c.start,
            c.startTime,
            c.end,
            c.endTime,
            QLatin1String(who.name),
            c.job,
            QLatin1String(who.address),
            QLatin1String(who.town),
            QLatin1String(who.postcode),
            phone,
            QLatin1String(who.contact),
            order,
            c.memo.isEmpty() ? none : QVariant(c.memo),
        };
        for (qsizetype i = 0; i < values.size(); ++i)
            cards_.set(int(i), values[i]);
        cards_.insert();
    }

    static QStringList cardColumns() {
        // 22 names, matching the 22 values write builds.
        return {"Owning_Panel", "Created_date", "User_Id",  "Completed", "Completed_Date",
                "Removed",      "Removed_Date", "Removed_Reason", "Colour", "Zel_Start",
                "Start_Time",   "Zel_End",      "End_Time", "Zel3",      "Zel4",
                "Zel5",         "Zel6",         "Zel7",     "Zel8",      "Zel9",
                "Zel10",        "Zel_memo"};
    }

    Connection& db_;
    QDate today_;
    BulkInserter cards_;
    int written_ = 0;
};

} // namespace

void FillSampleProject(Connection& db, const QDate& today) {
    SampleWriter writer(db, today);
    // The writer, and with it the inserter, is created before the transaction begins.
    Transaction t(db);
    // Panels are written before cards, whose Owning_Panel values 1 to 9 refer to them. The commit
    // comes only after all four steps.
    writer.projectRow();
    writer.aliases();
    writer.panels();
    writer.cards();
    t.commit();
}

} // namespace zel
