/*
 * Tests the report builder. StartBuilder lists the board's fields as caption and column pairs,
 * BuilderChoice collects the picks, and BuildStatement turns a choice and its criteria into SQL.
 * The saved-report and kept-choice calls store choices in the project database and bring them
 * back. The Builder fixture starts the builder once, when it is constructed, so later tests pass
 * b.start.fields on or call StartBuilder again to see database changes. Refusals come back as
 * values carrying a text and a title. Questions and messages go through the fixture's prompter,
 * whose answers are queued before the call that asks.
 */
#include "ProjectFixture.h"
#include "reports/BuilderSession.h"
#include "store/KeptReportChoice.h"
#include "store/SavedReports.h"

#include <QtTest>

using namespace zel;

namespace {

// A board with two named fields and the colour list where the program keeps it.
struct Builder : ProjectFixture {
    // IconPath is ZEL_BIN_DIR with a slash added. If the variable is unset it becomes just '/'.
    explicit Builder(const ProjectOptions& o = {}) : ProjectFixture(o) {
        ctx.session.IconPath = qEnvironmentVariable("ZEL_BIN_DIR") + QLatin1Char('/');
        ctx.session.LanguageAbbrev = QStringLiteral("ENG");
        db().execute("UPDATE tblPanel SET Display_name = 'Panel ' & Panel");
        db().execute("UPDATE tblTCA SET Display_name = 'Customer' WHERE Zel_Cardname = 'lblZel3'");
        db().execute("UPDATE tblTCA SET Display_name = 'Engineer' "
                     "WHERE Zel_Cardname = 'lblOwning_Panel'");
        // start is taken after the aliases are set, so its captions include Customer and Engineer.
        start = StartBuilder(ctx);
    }
    // Finds a field by its caption in start.fields. If none matches, qFatal stops the test, so the
    // reference returned always points into start.
    const BuilderField& field(const QString& caption) const {
        for (const BuilderField& f : start.fields)
            if (f.caption == caption) return f;
        qFatal("no field %s", qPrintable(caption));
    }
    // Builds a choice from captions in the order given. add returns a refusal when it refuses a
    // field, and that aborts the test.
    BuilderChoice pick(const QStringList& captions) {
        BuilderChoice c;
        for (const QString& caption : captions)
            if (c.add(field(caption))) qFatal("refused %s", qPrintable(caption));
        return c;
    }
    BuilderStart start;
};

// The FROM clause expected in a plain builder statement. It joins the cards to their owning panel,
// which gives the Engineer column.
const QString kFrom = QStringLiteral(
    " FROM (tblZelCards INNER JOIN tblPanel ON tblZelCards.Owning_Panel = tblPanel.Panel)");

} // namespace

class TestReportBuilder : public QObject {
    Q_OBJECT
private slots:
    void fieldListMapsCaptionsToColumns() {
        Builder b;
        const auto& f = b.start.fields;
        QVERIFY(f.size() > 5);
        QCOMPARE(b.field("Customer").column, QStringLiteral("tblZelCards.Zel3"));
        QCOMPARE(b.field("Engineer").column, QStringLiteral("tblPanel.Display_name"));
        QCOMPARE(b.field("Zel4").column, QStringLiteral("tblZelCards.Zel4")); // no alias
        QStringList lastFive;
        // The size was checked to be over 5 above, so subtracting 5 here cannot wrap around.
        for (size_t i = f.size() - 5; i < f.size(); ++i)
            lastFive << f[i].caption + '=' + f[i].column;
        QCOMPARE(lastFive, QStringList({"As Entered=tblZelCards.Zel_Ref",
                                        "Colour=tblZelCards.Colour", "Col-Desc=tblColours.ColDesc",
                                        "Memo field=tblZelCards.Zel_memo", "All fields=*"}));
        // With the USA language abbreviation the second field's caption is spelled Color.
        QCOMPARE(BuilderFields({}, "USA")[1].caption, QStringLiteral("Color"));
    }

