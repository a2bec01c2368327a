/*
 * Checks LoadBoardSettings, StoreBoardOptions, ViewCaption and HoverFieldList against a fresh
 * project database, the settings store and the recording prompter that ProjectFixture supplies.
 * Before a load, the Board fixture writes tblOrg project columns or adds the per-user tblOrg row.
 * Each test then compares the board, view, option and text fields computed into the context.
 * Data-driven rows pair stored values with the numbers the load should derive, so they serve as
 * worked examples. Load failures are expected as DbError exceptions, while store failures go to
 * the prompter.
 */
#include "ProjectFixture.h"
#include "store/BoardSettingsLoad.h"
#include "db/DbError.h"
#include "db/Recordset.h"

#include <QLocale>
#include <QTest>

using namespace zel;

namespace {

// Fixed time given to the date picker; tblUsers dates and the day titles are compared with it.
const QDateTime kNow(QDate(2007, 3, 14), QTime(9, 0));
// The hover list stored when no hover fields are set: six names, each ended by ";".
const QString kDefaultHover = QStringLiteral("Zel_Start;Zel_End;Zel3;Zel4;Zel5;Zel6;");

// A fresh project signed on as `login`, the date picker on 14 March 2007.
struct Board : ProjectFixture {
    // The login defaults to "bob", the name under which the settings store tests write.
    explicit Board(const QString& login = QStringLiteral("bob"))
        : ProjectFixture(ProjectOptions().at(kNow).signedOnAs(login)) {}

