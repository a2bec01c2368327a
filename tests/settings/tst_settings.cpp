/*
 * Tests the settings dialog's logic against a project database. It covers loading a SettingsForm,
 * the checks made as each box is left or keyed, the OK checks run as a prompt conversation, combo
 * picks, and saving back to tblOrg, tblTCA and tblPanel. The Project fixture writes known rows,
 * then reads them back through LoadBoardSettings followed by LoadSettingsForm. Project::save and
 * runOk drive each conversation by answering prompts from a list in order, falling back to a
 * default once the list runs out. Save tests then query the tables directly, so they check what
 * was written rather than only what the form reloads.
 */
#include "ErrorOf.h"
#include "ProjectFixture.h"
#include "db/Recordset.h"
#include "settings/SettingsChecks.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsOk.h"
#include "settings/SettingsSave.h"
#include "store/BoardSettingsLoad.h"
#include "store/CardStore.h"
#include "store/Upgrades.h"

#include <QFile>
#include <QTest>
#include <functional>
#include <sqlite3.h>

using namespace zel;

namespace {

// A fixed moment handed to every Project through at(), so no result depends on the wall clock.
const QDateTime kNow(QDate(2009, 1, 14), QTime(9, 0));

// A project on a Sunday year board with two aliases on the card face, signed on as "bob".
struct Project : ProjectFixture {
    // Defaults to "bob"; the widening and rollback tests pass "superuser", because the save asks
    // about widening card fields only for that login.
    explicit Project(const QString& login = QStringLiteral("bob"))
        : ProjectFixture(ProjectOptions().file("Plan.mdb").at(kNow).signedOnAs(login)) {
        ctx.session.LanguageAbbrev = QStringLiteral("ENG");
        // Aliases and captions are indexed so that Zel3 lands at 7 and Zel5 at 9, which is what
        // formFromProject reads back.
        db().execute("UPDATE tblTCA SET Display_name = 'Customer', Showme = True, Combome = True "
                     "WHERE Zel_Cardname = 'lblZel3'");
        db().execute("UPDATE tblTCA SET Display_name = 'Town', Showme = True "
                     "WHERE Zel_Cardname = 'lblZel5'");
        // The form's slot count comes from these panel rows, so formFromProject expects "40".
        db().execute("UPDATE tblPanel SET Slots_Number = 40");
        // Panels_num becomes panelSizeCode 55, Time_banding_int becomes the interval "00:15:00",
        // Time_banding_units 2 becomes spacing "2", SlotColour feeds the slot swatch and Address1
        // becomes organisation[3].
        db().execute("UPDATE tblOrg SET Panels_num = 55, Card_Disp = '8;10;', Use_Date = True, "
                     "Use_Customqry = True, CustomQry = ', tblZelCards.Zel5', "
                     "UserVerofQry = 'Town; ', Warn_NoCards = True, UseSticky = True, "
                     "Time_banding_int = #00:15:00#, Time_banding_units = 2, "
                     "SlotColour = 255, Address1 = 'High Street'");
    }
    SettingsForm load() {
        // Refreshes ctx.board from the tables first, because LoadSettingsForm reads the board as
        // well as the database; without this a reload after a save would see the old board.
        LoadBoardSettings(ctx);
        return LoadSettingsForm(db(), ctx.board);
    }
    // Runs the save, answering its questions from `answers`; returns what it asked.
    QStringList save(const SettingsForm& form, int spacing = 310, QList<int> answers = {}) {
        // Collects the text of every prompt in order, so an empty result proves the save asked
        // nothing.
        QStringList asked;
        // RunConversation hands each prompt of SaveSettings to the lambda and uses its return
        // value as the user's answer.
        RunConversation(SaveSettings(db(), form, spacing, ctx.session.LoginId),
                        [&](const PromptCall& call) {
                            asked << call.text;
                            // Answers are used up front to back; once the list is empty every
                            // further question gets Yes.
                            return answers.isEmpty() ? int(Prompter::Yes) : answers.takeFirst();
                        });
        return asked;
    }
    QVariant org(const QString& column) {
        // Reads the first row of tblOrg.
        return Recordset(db(), QStringLiteral("SELECT * from tblOrg")).value(column);
    }
    QList<int> panels() {
        QList<int> out;
        // Ordered by panel number, so tests can compare against a plain ascending list.
        Recordset rs(db(), QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.value("Panel").toInt();
        return out;
    }
};

// A form that passes every check of OK: no time banding, a one-line card face.
SettingsForm validForm() {
    // Default-built form; only the fields the OK checks look at are filled in below.
    SettingsForm f;
    f.panels = "8";
    f.slotCount = "30";
    // Size code 20 caps the panels at 20; the "panels above size" case sets 21 to trip that cap.
    f.panelSizeCode = 20;
    // Has no ';', so HeadingFieldCount gives 0 and OK chooses the 310 spacing with its limit of
    // 101 slots.
    f.cardDisp = "Zel3";
    f.startTime = "09:00:00";
    f.endTime = "17:00:00";
    // Once banding is turned on, these times need 17 slots: 8 hours in 30-minute steps is 16, plus
    // the first slot.
    f.interval = "00:30:00";
    f.spacing = "1";
    f.useDate = true;
    // The system name; clearing it makes OK refuse with focus on box 501.
    f.organisation[0] = "Plan";
    return f;
}

// Records the text and title of each prompt in order, plus the decision OK reached.
struct Asked {
    QStringList texts, titles;
    SettingsOkDecision decision;
};
// Runs CheckSettingsForSave as a conversation; answers are taken from the list in order.
Asked runOk(const SettingsForm& form, SettingsOkContext context, QList<int> answers = {}) {
    Asked asked;
    asked.decision = RunConversation(CheckSettingsForSave(form, context), [&](const PromptCall& c) {
        asked.texts << c.text;
        asked.titles << c.title;
        // With no answers left, a prompt offering Yes gets Yes and any other gets Ok, so questions
        // are accepted and notices acknowledged.
        return answers.isEmpty() ? int(c.buttons & Prompter::Yes ? Prompter::Yes : Prompter::Ok)
                                 : answers.takeFirst();
    });
    return asked;
}

// Edits the database file directly through sqlite3 rather than the project's wrapper; the caller
// closes the project connection first.
void dropColumn(const QString& path, const char* table, const char* column) {
    sqlite3* db = nullptr;
    QCOMPARE(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    const QByteArray sql = QByteArray("ALTER TABLE ") + table + " DROP COLUMN " + column;
    // The result is kept and compared only after sqlite3_close, so a failed ALTER does not leave
    // the handle open.
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Every form field is traced back to a fixture row or to a value the fixture leaves alone.
    void formFromProject() {
        Project p;
        const SettingsForm f = p.load();
        QCOMPARE(f.panels, QStringLiteral("8"));
        QCOMPARE(f.slotCount, QStringLiteral("40"));
        // Comes straight from Panels_num = 55.
        QCOMPARE(f.panelSizeCode, 55); // the year board whose weeks start on Sunday
        QVERIFY(f.allowRetro && f.warnNoCards && !f.stopRipple);
        QCOMPARE(f.cardDisp, QStringLiteral("8;10;"));
        QVERIFY(f.headingCode.isEmpty());
        // The back and card colours are not touched by the fixture's updates; only the slot colour
        // comes from SlotColour.
        QCOMPARE(f.colours[SwatchBack], 16777215L);
        QCOMPARE(f.colours[SwatchCard], 16744703L);
        QCOMPARE(f.colours[SwatchSlot], 255L);
        // Banding is off although a banding interval and units are stored; those still fill
        // interval and spacing.
        QVERIFY(!f.timeBanding && f.sticky);
        QCOMPARE(f.startTime, QStringLiteral("09:00:00"));
        QCOMPARE(f.endTime, QStringLiteral("17:00:00"));
        QCOMPARE(f.interval, QStringLiteral("00:15:00"));
        QCOMPARE(f.spacing, QStringLiteral("2"));
        QVERIFY(f.useDate && f.customSort);
        QCOMPARE(f.sortWords, QStringLiteral("Town; "));
        QCOMPARE(f.sortSql, QStringLiteral(", tblZelCards.Zel5"));
        QCOMPARE(f.aliases[7].alias, QStringLiteral("Customer"));
        QVERIFY(f.aliases[7].shown && f.aliases[7].dropDown);
        QVERIFY(f.aliases[9].shown && !f.aliases[9].dropDown);
        // Index 0 has no alias in the fixture, so its alias is empty and it is not shown.
        QVERIFY(f.aliases[0].alias.isEmpty() && !f.aliases[0].shown);
        // The fixture does not change System_name, so this is the file's own name; the rollback
        // tests rely on it too.
        QCOMPARE(f.organisation[0], QStringLiteral("ZelCard System"));
        QCOMPARE(f.organisation[3], QStringLiteral("High Street"));

        const SettingsFields fields = LoadSettingsFields(p.db());
        // One caption per alias index, 0 to 24.
        QCOMPARE(fields.captions.size(), 25);
        QCOMPARE(fields.captions[7], QStringLiteral("Customer"));
        // A field with no alias falls back to its column name.
        QCOMPARE(fields.captions[8], QStringLiteral("Zel4"));
        QCOMPARE(fields.columns[7], QStringLiteral("Zel3"));
        // Card_Disp "8;10;" holds 1-based codes: code 8 is index 7 ("Customer") and code 10 is
        // index 9 ("Town"), each written with two leading spaces.
        QCOMPARE(CardFaceWords(fields, p.ctx.board.DisplayFields),
                 QStringLiteral("  Customer  Town"));
        // SortCaptions adds two entries after the 25 field captions; with "ENU" the second is
        // spelt "Color", while PickSortField with "ENG" writes "Colour".
        QCOMPARE(SortCaptions(fields, "ENU").mid(25), (QStringList{"As Entered", "Color"}));
    }

    void defaultOrderIsNoChoice() {
        Project p;
        p.db().execute("UPDATE tblOrg SET Use_Customqry = False");
        LoadBoardSettings(p.ctx);
        p.ctx.board.SortSuffix = ", tblZelCards.Zel_Ref"; // as a refresh leaves it
        // Proves sortSql follows Use_Customqry and not the board's suffix.
        QVERIFY(LoadSettingsForm(p.db(), p.ctx.board).sortSql.isEmpty());
    }

    void leavingBoxChecks() {
        const QString numbers = "You must supply Numbers";
        const QString format = "Please supply the value in the format 13:59:59";
        const QString banding = "You are using Time Banding you must supply a value";
        struct Case {
            int box;
            const char* text;
            bool timeBanding;
            QString message, title;
            std::optional<QString> replacement;
        };
        // Boxes 401 (alias name, at most 10 letters), 0 (panels), 2 (slots, 1 to 100), 202 to 205
        // (banding times and spacing) and 501/502 (organisation). Time boxes are only required
        // while banding is on, and 24:00:00 is the one hour-24 value accepted.
        const Case cases[] = {
            {401, "Abcdefghijk", false, "Sorry a max of 10 is allowed for field names", {}, {}},
            {401, "Abcdefghij", false, {}, {}, {}},
            {0, "", false, "You must supply a Value", {}, {}},
            {0, "0", false, "A value between 1 and 55 must be supplied", {}, {}},
            {0, "56", false, "A value between 1 and 55 must be supplied", {}, {}},
            {0, "55", false, {}, {}, {}},
            {0, "1x", false, numbers, {}, {}},
            {2, "101", false, "A value between 1 and 100 must be supplied", {}, {}},
            {2, "100", false, {}, {}, {}},
            {2, "", false, "You must supply a Value", {}, {}},
            {202, "", true, banding, "Time Banding Issue", {}},
            {205, "", true, banding, "Time Banding Issue", {}},
            {205, "", false, {}, {}, {}},
            {202, "9:00", true, format, {}, QString("08:00:00")},
            {202, "9:00", false, {}, {}, {}},
            {203, "25:00:00", true, format, {}, QString("08:00:00")},
            {204, "00:60:00", true, format, {}, QString("08:00:00")},
            {204, "00:15:60", true, format, {}, QString("08:00:00")},
            {203, "24:30:00", true, format, {}, {}},
            {203, "24:00:00", true, {}, {}, {}},
            {501,
             "",
             false,
             "You must supply a System Name, this is used extensively",
             "Organisation System Name",
             {}},
            {502, "", false, {}, {}, {}},
        };
        for (const Case& c : cases) {
            SettingsForm form;
            // Gives box 0 its upper bound, hence "between 1 and 55" for 0 and 56.
            form.panelSizeCode = 55;
            form.timeBanding = c.timeBanding;
            // Returns no value when the text is accepted; otherwise a refusal carrying a message
            // and, for some bad times, text to put back in the box.
            const auto refusal = CheckLeavingBox(c.box, QString::fromLatin1(c.text), form);
            const QString name = QString("box %1 \"%2\"").arg(c.box).arg(c.text);
            // A refusal must appear exactly when the case expects a message.
            QVERIFY2(bool(refusal) == !c.message.isEmpty(), qPrintable(name));
            if (!refusal) continue;
            QCOMPARE(refusal->message.text, c.message);
            QCOMPARE(refusal->message.title, c.title);
            // Also checks that no replacement is offered where none is expected, as for
            // "24:30:00".
            QCOMPARE(refusal->replacement, c.replacement);
        }
    }

    void refusedKeys() {
        // Box 0 takes only digits; box 2 refuses ':' as well.
        QCOMPARE(RefusedKey(0, 'a')->text, QStringLiteral("You must supply Numbers"));
        QCOMPARE(RefusedKey(2, ':')->text, QStringLiteral("You must supply Numbers"));
        QVERIFY(!RefusedKey(2, '7'));
        // Time boxes take digits and ':' but no letters.
        QCOMPARE(RefusedKey(202, 'a')->text, QStringLiteral("You must supply Time e.g. 09:00:00"));
        QVERIFY(!RefusedKey(204, ':'));
        QVERIFY(!RefusedKey(205, 'a')); // the spacing box takes any key
        QVERIFY(!RefusedKey(401, 'a'));
        // Character 8 passes in a digits-only box, so editing keys are never refused.
        QVERIFY(!RefusedKey(0, QChar(8))); // backspace
        // Enter moves on from time box 203 and box 1, but not from the spacing or system-name
        // boxes.
        QVERIFY(EnterMovesOn(203) && EnterMovesOn(1) && !EnterMovesOn(205) && !EnterMovesOn(501));
    }

    void slotSpacingAndLimit() {
        const struct {
            int fields, spacing, limit;
        } cases[] = {{0, 310, 101}, {1, 310, 101}, {2, 310, 101}, {3, 520, 60},
                     {4, 695, 45},  {5, 780, 40},  {6, 780, 40}};
        for (const auto& c : cases) {
            QCOMPARE(SlotSpacingFor(c.fields), c.spacing);
            QCOMPARE(SlotLimit(c.spacing), c.limit);
        }
        // The block layout's spacing has its own limit of 74.
        QCOMPARE(SlotLimit(kBlockSlotSpacing), 74);

        const struct {
            const char* cardDisp;
            int count;
        } headings[] = {{"Zel3", 0},    {"As Entered", 0}, {"", 0},          {"3;", 1},
                        {"3;7;26;", 3}, {"3;7", 2},        {"1;2;3;4;5;", 5}};
        for (const auto& h : headings)
            QCOMPARE(HeadingFieldCount(h.cardDisp), h.count);
    }

    void requiredSlots() {
        const struct {
            QTime start, end, interval;
            int spacing, count;
        } cases[] = {
            {QTime(9, 0), QTime(17, 0), QTime(0, 30), 1, 17},
            {QTime(0, 0), QTime(23, 30), QTime(0, 15), 1, 95},
            {QTime(9, 0), QTime(17, 0), QTime(0, 30), 2, 34},
            {QTime(22, 0), QTime(6, 0), QTime(1, 0), 1, 9},          // past midnight
            {QTime(9, 0), QTime(9, 0), QTime(2, 0), 1, 13},          // a whole day
            {QTime(9, 0, 30), QTime(10, 0, 10), QTime(0, 20), 1, 4}, // seconds ignored
            {QTime(9, 0), QTime(9, 50), QTime(0, 20), 1, 4},         // 3.5 rounds to even
            {QTime(9, 0), QTime(10, 30), QTime(0, 20), 1, 6},        // 5.5 rounds to even
        };
        // Worked example: 09:00 to 17:00 in 30-minute steps is 480/30 = 16 steps plus the start
        // slot, 17; spacing 2 doubles that to 34.
        for (const auto& c : cases)
            QCOMPARE(RequiredSlots(c.start, c.end, c.interval, c.spacing), c.count);
        // "24:00:00" is read as midnight.
        QCOMPARE(*BoxTime("24:00:00"), QTime(0, 0));
        // Rejects anything past 24:00:00, a one-digit hour and non-digits.
        QVERIFY(!BoxTime("24:00:01") && !BoxTime("9:00:00") && !BoxTime("09:0a:00"));
    }

    void okChecks() {
        // Full rights, not re-analysing, no block layout, and the title the slot question uses.
        const SettingsOkContext full{Rights::fullUser(), false, false, "ZelCards Settings"};
        struct Case {
            const char* name;
            std::function<void(SettingsForm&, SettingsOkContext&)> change;
            QList<int> answers;
            QStringList titles;
            bool save;
            int spacing;
            // -1 means OK asked for no box or check to take focus.
            int focusBox = -1, focusCheck = -1;
        };
        // 17 slots is exactly what validForm's times need, so banding alone raises no question.
        const auto banded = [](SettingsForm& f) {
            f.timeBanding = true;
            f.slotCount = "17";
        };
        const Case cases[] = {
            {"passes", [](SettingsForm&, SettingsOkContext&) {}, {}, {}, true, 310},
            {"read only",
             [](SettingsForm&, SettingsOkContext& c) { c.strength = Rights(); },
             {},
             {"Save Settings Denied"},
             false,
             0},
            {"re-analyse",
             [](SettingsForm&, SettingsOkContext& c) { c.reanalyseMode = true; },
             {},
             {"Sorry No Save Settings during Flip mode"},
             false,
             0},
            {"panels above size",
             [](SettingsForm& f, SettingsOkContext&) { f.panels = "21"; },
             {},
             {""},
             false,
             0,
             0},
            {"no project name",
             [](SettingsForm& f, SettingsOkContext&) { f.organisation[0].clear(); },
             {},
             {"Organisation System Name"},
             false,
             0,
             501},
            {"unreadable time",
             [](SettingsForm& f, SettingsOkContext&) { f.endTime = "5pm"; },
             {},
             {"Time Banding Issue"},
             false,
             0,
             203},
            {"interval of no length",
             [](SettingsForm& f, SettingsOkContext&) { f.interval = "00:00:00"; },
             {},
             {"Time Banding Issue"},
             false,
             0,
             204},
            {"banding fits",
             [&](SettingsForm& f, SettingsOkContext&) { banded(f); },
             {},
             {},
             true,
             310},
            {"banding other slots, Yes",
             [&](SettingsForm& f, SettingsOkContext&) {
                 banded(f);
                 // 20 differs from the required 17, so OK asks whether to keep 20; Yes saves.
                 f.slotCount = "20";
             },
             {Prompter::Yes},
             {"ZelCards Settings"},
             true,
             310},
            {"banding other slots, No",
             [&](SettingsForm& f, SettingsOkContext&) {
                 banded(f);
                 // The same question answered No leaves the form unsaved.
                 f.slotCount = "20";
             },
             {Prompter::No},
             {"ZelCards Settings"},
             false,
             0},
            {"banding needs 95",
             [&](SettingsForm& f, SettingsOkContext&) {
                 banded(f);
                 f.startTime = "00:00:00";
                 f.endTime = "23:30:00";
                 f.interval = "00:15:00";
                 // 00:00 to 23:30 every 15 minutes needs 95 slots, under the 100 maximum; no
                 // prompt is expected although 30 was supplied.
                 f.slotCount = "30";
             },
             {},
             {},
             true,
             310},
            {"banding needs 102",
             [&](SettingsForm& f, SettingsOkContext&) {
                 banded(f);
                 // Spacing 6 multiplies the 17 required slots to 102, above the maximum of 100.
                 f.spacing = "6";
             },
             {},
             {"Time Banding Issue"},
             false,
             0},
            {"banding without dates",
             [&](SettingsForm& f, SettingsOkContext&) {
                 banded(f);
                 // Banding with no date is refused as a conflict.
                 f.useDate = false;
             },
             {},
             {"No Date when Sorting"},
             false,
             0},
            {"own order empty",
             [](SettingsForm& f, SettingsOkContext&) { f.customSort = true; },
             {},
             {"No Selection Criteria"},
             false,
             0},
            {"own order with banding",
             [&](SettingsForm& f, SettingsOkContext&) {
                 banded(f);
                 f.customSort = true;
                 // Even with words chosen, an own sort order cannot be combined with banding.
                 f.sortWords = "Town; ";
             },
             {},
             {"Own Query Conflict"},
             false,
             0},
            {"label without alias",
             [](SettingsForm& f, SettingsOkContext&) {
                 f.aliases[11].shown = true;
                 // Two labels are shown without aliases, but one prompt is made, naming label 12
                 // (aliases[11]), with focus on check 412.
                 f.aliases[12].shown = true;
             },
             {},
             {"Alias Settings"},
             false,
             0,
             -1,
             412},
            {"four lines",
             [](SettingsForm& f, SettingsOkContext&) { f.cardDisp = "1;2;3;4;"; },
             {},
             {},
             true,
             695},
            {"four lines, 46 slots",
             [](SettingsForm& f, SettingsOkContext&) {
                 // Four heading fields give spacing 695, whose limit is 45, so 46 slots is
                 // refused.
                 f.cardDisp = "1;2;3;4;";
                 f.slotCount = "46";
             },
             {},
             {"Available Slots Error"},
             false,
             0},
            {"built heading counts",
             [](SettingsForm& f, SettingsOkContext&) {
                 f.headingCode = "1;2;3;";
                 // The built headingCode is counted instead of cardDisp: three fields give spacing
                 // 520, limit 60, so 61 is refused.
                 f.slotCount = "61";
             },
             {},
             {"Available Slots Error"},
             false,
             0},
            {"block, bigger card",
             [](SettingsForm& f, SettingsOkContext& c) {
                 f.cardDisp = "1;2;3;";
                 // With the block layout, three lines prompt to enlarge the card; Yes gives 520
                 // and No keeps 420.
                 c.blockTime = true;
             },
             {Prompter::Yes},
             {"Resize a card"},
             true,
             520},
            {"block, card kept",
             [](SettingsForm& f, SettingsOkContext& c) {
                 f.cardDisp = "1;2;3;";
                 c.blockTime = true;
             },
             {Prompter::No},
             {"Resize a card"},
             true,
             420},
            {"block, two lines",
             [](SettingsForm& f, SettingsOkContext& c) {
                 f.cardDisp = "1;2;";
                 // Two lines in block layout raise no question and keep 310.
                 c.blockTime = true;
             },
             {},
             {},
             true,
             310},
        };
        for (const Case& c : cases) {
            SettingsForm form = validForm();
            SettingsOkContext context = full;
            // Each case starts from a valid form with full rights and changes only what it tests.
            c.change(form, context);
            const Asked asked = runOk(form, context, c.answers);
            QVERIFY2(asked.titles == c.titles, c.name);
            QVERIFY2(asked.decision.save == c.save, c.name);
            // The spacing only means something when OK decided to save.
            if (c.save) QVERIFY2(asked.decision.slotSpacing == c.spacing, c.name);
            QVERIFY2(asked.decision.focusBox == c.focusBox, c.name);
            QVERIFY2(asked.decision.focusCheck == c.focusCheck, c.name);
        }
    }

    void okMessages() {
        const SettingsOkContext full{Rights::fullUser(), false, false, "ZelCards Settings"};
        SettingsForm form = validForm();
        // A default Rights() has no write permission, so OK stops at the read-only notice.
        QCOMPARE(runOk(form, {Rights(), false, false, {}}).texts,
                 QStringList{"Your permissions are for Read Only\nYou can not amend these "
                             "Settings\nIf this is incorrect please contact your administrator."});
        QCOMPARE(runOk(form, {Rights::fullUser(), true, false, {}}).texts,
                 QStringList{"It is not permissable to Save Settings in Re Analyse mode"});
        form.timeBanding = true;
        form.slotCount = "20";
        // The question names both the required count (17) and the one supplied (20).
        QCOMPARE(runOk(form, full).texts,
                 QStringList{"You are using Time Banding \nso the number of slots required is: "
                             "17\nShould I use the value (20) you have supplied?"});
        form.spacing = "6";
        // 17 × 6 = 102 is reported against the maximum of 100.
        QCOMPARE(runOk(form, full).texts,
                 QStringList{"Your combination of Start, End, Interval and Spacing \nresults in "
                             "a value (102) greater than the allowable maximum (100)"});
        form.spacing = "1";
        form.slotCount = "17";
        form.useDate = false;
        QCOMPARE(runOk(form, full).texts,
                 QStringList{"Warning there is a conflict!\nYou have opted to use No Date with "
                             "Time Banding.\n\nPlease amend one or the other!"});
        form = validForm();
        form.customSort = true;
        QCOMPARE(runOk(form, full).texts,
                 QStringList{"You have opted for your own query (see Sort Order)\nbut no fields "
                             "have been selected, please correct - uncheck or select!"});
        form.sortWords = "Town; ";
        form.timeBanding = true;
        form.slotCount = "17";
        QCOMPARE(runOk(form, full).texts,
                 QStringList{"You have opted for your own query (see Sort Order)\nbut this "
                             "conflicts with your choice for Time Banding!"});
        form = validForm();
        form.aliases[11].shown = true;
        // Only label 12 is shown, so only it is named.
        QCOMPARE(runOk(form, full).texts,
                 QStringList{"You have chosen to display a label but have\nnot made an entry "
                             "for label number 12"});
        form = validForm();
        form.cardDisp = "1;2;3;4;";
        form.slotCount = "46";
        // In block layout the resize question comes first; after Yes the card uses 695, whose
        // limit of 45 then refuses 46 slots, so two prompts appear.
        QCOMPARE(runOk(form, {Rights::fullUser(), false, true, {}}, {Prompter::Yes}).texts,
                 (QStringList{"You are using Block and 4 lines, do you want me to make the card "
                              "bigger?",
                              "Please review your slot requirement or your display heading "
                              "requirement,\ndue to your display selection the maximum number "
                              "of slots you can have is 45"}));
    }

    void comboPicks() {
        SettingsFields fields;
        // Twenty-five fields captioned F1 to F25 over columns Zel1 to Zel25.
        for (int i = 1; i <= 25; ++i) {
            fields.captions << QString("F%1").arg(i);
            fields.columns << QString("Zel%1").arg(i);
        }
        SettingsForm form;
        form.panels = "8";
        for (int pick = 0; pick < 5; ++pick)
            QVERIFY(PickHeadingField(form, fields, pick * 2).messages.empty());
        QCOMPARE(form.headingCode, QStringLiteral("1;3;5;7;9;"));
        QCOMPARE(form.headingWords, QStringLiteral("F1; F3; F5; F7; F9; "));
        const ComboPick sixth = PickHeadingField(form, fields, 25);
        // A sixth heading field is refused and the heading is left as it was.
        QVERIFY(sixth.refused);
        QCOMPARE(sixth.messages.size(), size_t(1));
        QCOMPARE(sixth.messages[0],
                 (PromptCall{"Only 5 fields can be selected, please review your selection",
                             "Card Display", Prompter::Information}));
        QCOMPARE(form.headingCode, QStringLiteral("1;3;5;7;9;"));

        // Picks in the sort list do not use up the heading's five fields.
        SettingsForm sorted;
        sorted.panels = "8";
        // Sort picks use list positions: 2 is F3 (Zel3), 25 is "As Entered" (Zel_Ref) and 26 is
        // "Colour".
        QVERIFY(PickSortField(sorted, fields, 2, "ENG").messages.empty());
        QVERIFY(PickSortField(sorted, fields, 25, "ENG").messages.empty());
        QVERIFY(PickSortField(sorted, fields, 26, "ENG").messages.empty());
        QCOMPARE(sorted.sortWords, QStringLiteral("F3; As Entered; Colour; "));
        QCOMPARE(sorted.sortSql, QStringLiteral(", tblZelCards.Zel3, tblZelCards.Zel_Ref, "
                                                "tblZelCards.Colour"));
        // Picking a field already in the sort list is refused, leaving the words unchanged.
        const ComboPick again = PickSortField(sorted, fields, 2, "ENG");
        QVERIFY(again.refused);
        QCOMPARE(again.messages[0],
                 (PromptCall{"You have already selected this field", "Own sort selection error"}));
        QCOMPARE(sorted.sortWords, QStringLiteral("F3; As Entered; Colour; "));
        QVERIFY(!PickSortField(sorted, fields, 0, "ENG").refused); // "F1" is not "F3"'s part
        // The heading list is separate from the sort list, so position 25 becomes the first
        // heading code, "26;".
        PickHeadingField(sorted, fields, 25);
        QCOMPARE(sorted.headingCode, QStringLiteral("26;"));

        SettingsForm sized;
        sized.panels = "30";
        // Entry 0 allows 32 panels, so 30 passes quietly.
        QVERIFY(PickPanelSize(sized, 0).messages.empty()); // Default 32 max
        QCOMPARE(sized.panelSizeCode, 32);
        // Entry 1 is stored (code 20) even though it warns that 30 panels exceed it.
        const ComboPick small = PickPanelSize(sized, 1);
        QCOMPARE(sized.panelSizeCode, 20);
        QCOMPARE(small.messages[0].text,
                 QStringLiteral("The number of panels you have entered is greater than that "
                                "selected"));
        // Every pick warns while the panels exceed the size.
        QCOMPARE(PickHeadingField(sized, fields, 0).messages.size(), size_t(1));
        // PanelSizeEntry reverses kPanelSizes for each of its 8 entries.
        for (int entry = 0; entry < 8; ++entry)
            QCOMPARE(PanelSizeEntry(kPanelSizes[entry].code), entry);
    }

    void saveThenLoad() {
        Project p;
        SettingsForm f = p.load();
        f.panels = "10";
        f.slotCount = "25";
        f.panelSizeCode = 40;
        f.allowRetro = false;
        f.stopRipple = true;
        // A built heading is what gets written to Card_Disp.
        f.headingCode = "8;26;";
        f.colours = {1, 2, 3, 4, 5, 6};
        f.timeBanding = true;
        f.startTime = "08:00:00";
        // 24:00:00 is saved as midnight and reloads as "00:00:00".
        f.endTime = "24:00:00";
        f.interval = "01:00:00";
        f.spacing = "1";
        f.sticky = false;
        f.customSort = false;
        f.aliases[7] = {"Client", true, false};
        f.aliases[24] = {"Notes", false, true};
        f.aliases[0] = {"Begins", true, true}; // no drop-down list for a date
        f.organisation[1] = "Ann";
        // A cleared organisation line is stored as NULL.
        f.organisation[3].clear();
        // Spacing 520 is stored in Slots_Num, and "bob" is asked nothing.
        QVERIFY(p.save(f, 520).isEmpty());

        QCOMPARE(p.org("Slots_Num").toInt(), 520);
        QCOMPARE(p.org("Panels_num").toInt(), 40);
        QCOMPARE(p.org("Card_Disp").toString(), QStringLiteral("8;26;"));
        QVERIFY(p.org("Address1").isNull());
        // With no own order, both sort columns are written as NULL.
        QVERIFY(p.org("CustomQry").isNull() && p.org("UserVerofQry").isNull());
        QCOMPARE(p.org("End_Time").toTime(), QTime(0, 0));

        const SettingsForm back = p.load();
        QCOMPARE(back.panels, f.panels);
        QCOMPARE(back.slotCount, f.slotCount);
        QCOMPARE(back.panelSizeCode, f.panelSizeCode);
        QCOMPARE(back.allowRetro, f.allowRetro);
        QCOMPARE(back.stopRipple, f.stopRipple);
        // After a reload the saved heading comes back as cardDisp, and headingCode is empty again.
        QCOMPARE(back.cardDisp, f.headingCode);
        QCOMPARE(back.colours, f.colours);
        QCOMPARE(back.timeBanding, f.timeBanding);
        QCOMPARE(back.startTime, f.startTime);
        QCOMPARE(back.endTime, QStringLiteral("00:00:00"));
        QCOMPARE(back.interval, f.interval);
        QCOMPARE(back.sticky, f.sticky);
        QCOMPARE(back.customSort, false);
        QVERIFY(back.sortWords.isEmpty() && back.sortSql.isEmpty());
        QCOMPARE(back.aliases[7].alias, QStringLiteral("Client"));
        QVERIFY(back.aliases[7].shown && !back.aliases[7].dropDown);
        QVERIFY(!back.aliases[24].shown && back.aliases[24].dropDown);
        // The date alias was saved with a drop-down but reloads without one.
        QVERIFY(back.aliases[0].shown && !back.aliases[0].dropDown);
        QCOMPARE(back.organisation, f.organisation);

        // A save that built no heading keeps the stored one; a custom order keeps its texts.
        f = back;
        f.customSort = true;
        f.sortWords = "Client; ";
        f.sortSql = ", tblZelCards.Zel3";
        // A freshly loaded form has no built heading, which is why Card_Disp stays "8;26;".
        p.save(f);
        QCOMPARE(p.org("Card_Disp").toString(), QStringLiteral("8;26;"));
        QCOMPARE(p.org("CustomQry").toString(), QStringLiteral(", tblZelCards.Zel3"));
        QCOMPARE(p.org("UserVerofQry").toString(), QStringLiteral("Client; "));
    }

    // A list switched off takes its value indexes with it; other fields' indexes stay.
    void switchingOffADropDownDropsItsIndexes() {
        Project p;
        SettingsForm f = p.load();
        f.aliases[7].dropDown = true; // Zel3
        f.aliases[8].dropDown = true; // Zel4
        p.save(f);
        // A card in panel 2 gives field 4 a value to hold.
        p.insertCard({{"Owning_Panel", 2}, {"Zel4", QStringLiteral("Brown")}});
        CardStore cards(p.db());
        // Asking for each field's values both ways creates two indexes per field, ZelValuesN and
        // ZelValuesNPlaced: 6 for fields 3 to 5.
        for (int field : {3, 4, 5})
            for (bool ignore : {false, true})
                cards.fieldValues(field, ignore);
        const auto indexes = [&] {
            return p.column("SELECT name FROM sqlite_schema WHERE name LIKE 'ZelValues%' ORDER BY name");
        };
        QCOMPARE(indexes().size(), 6);
        f.aliases[8].dropDown = false;
        p.save(f);
        // Only Zel4's indexes go; Zel5's stay though its list was never switched on.
        QCOMPARE(indexes(), (QStringList{"ZelValues3", "ZelValues3Placed", "ZelValues5", "ZelValues5Placed"}));
        // Zel4's triggers and cached values go as well, while Zel3 keeps all six triggers.
        QCOMPARE(p.column("SELECT count(*) FROM sqlite_schema WHERE name LIKE 'trgZelValues4%'"),
                 QStringList{"0"});
        QCOMPARE(p.column("SELECT count(*) FROM sqlite_schema WHERE name LIKE 'trgZelValues3%'"),
                 QStringList{"6"});
        QCOMPARE(p.column("SELECT count(*) FROM tblFieldValues WHERE FieldNo = 4"),
                 QStringList{"0"});
        QVERIFY(p.load().aliases[7].dropDown && !p.load().aliases[8].dropDown);
    }

    void panelCount() {
        Project p;
        SettingsForm f = p.load();
        f.panels = "12";
        // Growing to 12 creates panel rows 1 to 12.
        p.save(f);
        QCOMPARE(p.panels(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        // A card in panel 11 shows what shrinking does to cards.
        p.db().execute("INSERT INTO tblZelCards (Owning_Panel) VALUES (11)");
        f.panels = "8";
        f.slotCount = "35";
        p.save(f);
        // Shrinking to 8 deletes rows 9 to 12, but the card still names panel 11.
        QCOMPARE(p.panels(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(Recordset(p.db(), "SELECT * from tblZelCards").value("Owning_Panel").toInt(), 11);
        f.panels = "15";
        p.save(f);
        QCOMPARE(p.panels().size(), 15);
        Recordset rs(p.db(), "Select * from tblPanel order by tblPanel.Panel");
        for (; !rs.eof(); rs.moveNext()) {
            // Every row, old or new, gets the saved slot count of 35.
            QCOMPARE(rs.value("Slots_Number").toInt(), 35);
            if (rs.value("Panel").toInt() > 8)
                QVERIFY(rs.value("Display_name").isNull());
            else
                QCOMPARE(rs.value("Display_name").toString(),
                         QString("Panel %1").arg(rs.value("Panel").toInt()));
        }
    }

    void superuserWidensCardFields() {
        Project p("superuser");
        // Narrows Zel3 to Zel20 to 30 so the save finds them short.
        for (int n = 3; n <= 20; ++n)
            p.db().execute(QString("alter table tblZelCards alter column Zel%1 text(30);").arg(n));
        const QString thirty(30, QLatin1Char('x'));
        // A full 30-character value and a short one must both survive widening.
        p.db().execute("INSERT INTO tblZelCards (Owning_Panel, Zel3, Zel20) VALUES (1, '" + thirty +
                       "', 'kept')");
        const SettingsForm f = p.load();
        const QString question = "Do you want to convert the ZelCard Field lengths from 30 to 50";
        // Answering No leaves the length at 30, so the next save asks again.
        QCOMPARE(p.save(f, 310, {Prompter::No}), QStringList{question});
        QCOMPARE(CardFieldLength(p.db()), 30);
        // Yes widens all of Zel3 to Zel20 to 50.
        QCOMPARE(p.save(f, 310, {Prompter::Yes}), QStringList{question});
        QCOMPARE(CardFieldLength(p.db()), 50);
        Recordset card(p.db(), "SELECT * from tblZelCards");
        for (int n = 3; n <= 20; ++n)
            QCOMPARE(card.definedSize(QString("Zel%1").arg(n)), 50);
        QCOMPARE(card.value("Zel3").toString(), thirty);
        QCOMPARE(card.value("Zel20").toString(), QStringLiteral("kept"));
        // Once widened, the question is not repeated.
        QVERIFY(p.save(f).isEmpty()); // asked no more

        Project other("bob");
        for (int n = 3; n <= 20; ++n)
            other.db().execute(
                QString("alter table tblZelCards alter column Zel%1 text(30);").arg(n));
        // For a login other than superuser the question is never asked and the fields stay at 30.
        QVERIFY(other.save(other.load()).isEmpty());
        QCOMPARE(CardFieldLength(other.db()), 30);
    }

    void saveAddsShowdaysvert() {
        Project p;
        const SettingsForm f = p.load();
        // Closes the project's connection before dropDropColumn edits the same file.
        p.ctx.connection.get().close();
        dropColumn(p.path, "tblOrg", "Showdaysvert");
        // Without the column the select fails, showing the drop took effect.
        QCOMPARE(errorOf([&] { Recordset(p.db(), "SELECT Showdaysvert from tblOrg"); }) != 0, true);
        // The save puts Showdaysvert back.
        p.save(f);
        QCOMPARE(errorOf([&] { Recordset(p.db(), "SELECT Showdaysvert from tblOrg"); }), 0L);
    }

    void saveIsAllOrNothing() {
        Project p("superuser");
        // One short field makes the save ask to widen, and the answer Yes below accepts, so
        // widening is part of the failed save.
        p.db().execute("alter table tblZelCards alter column Zel3 text(30);");
        SettingsForm f = p.load();
        f.organisation[0] = "Changed";
        f.aliases[7].alias = "Client";
        f.panels = "3";
        // The panels are written last: without their table the save fails part way.
        p.db().execute("DROP TABLE tblPanel");
        // The save must fail with an error rather than stop quietly.
        QVERIFY(errorOf([&] { p.save(f, 310, {Prompter::Yes}); }) != 0);
        // No transaction is left open after the failure.
        QVERIFY(!p.db().inTransaction());
        // Each earlier write is undone: system name, Slots_Num, the Zel3 alias and the field
        // length all keep their old values.
        QCOMPARE(p.org("System_name").toString(), QStringLiteral("ZelCard System"));
        QCOMPARE(p.org("Slots_Num").toInt(), 0);
        QCOMPARE(Recordset(p.db(), "Select * from tblTCA where Zel_Cardname = 'lblZel3'")
                     .value("Display_name")
                     .toString(),
                 QStringLiteral("Customer"));
        QCOMPARE(CardFieldLength(p.db()), 30);
    }

    void noAliasRowsSavesNothing() {
        Project p;
        SettingsForm f = p.load();
        f.organisation[0] = "Changed";
        // With no alias rows the save stops before touching tblOrg.
        p.db().execute("DELETE * from tblTCA");
        QStringList asked;
        const bool saved =
            RunConversation(SaveSettings(p.db(), f, 310, "bob"), [&](const PromptCall& c) {
                asked << c.text + "|" + c.title;
                // The only prompt is a notice, so Ok is the answer.
                return int(Prompter::Ok);
            });
        QVERIFY(!saved);
        QCOMPARE(asked,
                 QStringList{"There is no alias file, consult the administrator|Major Error"});
        QCOMPARE(p.org("System_name").toString(), QStringLiteral("ZelCard System"));
    }
};

// TestSettings is declared in this .cpp, so its moc output is included below; the test main runs
// without a GUI application.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