    void pickingFields() {
        Builder b;
        // Captions and columns are kept as running strings, with each item followed by '; ' or ',
        // ' respectively.
        BuilderChoice c = b.pick({"Customer", "Zel4"});
        QCOMPARE(c.captions, QStringLiteral("Customer; Zel4; "));
        QCOMPARE(c.columns, QStringLiteral("tblZelCards.Zel3, tblZelCards.Zel4, "));
        QCOMPARE(c.chosenCount, 2);
        QVERIFY(!c.memo);
        // Again, or a caption inside one already picked: refused, nothing added.
        for (const char* again : {"Customer", "Zel"}) {
            const auto refusal = c.add({again, "tblZelCards.Zel5"});
            QVERIFY(refusal);
            QCOMPARE(refusal->text, QStringLiteral("You have already selected this field"));
            QCOMPARE(refusal->title, QStringLiteral("Own sort selection error"));
        }
        QCOMPARE(c.chosenCount, 2);

        // The single 'All fields' pick counts as 37 chosen fields and sets memo, and its last
        // caption is Zel_memo.
        BuilderChoice all = b.pick({"All fields"});
        QCOMPARE(all.chosenCount, 37);
        QVERIFY(all.memo);
        QCOMPARE(all.fieldCaptions().size(), 37);
        QCOMPARE(all.fieldCaptions().last(), QStringLiteral("Zel_memo"));

        // A pick after a reloaded choice starts a new one.
        BuilderChoice reloaded;
        reloaded.reload("tblZelCards.Zel4, ", "Zel4; ", 1);
        // Zel4 is not refused as a repeat here, because the reloaded captions are dropped before
        // the new pick is added.
        QVERIFY(!reloaded.add(b.field("Zel4")));
        QCOMPARE(reloaded.captions, QStringLiteral("Zel4; "));
        QCOMPARE(reloaded.savedCount, 0);
    }

    void statementByCriterion_data() {
        QTest::addColumn<bool>("useDate");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("where");
        const QString live = " and tblZelCards.Removed = False";
        // The day test writes the base date as month/day/year between # signs. Every row except
        // the one with removed cards included adds the live-card test.
        QTest::newRow("day") << true << 0 << false
                             << " where tblZelCards.Zel_Start = #03/14/2007#" + live;
        QTest::newRow("week") << true << 1 << false
                              << " where DatePart('ww',tblZelCards.Zel_Start,2,0) = 11 and "
                                 "DatePart('yyyy',tblZelCards.Zel_Start) = 2007" +
                                     live;
        QTest::newRow("month") << true << 2 << false
                               << " where DatePart('m',tblZelCards.Zel_Start) = 3 and "
                                  "DatePart('yyyy',tblZelCards.Zel_Start) = 2007" +
                                      live;
        // March falls in quarter 1. With includeRemoved set, the Removed test is left off
        // entirely.
        QTest::newRow("quarter with removed")
            << true << 3 << true
            << QString(" where DatePart('q',tblZelCards.Zel_Start) = 1 and "
                       "DatePart('yyyy',tblZelCards.Zel_Start) = 2007");
        // Index 5 uses the criteria's from and to dates as an inclusive range.
        QTest::newRow("range") << true << 5 << false
                               << " where tblZelCards.Zel_Start >= #03/01/2007# and "
                                  "tblZelCards.Zel_Start <= #03/31/2007#" +
                                      live;
        QTest::newRow("no date") << false << 0 << false
                                 << " where tblZelCards.Zel_Start > #09/06/1897#" + live;
        // None chosen in the list: no date test, and still a statement that runs.
        QTest::newRow("none chosen")
            << true << -1 << false << QString(" where tblZelCards.Removed = False");
    }
    void statementByCriterion() {
        QFETCH(bool, useDate);
        QFETCH(int, index);
        QFETCH(bool, removed);
        QFETCH(QString, where);
        Builder b;
        const BuilderChoice c = b.pick({"Engineer", "Customer", "Zel4"});
        BuilderCriteria crit;
        crit.useDate = useDate;
        crit.dateIndex = index;
        crit.includeRemoved = removed;
        crit.from = QDate(2007, 3, 1);
        crit.to = QDate(2007, 3, 31);
        // The week, month and quarter numbers in the rows above (11, 3 and 1) come from the base
        // date passed here, together with the 2.
        const BuiltStatement s = BuildStatement(c, crit, QDate(2007, 3, 14), 2, b.start.fields);
        QVERIFY(!s.refusal);
        const QString cols = "tblPanel.Display_name, tblZelCards.Zel3, tblZelCards.Zel4";
        // The columns are selected and ordered in pick order. Engineer maps to
        // tblPanel.Display_name, which is why the statement carries the join to tblPanel.
        QCOMPARE(s.sql, "SELECT " + cols + kFrom + where + " ORDER by " + cols);
    }