    // Writes one column on the first tblOrg row, which in a fresh project is the project row.
    void setProject(const QString& column, const QVariant& value) {
        Recordset org(db(), QStringLiteral("select * from tblOrg"));
        org.setValue(column, value);
        org.update();
    }
    // Adds the per-user tblOrg row that the load looks for: System_name is "zzzzzz" followed by
    // the login, Owner is the login, then the given columns are set.
    void addUserRow(const QVariantMap& values) {
        Recordset org(db(), QStringLiteral("tblOrg"));
        org.addNew();
        org.setValue(QStringLiteral("System_name"), QStringLiteral("zzzzzz") + ctx.session.LoginId);
        org.setValue(QStringLiteral("Owner"), ctx.session.LoginId);
        for (auto it = values.begin(); it != values.end(); ++it)
            org.setValue(it.key(), it.value());
        org.update();
    }
    // Number of rows the query returns.
    int count(const QString& sql) { return Recordset(db(), sql).recordCount(); }
};

// Copies the display field places and drops empty places at the end, so the expectations list only
// the filled places.
QStringList displayFields(const AppContext& ctx) {
    QStringList out;
    for (const QString& f : ctx.board.DisplayFields)
        out << f;
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class TestBoardSettings : public QObject {
    Q_OBJECT

private slots:
    // UK English fixes the day caption as dd/MM/yyyy and the month names in English.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Each row gives a Panels_num code and a zoom, together with the nine layout values the load
    // should derive. Codes 55 to 57 share one layout and differ only in the first day of the week.
    void displaySize_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QList<int>>("expected"); // max, first day, panel, slot end, card, left,
                                                  // label, label font, card font
        QTest::newRow("33 is the default size")
            << 33 << 1.0 << QList<int>{32, 2, 1200, 1010, 1100, 50, 1100, 8, 7};
        QTest::newRow("57 is the Monday year")
            << 57 << 1.0 << QList<int>{54, 2, 695, 590, 645, 25, 645, 6, 5};
        QTest::newRow("55 weeks start Sunday")
            << 55 << 1.0 << QList<int>{54, 1, 695, 590, 645, 25, 645, 6, 5};
        QTest::newRow("56 weeks start Saturday")
            << 56 << 1.0 << QList<int>{54, 7, 695, 590, 645, 25, 645, 6, 5};
        QTest::newRow("40 medium") << 40 << 1.0 << QList<int>{40, 2, 960, 820, 910, 25, 910, 7, 6};
        // 1010 x 0.75 = 757.5 goes to the even 758.
        QTest::newRow("default at 75%")
            << 32 << 0.75 << QList<int>{32, 2, 900, 758, 825, 50, 825, 6, 5};
        QTest::newRow("wide at 33%")
            << 10 << 0.33 << QList<int>{10, 2, 1155, 974, 1122, 50, 1122, 6, 5};
        // A zoom of 0 is treated as 100%, and displaySize checks that the load leaves a positive
        // zoom behind.
        QTest::newRow("unknown zoom is 100%")
            << 20 << 0.0 << QList<int>{20, 2, 1750, 1475, 1700, 25, 1700, 8, 7};
    }
    void displaySize() {
        QFETCH(int, code);
        QFETCH(double, zoom);
        QFETCH(QList<int>, expected);
        Board b;
        b.setProject(QStringLiteral("Panels_num"), code);
        b.ctx.options.Zoom = zoom;
        LoadBoardSettings(b.ctx);
        const BoardSettings& s = b.ctx.board;
        const QList<int> got{s.MaxPanels,   s.FirstDayOfWeek, s.PanelWidth,
                             s.SlotLineEnd, s.CardWidth,      s.CardLeft,
                             s.LabelWidth,  s.LabelFontSize,  s.CardFontSize};
        QCOMPARE(got, expected);
        QVERIFY(b.ctx.options.Zoom > 0);
    }

    // Spacing under 350, or none at all, becomes 350; 95 slots force 310 while 89 do not; the zoom
    // then scales the result, so 300 with 95 slots at 0.5 gives 310 x 0.5 = 155.
    void slotSpacing_data() {
        QTest::addColumn<QVariant>("slotsNum");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("spacing");
        QTest::newRow("300 is raised to 350") << QVariant(300) << 30 << 1.0 << 350;
        QTest::newRow("empty is 350") << QVariant() << 30 << 1.0 << 350;
        QTest::newRow("520 kept") << QVariant(520) << 30 << 1.0 << 520;
        QTest::newRow("95 slots are 310 apart") << QVariant(520) << 95 << 1.0 << 310;
        QTest::newRow("89 slots are not") << QVariant(520) << 89 << 1.0 << 520;
        QTest::newRow("zoomed after the rules") << QVariant(300) << 95 << 0.5 << 155;
    }
    void slotSpacing() {
        QFETCH(QVariant, slotsNum);
        QFETCH(int, slotCount);
        QFETCH(double, zoom);
        QFETCH(int, spacing);
        Board b;
        b.setProject(QStringLiteral("Slots_Num"), slotsNum);
        b.db().execute(QStringLiteral("UPDATE tblPanel SET Slots_Number = %1").arg(slotCount));
        b.ctx.options.Zoom = zoom;
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.board.SlotSpacing, spacing);
        QCOMPARE(b.ctx.board.SlotCount, slotCount);
        // The panel count stays the fresh project's 8 whatever the slot settings.
        QCOMPARE(b.ctx.board.PanelCount, 8);
    }

    // Card_Disp is a field name, an alias or a list of numbers each ended by ";". In a list, 8 is
    // Zel3, 9 is Zel4 and so on, 3 is Start_Time and 26 is Zel_Ref; at most five are used and text
    // after the last ";" is dropped. A name that matches nothing, or a list whose first number
    // names nothing, falls back to Zel3 with one warning. In "0;10;" the 0 becomes Zel3 and 10
    // still gives Zel5.
    void displayHeading_data() {
        QTest::addColumn<QString>("cardDisp");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("column name") << "Zel5" << QStringList{"Zel5"} << false;
        QTest::newRow("alias") << "Customer" << QStringList{"Zel4"} << false;
        QTest::newRow("As Entered") << "As Entered" << QStringList{"Zel_Ref"} << false;
        QTest::newRow("list of two") << "3;26;" << QStringList{"Start_Time", "Zel_Ref"} << false;
        QTest::newRow("list stops at five")
            << "8;9;10;11;12;13;" << QStringList{"Zel3", "Zel4", "Zel5", "Zel6", "Zel7"} << false;
        QTest::newRow("text after the last ; ignored") << "9;10" << QStringList{"Zel4"} << false;
        QTest::newRow("names nothing") << "Zel99" << QStringList{"Zel3"} << true;
        QTest::newRow("list starting with nothing")
            << "0;10;" << QStringList{"Zel3", "Zel5"} << true;
    }
    void displayHeading() {
        QFETCH(QString, cardDisp);
        QFETCH(QStringList, expected);
        QFETCH(bool, warned);
        Board b;
        b.setProject(QStringLiteral("Card_Disp"), cardDisp);
        // Gives lblZel4 the alias "Customer", so the alias row resolves to Zel4.
        b.db().execute(QStringLiteral(
            "UPDATE tblTCA SET Display_name = 'Customer' WHERE Zel_Cardname = 'lblZel4'"));
        LoadBoardSettings(b.ctx);
        QCOMPARE(displayFields(b.ctx), expected);
        if (!warned) {
            QVERIFY(b.prompter.calls.isEmpty());
            return;
        }
        // A bad heading prompts exactly once, quoting the stored text and naming the Zel3
        // fallback.
        QCOMPARE(b.prompter.calls.size(), 1);
        QCOMPARE(b.prompter.calls[0].title, QStringLiteral("Card Display Heading Error"));
        QCOMPARE(b.prompter.calls[0].text,
                 QStringLiteral("I suspect you have changed your titles but not the field\n"
                                "you wish to show on each card which is currently: ") +
                     cardDisp +
                     QStringLiteral("\nIn the meantime I will use Zel3 - check the Settings,\n"
                                    "see Card Display Heading on the Panels Tab"));
    }