    void statementRefusals() {
        Builder b;
        const BuiltStatement empty = BuildStatement({}, {}, QDate(2007, 3, 14), 2, b.start.fields);
        QCOMPARE(empty.refusal->text, QStringLiteral("You must select something or choose Cancel"));
        QCOMPARE(empty.refusal->title, QStringLiteral("Report Builder Error"));

        // A memo sorts by panel and reference; the colour description brings its table in.
        const BuiltStatement memo = BuildStatement(b.pick({"Col-Desc", "Memo field"}), {},
                                                   QDate(2007, 3, 14), 2, b.start.fields);
        QVERIFY(
            memo.sql.contains("LEFT JOIN tblColours on tblZelCards.Colour = tblColours.ColNum"));
        // A memo field changes the ordering to panel and then reference, in place of the picked
        // columns.
        QVERIFY(memo.sql.endsWith(" order by tblZelCards.Owning_Panel, tblZelCards.Zel_Ref"));
    }

    // Each list is stored as column text. All four must be refused, including one missing the ', '
    // ending that every built list has.
    void junkColumnListsAreRefused_data() {
        QTest::addColumn<QString>("columns");
        QTest::newRow("subquery") << "tblZelCards.Zel3, (SELECT Password FROM tblUsers), ";
        QTest::newRow("statement") << "tblZelCards.Zel3 FROM tblUsers; DROP TABLE tblZelCards, ";
        QTest::newRow("unknown column") << "tblZelCards.Zel3, tblUsers.Password, ";
        QTest::newRow("no ending") << "tblZelCards.Zel3";
    }
    void junkColumnListsAreRefused() {
        QFETCH(QString, columns);
        Builder b;
        // Stored as a saved report and as the user's kept choice, edited outside the program.
        SavedReport junk{"Junk", "eve", columns, "Customer; Junk; ", false, false, true, false, 2};
        SavedReports(b.db()).save(junk);
        BuilderChoice choice = b.pick({"Zel4"});
        BuilderBoxes boxes;
        QCOMPARE(PickSavedReport(b.ctx, "Junk", b.start.fields, choice, boxes),
                 SavedReportAction::None);
        QCOMPARE(choice.captions, QStringLiteral("Zel4; ")); // left as it was
        QVERIFY(b.prompter.messages().last().startsWith(
            "This report's field list holds something that is not a field of this board:"));

        BuilderChoice kept;
        // The same list reloaded as a kept choice is accepted by reload, but BuildStatement then
        // refuses it and leaves sql empty.
        kept.reload(columns, "Customer; Junk; ", 2);
        const BuiltStatement s = BuildStatement(kept, {}, QDate(2007, 3, 14), 2, b.start.fields);
        QVERIFY(s.sql.isEmpty());
        QCOMPARE(s.refusal->title, QStringLiteral("Report Builder Error"));
    }

    void keptChoiceComesBack() {
        Builder b;
        BuilderBoxes boxes;
        boxes.keep = true;
        // Keeping the choice asks whether to save it under a name. No keeps it only as the user's
        // kept choice.
        b.prompter.answers << Prompter::No; // not saved under a name
        QVERIFY(KeepChoiceOnExit(b.ctx, b.pick({"Customer", "Zel4", "Zel5"}), boxes, {}));
        QCOMPARE(b.prompter.calls.last().text,
                 QStringLiteral("Do you wish to save this query for later use?"));
        // The kept choice is stored on the tblOrg row for this system name, with Slots_Num holding
        // the field count, 3.
        QCOMPARE(b.scalar("SELECT Slots_Num FROM tblOrg WHERE System_name = 'zzzzzzbob'").toInt(),
                 3);

        const BuilderStart again = StartBuilder(b.ctx);
        QVERIFY(again.kept);
        QCOMPARE(again.choice.fieldCaptions(), QStringList({"Customer", "Zel4", "Zel5"}));
        // savedCount comes back as the stored count of 3.
        QCOMPARE(again.choice.savedCount, 3);

        // Leaving without "Save Query" forgets it, and asks nothing.
        const int asked = int(b.prompter.calls.size());
        QVERIFY(KeepChoiceOnExit(b.ctx, again.choice, BuilderBoxes(), {}));
        QCOMPARE(int(b.prompter.calls.size()), asked);
        QVERIFY(!StartBuilder(b.ctx).kept);
        // Forgetting the choice sets CustomQry back to null.
        QVERIFY(b.scalar("SELECT CustomQry FROM tblOrg WHERE System_name = 'zzzzzzbob'").isNull());
    }