    // Tax weeks count from 6 April and are used only when the file name starts with "Tax" in that
    // case. 5 April 2009 is 364 days after 6 April 2008, so 364 / 7 + 1 = 53, and 20 April is 14
    // days in, giving week 3. Other files use the ISO week, where 1 January 2010 falls in week 53
    // because that week has only three days in 2010.
    void viewCaption_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("caption");
        const QDate apr5(2009, 4, 5), apr6(2009, 4, 6);
        QTest::newRow("tax week before 6 April") << "Tax.mdb"
                                                 << "w" << apr5 << "Tax Week 53";
        QTest::newRow("tax week 1") << "Tax.mdb"
                                    << "w" << apr6 << "Tax Week 1";
        QTest::newRow("Tax and three more") << "Tax_09.mdb"
                                            << "w" << QDate(2009, 4, 20) << "Tax Week 3";
        QTest::newRow("tax compared with case") << "tax.mdb"
                                                << "w" << apr6 << "Week 15";
        QTest::newRow("week, four-day rule") << "Board.mdb"
                                             << "w" << QDate(2010, 1, 1) << "Week 53";
        QTest::newRow("day") << "Board.mdb"
                             << "" << apr5 << "05/04/2009";
        QTest::newRow("month") << "Board.mdb"
                               << "m" << apr5 << "April";
        QTest::newRow("quarter") << "Board.mdb"
                                 << "q" << apr5 << "Quarter 2";
        QTest::newRow("year") << "Board.mdb"
                              << "y" << apr5 << "2009";
    }
    void viewCaption() {
        QFETCH(QString, file);
        QFETCH(QString, period);
        QFETCH(QDate, date);
        QFETCH(QString, caption);
        TestContext t;
        t.ctx.session.ProjectPath = QStringLiteral("projects/") + file;
        t.ctx.view.Period = period;
        t.ctx.view.SelectedDate = date;
        QCOMPARE(ViewCaption(t.ctx, t.clock), caption);
    }

    // The view read from the user row and the texts that follow from it.
    void viewOptions_data() {
        // The user row holds the period in Address1, the date operator in Organisation and the
        // deduce flag as "deddate" in Address3; an empty period is the day view.
        QTest::addColumn<bool>("useDate");
        QTest::addColumn<QVariantMap>("userRow"); // empty: no row
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("oper");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("showDays");
        QTest::addColumn<bool>("deduce");
        const QString day = QStringLiteral("ZelCard System - 14/03/2007");
        QTest::newRow("no user row") << true << QVariantMap{} << ""
                                     << "Selected Date Only" << day << false << false;
        // With the project's Use_Date off, the user row's period and operator are ignored and the
        // title drops the date.
        QTest::newRow("dates off ignore the stored period")
            << false << QVariantMap{{"Address1", "w"}, {"Organisation", " > "}} << ""
            << "No Date Selection"
            << "ZelCard System" << false << false;
        QTest::newRow("month does not show days")
            << true << QVariantMap{{"Address1", "m"}, {"Use_Date", true}, {"Address3", "deddate"}}
            << "m"
            << "Month View"
            << "ZelCard System - March" << false << true;
        QTest::newRow("week shows days")
            << true << QVariantMap{{"Address1", "w"}, {"Use_Date", true}, {"Address3", "deddate"}}
            << "w"
            << "Week View"
            << "ZelCard System - Week 11" << true << false;
        // "d" is not a period the load keeps, so the view falls back to the day view with deduce
        // off, though the stored operator is still used.
        QTest::newRow("unknown period dropped with deduce date")
            << true
            << QVariantMap{{"Address1", "d"}, {"Organisation", " <= "}, {"Address3", "deddate"}}
            << ""
            << "Selected Date and Prior" << day << false << false;
        // An operator outside the known set gives the same "Selected Date Only" text as having no
        // row at all.
        QTest::newRow("unknown operator kept out")
            << true << QVariantMap{{"Organisation", " = 1 or 1 = 1 "}} << ""
            << "Selected Date Only" << day << false << false;
    }
    void viewOptions() {
        QFETCH(bool, useDate);
        QFETCH(QVariantMap, userRow);
        QFETCH(QString, period);
        QFETCH(QString, oper);
        QFETCH(QString, title);
        QFETCH(bool, showDays);
        QFETCH(bool, deduce);
        Board b;
        b.setProject(QStringLiteral("Use_Date"), useDate);
        if (!userRow.isEmpty()) b.addUserRow(userRow);
        // Options the user row holds; without a row they must survive the load.
        b.ctx.options.IgnorePanelOne = true;
        b.ctx.options.SmallFonts = true;
        // The deduce option is enabled only when days are not shown vertically, as the checks
        // below require.
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.view.Period, period);
        QCOMPARE(b.ctx.texts.OperText, oper);
        QCOMPARE(b.ctx.texts.SystemTitle, title);
        QCOMPARE(b.ctx.options.ShowDaysVertically, showDays);
        QCOMPARE(b.ctx.options.DeduceDateEnabled, !showDays);
        QCOMPARE(b.ctx.options.DeduceDate, deduce);
        // A user row replaces these two options and none of the rows sets them, so they end false;
        // with no row they keep the preset true.
        QCOMPARE(b.ctx.options.IgnorePanelOne, userRow.isEmpty());
        QCOMPARE(b.ctx.options.SmallFonts, userRow.isEmpty());
        if (period == QLatin1String("w"))
            QCOMPARE(b.ctx.texts.UpTip, QStringLiteral("Forwards One Week"));
        if (period.isEmpty()) QCOMPARE(b.ctx.texts.DownTip, QStringLiteral("Backwards One Day"));
    }

    // The board caption gains " - Read Only User" for read-only rights and is the bare project
    // path for rights "4"; the second load shows that the suffix is removed again.
    void readOnlyCaption() {
        Board b;
        b.ctx.session.Strength = Rights::readOnlyUser();
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.texts.BoardCaption, b.ctx.session.ProjectPath + " - Read Only User");
        b.ctx.session.Strength = Rights::parse("4");
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.texts.BoardCaption, b.ctx.session.ProjectPath);
    }

    // The expected counts fit (end - start) / band + 1, rounded half to even. 9:00 to 17:00 in
    // half hours is 16 + 1 = 17; ending at 17:15 gives 17.5 and at 17:45 gives 18.5, and both
    // round to 18. A span past midnight wraps, so 22:00 to 6:00 in hours is 8 + 1 = 9.
    void timeBands_data() {
        QTest::addColumn<bool>("banding");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QTime>("band");
        QTest::addColumn<QString>("userOption"); // "days", "queue" or ""
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("oper");
        const QTime nine(9, 0), five(17, 0), half(0, 30);
        QTest::newRow("day in half hours")
            << true << nine << five << half << "" << 17 << " Time Banded ";
        QTest::newRow("17.5 to even")
            << true << nine << QTime(17, 15) << half << "" << 18 << " Time Banded ";
        QTest::newRow("18.5 to even")
            << true << nine << QTime(17, 45) << half << "" << 18 << " Time Banded ";
        QTest::newRow("past midnight")
            << true << QTime(22, 0) << QTime(6, 0) << QTime(1, 0) << "" << 9 << " Time Banded ";
        // Banding switched on in the user row alone still gives the bands, but without the " Time
        // Banded " text.
        QTest::newRow("queue time alone")
            << false << nine << five << half << "queue" << 17 << "Selected Date Only";
        // A week view showing days gives seven bands, banding is turned off and one warning
        // explains the conflict.
        QTest::newRow("show days wins")
            << true << nine << five << half << "days" << 7 << "Week View";
        QTest::newRow("nothing on")
            << false << nine << five << half << "" << 0 << "Selected Date Only";
    }
    void timeBands() {
        QFETCH(bool, banding);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QTime, band);
        QFETCH(QString, userOption);
        QFETCH(int, bands);
        QFETCH(QString, oper);
        Board b;
        // Dates are on for every row, so the operator text comes from the date view unless banding
        // or show days takes over.
        b.setProject(QStringLiteral("Use_Date"), true);
        b.setProject(QStringLiteral("Time_banding"), banding);
        b.setProject(QStringLiteral("Start_Time"), start);
        b.setProject(QStringLiteral("End_Time"), end);
        b.setProject(QStringLiteral("Time_banding_int"), band);
        if (userOption == QLatin1String("days"))
            b.addUserRow({{"Address1", "w"}, {"Use_Date", true}});
        else if (userOption == QLatin1String("queue"))
            b.addUserRow({{"Time_banding", true}});
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.board.BandCount, bands);
        QCOMPARE(b.ctx.texts.OperText, oper);
        // Start_Time is loaded as stored in every case.
        QCOMPARE(b.ctx.board.Start_Time, start);
        const bool conflict = banding && userOption == QLatin1String("days");
        QCOMPARE(b.ctx.board.Time_banding, banding && !conflict);
        QCOMPARE(b.prompter.calls.size(), conflict ? 1 : 0);
        if (conflict) {
            const auto& call = b.prompter.calls[0];
            QCOMPARE(
                call.text,
                QStringLiteral("There is a conflict Show Days and timebanding are both checked\n"
                               "Uncheck one or the other. Timebanded option is in Project "
                               "Settings - Im going to show days"));
            QCOMPARE(call.title, QStringLiteral("Show Day and time band conflict"));
            QCOMPARE(call.icon, int(Prompter::Warning));
        }
    }

    // A stored Reload of "True" makes one load use the stored panel and slot counts. That load
    // then clears Reload and sets the counts to "0", so the next load returns to the project's 8
    // panels and 30 slots. The 95 slots give the 310 spacing seen in slotSpacing.
    void reloadOverrideUsedOnce() {
        Board b;
        auto& store = b.settings;
        store.write("bob", "Reload", "True");
        store.write("bob", "Panels_num", "12");
        store.write("bob", "Slots_num", "95");
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.board.PanelCount, 12);
        QCOMPARE(b.ctx.board.SlotCount, 95);
        QCOMPARE(b.ctx.board.SlotSpacing, 310);
        QCOMPARE(store.read("bob", "Reload"), QString());
        QCOMPARE(store.read("bob", "Panels_num"), QStringLiteral("0"));
        QCOMPARE(store.read("bob", "Slots_num"), QStringLiteral("0"));
        LoadBoardSettings(b.ctx);
        QCOMPARE(b.ctx.board.PanelCount, 8);
        QCOMPARE(b.ctx.board.SlotCount, 30);
    }

    // A stored "Y" turns an option on, but "N" does not turn off one that is already on. A
    // postcode account under ZelCardSettings enables the lookup and is copied along with its
    // licence.
    void storedPreferencesOnlySwitchOn() {
        Board b;
        b.settings.write("bob", "showcount", "Y");
        b.settings.write("bob", "reminder", "N");
        b.settings.write("ZelCardSettings", "pcaUser", "someone");
        b.settings.write("ZelCardSettings", "pcaLic", "AB12-CD34");
        b.ctx.options.RemindMe = true; // its menu item is already ticked
        LoadBoardSettings(b.ctx);
        QVERIFY(b.ctx.options.CountCards);
        QVERIFY(b.ctx.options.RemindMe);
        QVERIFY(!b.ctx.options.BlockTime);
        QVERIFY(b.ctx.board.PostcodeLookup);
        QCOMPARE(b.ctx.board.PostcodeAccount, QString("someone"));
        QCOMPARE(b.ctx.board.PostcodeLicence, QString("AB12-CD34"));
    }

    // Loading refreshes the login's existing tblUsers row, setting userdate to the picker's date
    // and zelrefopen to 0, and adds a row for a new login. The apostrophe in o'brien must get
    // through the SQL, hence the doubled quote in the check.
    void userRecordedInTblUsers() {
        Board b;
        b.db().execute(
            "INSERT INTO tblUsers (userId, userdate, zelrefopen) VALUES ('bob', #01/02/2006#, 42)");
        LoadBoardSettings(b.ctx);
        Recordset users(b.db(), QStringLiteral("select * from tblUsers"));
        QCOMPARE(users.recordCount(), 1);
        QCOMPARE(users.value("userdate").toDate(), kNow.date());
        QCOMPARE(users.value("zelrefopen").toInt(), 0);

        Board other(QStringLiteral("o'brien"));
        LoadBoardSettings(other.ctx);
        QCOMPARE(other.count("select * from tblUsers where userId = 'o''brien'"), 1);
    }

    // The first store adds the user row and the second changes it, so tblOrg ends with the project
    // row plus one user row. An empty operator is stored as " = ", no hover fields as the default
    // list, and with IgnorePanelOne on Address2 holds "labelsinone".
    void storeCreatesThenUpdatesOneRow() {
        Board b(QStringLiteral("o'brien"));
        // The user row is found by System_name, which is the prefix plus the login, with its quote
        // doubled for the SQL.
        const QString row =
            QStringLiteral("select * from tblOrg where System_name = 'zzzzzzo''brien'");
        AppContext& ctx = b.ctx;
        ctx.options.IgnorePanelOne = true;
        ctx.options.HoverFields.clear();
        ctx.options.StickyWithinWeek = true;
        StoreBoardOptions(ctx, QString(), QStringLiteral("w"));
        QCOMPARE(b.count(row), 1);
        {
            Recordset r(b.db(), row);
            QCOMPARE(r.value("Owner").toString(), QStringLiteral("o'brien"));
            QCOMPARE(r.value("Organisation").toString(), QStringLiteral(" = "));
            QCOMPARE(r.value("Address1").toString(), QStringLiteral("w"));
            QCOMPARE(r.value("Address2").toString(), QStringLiteral("labelsinone"));
            QVERIFY(r.value("Address3").isNull());
            QCOMPARE(r.value("Address4").toString(), kDefaultHover);
            QCOMPARE(r.value("Showdaysvert").toBool(), true);
        }
        ctx.options.IgnorePanelOne = false;
        ctx.options.DeduceDate = true;
        ctx.options.HoverFields = QStringLiteral("Zel3;Zel9;");
        StoreBoardOptions(ctx, QStringLiteral(" >= "), QString());
        QCOMPARE(b.count(row), 1);
        QCOMPARE(b.count("select * from tblOrg"), 2);
        QVERIFY(b.prompter.calls.isEmpty());

        // What was stored is what the next load reads.
        b.setProject(QStringLiteral("Use_Date"), true);
        // Resets the options and sets a stale period, so the checks below pass only if the load
        // reads them back from the stored row.
        ctx.options = BoardOptions{};
        ctx.view.Period = QStringLiteral("m");
        LoadBoardSettings(ctx);
        QVERIFY(!ctx.options.IgnorePanelOne);
        // The second store passed an empty period, so the day view is what is read back.
        QVERIFY(ctx.view.Period.isEmpty());
        QCOMPARE(ctx.view.DateOperator, QStringLiteral(" >= "));
        QCOMPARE(ctx.options.HoverFieldList, QStringList({"Zel3", "Zel9"}));
        QVERIFY(ctx.options.StickyWithinWeek);
        QVERIFY(!ctx.options.DeduceDate); // a day view has no dates to deduce
    }

    // Each name ends at ";" and keeps its place, up to six places; an empty name leaves an empty
    // place.
    void hoverListPlaces_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("places");
        QTest::newRow("default") << kDefaultHover
                                 << QStringList{"Zel_Start", "Zel_End", "Zel3", "Zel4", "Zel5",
                                                "Zel6"};
        QTest::newRow("an empty place keeps the later names in theirs")
            << "Zel3;;Zel5;" << QStringList{"Zel3", "", "Zel5"};
        QTest::newRow("seven names: the first six")
            << "Zel3;Zel4;Zel5;Zel6;Zel7;Zel8;Zel9;"
            << QStringList{"Zel3", "Zel4", "Zel5", "Zel6", "Zel7", "Zel8"};
        // 44 characters, then a name that runs past the 50th: cut, so no name.
        QTest::newRow("only the first 50 characters count")
            << "Zel_Start;Zel_End;Start_Time;End_Time;Zel20;Owning_Panel;"
            << QStringList{"Zel_Start", "Zel_End", "Start_Time", "End_Time", "Zel20"};
    }
    // QTEST compares the result with the "places" column of the current row.
    void hoverListPlaces() {
        QFETCH(QString, stored);
        QTEST(HoverFieldList(stored), "places");
    }

    // Storing to a project path that does not exist is reported through the prompter, with the
    // last message ending in the module name, rather than thrown.
    void storeReportsErrors() {
        TestContext t;
        t.ctx.session.ProjectPath = QStringLiteral("no/such/folder/Board.mdb");
        t.ctx.session.LoginId = QStringLiteral("bob");
        StoreBoardOptions(t.ctx, QStringLiteral(" = "), QString());
        QVERIFY(!t.prompter.calls.isEmpty());
        QVERIFY(
            t.prompter.calls.last().text.endsWith("Error found during module ZelCard Store Oper"));
    }

    // Each row removes one thing the load needs: the panel size, the background colour, the
    // project row, an alias row or all the panels.
    void loadErrorsReachTheCaller_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("panel size missing") << "UPDATE tblOrg SET Panels_num = Null";
        QTest::newRow("background missing") << "UPDATE tblOrg SET BackColour = Null";
        QTest::newRow("no project row") << "DELETE * FROM tblOrg";
        QTest::newRow("short alias table")
            << "DELETE * FROM tblTCA WHERE Zel_Cardname = 'lblZel20'";
        QTest::newRow("no panels") << "DELETE * FROM tblPanel";
    }
    void loadErrorsReachTheCaller() {
        QFETCH(QString, damage);
        Board b;
        b.db().execute(damage);
        // Unlike storing, a failed load throws DbError to its caller.
        QVERIFY_THROWS_EXCEPTION(DbError, LoadBoardSettings(b.ctx));
    }
};

// No widgets are made here, so only a QCoreApplication is needed.
QTEST_GUILESS_MAIN(TestBoardSettings)
#include "tst_boardsettings.moc"