    void saveReloadAndDelete() {
        Builder b;
        QVERIFY(b.start.savedReports.isEmpty()); // no table yet, and no error
        BuilderBoxes boxes;
        boxes.group = true;
        boxes.suppress = false;
        boxes.includeRemoved = true;
        // The report's name comes from the prompter, and the save returns it.
        b.prompter.answers << "bobQuery";
        QCOMPARE(SaveNamedReport(b.ctx, b.pick({"Engineer", "Customer"}), boxes, {}),
                 std::optional<QString>("bobQuery"));
        QCOMPARE(b.prompter.calls[0].text,
                 QStringLiteral("Please enter a suitable name for the query"));

        // The name taken: No asks again, Yes replaces the row.
        b.prompter.answers << "bobQuery" << Prompter::No << "bobQuery" << Prompter::Yes;
        QVERIFY(SaveNamedReport(b.ctx, b.pick({"Zel4"}), boxes, {}));
        QCOMPARE(b.prompter.messages(),
                 QStringList(2, "This name is already in use do you wish to overwrite the query?"));
        QCOMPARE(SavedReports(b.db()).names(), QStringList("bobQuery"));

        BuilderChoice choice = b.pick({"Zel5"});
        BuilderBoxes shown;
        QCOMPARE(PickSavedReport(b.ctx, "bobQuery", b.start.fields, choice, shown),
                 SavedReportAction::Loaded);
        QCOMPARE(choice.fieldCaptions(), QStringList("Zel4"));
        // Loading restores the boxes saved with the report. Keep was not set when it was saved, so
        // it comes back off.
        QVERIFY(shown.group && !shown.suppress && shown.includeRemoved && !shown.keep);

        QCOMPARE(PickSavedReport(b.ctx, "Gone", b.start.fields, choice, shown),
                 SavedReportAction::None);
        QCOMPARE(b.prompter.messages().last(),
                 QStringLiteral("Sorry - There is no trace of this Report"));

        // The superuser is offered the deletion instead.
        b.ctx.session.LoginId = "superuser";
        b.prompter.answers << Prompter::Yes;
        QCOMPARE(PickSavedReport(b.ctx, "bobQuery", b.start.fields, choice, shown),
                 SavedReportAction::Deleted);
        QCOMPARE(b.prompter.messages().mid(b.prompter.messages().size() - 2),
                 QStringList(
                     {"Are you sure you wish to delete this query?", "bobQuery has been deleted"}));
        QVERIFY(SavedReports(b.db()).names().isEmpty());
    }

    void tooManyFieldsToStore() {
        Builder b;
        BuilderChoice c;
        // Twelve long captions make a caption string too long to store. The save is refused after
        // the name is given, and no row is written.
        for (int i = 0; i < 12; ++i)
            c.add({QStringLiteral("A long caption number %1").arg(i), "tblZelCards.Zel3"});
        b.prompter.answers << "Long";
        QVERIFY(!SaveNamedReport(b.ctx, c, {}, {}));
        QCOMPARE(
            b.prompter.messages().last(),
            QStringLiteral("Sorry this is too many fields to store\nTry selecting fewer fields"));
        QCOMPARE(b.prompter.titles().last(), QStringLiteral("ZelCards Report Designer"));
        QVERIFY(!SavedReports(b.db()).find("Long"));
    }

    void coloursImportedOnDemand() {
        Builder b;
        // EnsureColours fills tblColours on demand. A second call still returns true and leaves
        // the table non-empty.
        QVERIFY(EnsureColours(b.ctx));
        QVERIFY(b.scalar("SELECT count(*) FROM tblColours").toInt() > 0);
        QVERIFY(EnsureColours(b.ctx)); // a second time leaves them
    }
};

QTEST_GUILESS_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
