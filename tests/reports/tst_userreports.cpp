/*
 * Tests the user-defined reports made by the builder. StartBuilder lists the fields the builder
 * offers. The Cards fixture picks fields by caption into a BuilderChoice. RunBuilder, given empty
 * criteria and a set of BuilderBoxes, then yields either a PageModel report or a CSV file.
 * ChooseUserReport picks the kind of output from the memo, the CSV box and the field count, and
 * CsvText writes CSV bytes. The cards hold texts with commas, quotes, line breaks and accents to
 * test CSV quoting.
 */
#include "ProjectFixture.h"
#include "reports/BuilderSession.h"
#include "reports/UserReports.h"

#include <QFile>
#include <QtTest>

using namespace zel;
using namespace zel::report;

namespace {

// The UTF-8 byte order mark that CSV output starts with; the checks skip its three bytes with
// mid(3).
const QByteArray kBom("\xEF\xBB\xBF");

// Cards whose texts hold what breaks a naive CSV file: separators, quotes, line breaks and
// accents.
struct Cards : ProjectFixture {
    Cards() {
        ctx.session.LanguageAbbrev = QStringLiteral("ENG");
        ctx.texts.SystemTitle = QStringLiteral("Service Board");
        db().execute("UPDATE tblPanel SET Display_name = 'Panel ' & Panel");
        // Renames two field captions, so pick can ask for "Customer" and "Engineer".
        db().execute("UPDATE tblTCA SET Display_name = 'Customer' WHERE Zel_Cardname = 'lblZel3'");
        db().execute("UPDATE tblTCA SET Display_name = 'Engineer' "
                     "WHERE Zel_Cardname = 'lblOwning_Panel'");
        card(1, "Smith, Jones & Co", "Ring first, then \"knock\"\nback door");
        card(1, "Müller Straße", "Café crème");
        card(2, "Plain", "");
        start = StartBuilder(ctx);
    }
    void card(int panel, const QString& customer, const QString& memo) {
        insertCard({{"Owning_Panel", panel},
                    {"Zel_Start", QDate(2007, 3, 14)},
                    {"Zel_End", QDate(2007, 3, 14)},
                    {"Zel3", customer},
                    {"Zel_memo", memo.isEmpty() ? QVariant() : QVariant(memo)},
                    {"Removed", false}});
    }
    // Goes through the captions in the order given and adds each field whose caption matches. An
    // unknown caption adds nothing.
    BuilderChoice pick(const QStringList& captions) {
        BuilderChoice c;
        for (const QString& caption : captions)
            for (const BuilderField& f : start.fields)
                if (f.caption == caption) c.add(f);
        return c;
    }
    BuilderOutcome run(const BuilderChoice& c, const BuilderBoxes& boxes) {
        return RunBuilder(ctx, c, BuilderCriteria(), boxes, start.fields);
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    BuilderStart start;
};

} // namespace

class TestUserReports : public QObject {
    Q_OBJECT
private slots:
    void outputKind_data() {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("kind");
        // Up to five fields give portrait, six or seven give landscape, and eight give CSV. The
        // memo or the CSV box forces CSV whatever the count.
        QTest::newRow("five") << false << false << 5 << int(UserReportKind::Portrait);
        QTest::newRow("six") << false << false << 6 << int(UserReportKind::Landscape);
        QTest::newRow("seven") << false << false << 7 << int(UserReportKind::Landscape);
        QTest::newRow("eight") << false << false << 8 << int(UserReportKind::Csv);
        QTest::newRow("memo") << true << false << 2 << int(UserReportKind::Csv);
        QTest::newRow("asked") << false << true << 1 << int(UserReportKind::Csv);
    }
    void outputKind() {
        QFETCH(bool, memo);
        QFETCH(bool, csv);
        QFETCH(int, fields);
        QFETCH(int, kind);
        QCOMPARE(int(ChooseUserReport(memo, csv, fields)), kind);
    }

    void csvQuotesWhatWouldSplit() {
        ReportRows rows;
        rows.columns = {"a", "b", "c", "d", "e"};
        rows.rows.push_back(
            {"Smith, Jones", "say \"hi\"", "two\r\nlines", QDate(2007, 3, 14), "Müller"});
        rows.rows.push_back({QVariant(), true, QTime(9, 30), 12, "plain"});
        // The given headers replace the rows' own column names in the first line.
        const QByteArray out = CsvText({"Customer", "Memo, notes", "c", "d", "e"}, rows, 5);
        QVERIFY(out.startsWith(kBom));
        // Fields holding a comma, a quote or a line break are quoted, with inner quotes doubled.
        // Dates come out as yyyy-MM-dd, true as "True", times as hh:mm:ss and null as nothing.
        // Every line ends in CR LF.
        QCOMPARE(QString::fromUtf8(out.mid(3)),
                 QStringLiteral("Customer,\"Memo, notes\",c,d,e\r\n"
                                "\"Smith, Jones\",\"say \"\"hi\"\"\",\"two\r\nlines\",2007-03-14,"
                                "Müller\r\n"
                                ",True,09:30:00,12,plain\r\n"));
    }

    void csvFileFromTheBuilder() {
        Cards c;
        BuilderBoxes boxes;
        boxes.csv = true; // with grouping asked for too: it is switched off
        const QString file = c.file("Out.csv");
        // Yes continues past the CSV notice; the file name then answers the save dialog.
        c.prompter.answers << Prompter::Yes << file;
        const BuilderOutcome out = c.run(c.pick({"Customer", "Memo field"}), boxes);
        QCOMPARE(out.csvFile, file);
        QCOMPARE(c.prompter.calls[0].text,
                 QStringLiteral("You have selected Output to csv so a CSV file will be created.\n"
                                "Use a spreadsheet or something similar to handle the data\n\n"
                                "Continue ?"));
        QCOMPARE(c.prompter.calls[1].kind, QStringLiteral("save"));
        // The proposed name comes from the project file with a .csv ending, followed by the CSV
        // filter.
        QCOMPARE(c.prompter.calls[1].text, c.file("Board.csv") + "|csv Files (*.csv)");
        QCOMPARE(c.prompter.messages().last(), "A CSV file has been created called " + file);
        // The memo's line break stays a bare \n inside its quotes. "Smith, Jones & Co" is quoted
        // for its comma.
        QCOMPARE(QString::fromUtf8(c.read(file).mid(3)),
                 QStringLiteral("Customer,Memo field\r\n"
                                "\"Smith, Jones & Co\",\"Ring first, then \"\"knock\"\"\nback "
                                "door\"\r\n"
                                "Müller Straße,Café crème\r\n"
                                "Plain,\r\n"));
    }

    void csvRefusalsLeaveNoFile() {
        Cards c;
        const QString file = c.file("Out.csv");
        // The memo with grouping: no CSV file can be grouped.
        QVERIFY(!c.run(c.pick({"Customer", "Memo field"}), BuilderBoxes()).csvFile.size());
        QCOMPARE(c.prompter.messages(),
                 QStringList("You can not group in a csv file please uncheck the Group The "
                             "Report field"));
        // The save dialog cancelled.
        BuilderBoxes boxes;
        boxes.group = false;
        // An empty answer cancels the save dialog.
        c.prompter.answers << Prompter::Yes << QString();
        QVERIFY(c.run(c.pick({"Customer", "Memo field"}), boxes).csvFile.isEmpty());
        QCOMPARE(c.prompter.messages().last(), QStringLiteral("Create CSV file abandoned"));
        // A folder that does not exist.
        c.prompter.answers << Prompter::Yes << c.file("missing/Out.csv");
        QVERIFY(c.run(c.pick({"Customer", "Memo field"}), boxes).csvFile.isEmpty());
        QVERIFY(c.prompter.messages().last().startsWith("Can't create the file."));
        // None of the three refusals left a file behind.
        QVERIFY(!QFile::exists(file));
    }

    void allFieldsCsvHasEveryColumn() {
        Cards c;
        BuilderBoxes boxes;
        boxes.group = false;
        const QString file = c.file("All.csv");
        c.prompter.answers << Prompter::Yes << file;
        QCOMPARE(c.run(c.pick({"All fields"}), boxes).csvFile, file);
        QVERIFY(c.prompter.calls[0].text.startsWith(
            "You have included the memo field in your selection,\nso a CSV file"));
        const QStringList lines =
            QString::fromUtf8(c.read(file).mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QVERIFY(lines[0].endsWith(",Zel_memo"));
        // 36 commas make 37 columns, the last being the memo.
        QCOMPARE(lines[0].count(','), 36);
        // Splitting on CR LF leaves the memo's bare \n inside its line: a header plus three cards.
        QCOMPARE(lines.size(), 1 + 3); // the line break in a memo stays inside its quotes
    }

    void groupedPortraitBreaksPerPanel() {
        Cards c;
        // With default boxes and two fields, the result is a grouped portrait report.
        const BuilderOutcome out = c.run(c.pick({"Engineer", "Customer"}), BuilderBoxes());
        QVERIFY(out.report);
        const PageModel& m = *out.report;
        QCOMPARE(m.name, QStringLiteral("rptUserPGroup"));
        QCOMPARE(m.orientation, Orientation::Portrait);
        QCOMPARE(int(m.pages.size()), 2);
        // The first field, Engineer, is Owning_Panel, and it groups the report under each panel's
        // display name.
        QCOMPARE(m.texts("txtGroup"), QStringList({"Panel 1", "Panel 2"}));
        // Column 1 stands in the group header only.
        QVERIFY(m.texts("txtField_1").isEmpty());
        QCOMPARE(m.texts("txtField_2"),
                 QStringList({"Müller Straße", "Smith, Jones & Co", "Plain"}));
        QCOMPARE(m.pages[0].find("lblTitle")->text,
                 QStringLiteral("Service Board - Displayed Date Only"));
        QCOMPARE(m.texts("lblHeading_1").first(), QStringLiteral("Engineer"));
        // Only two fields were chosen, so the third heading is blank.
        QCOMPARE(m.texts("lblHeading_3").first(), QString());
        QCOMPARE(m.texts("lblPage"), QStringList({"1 of 2", "2 of 2"}));
    }

    void landscapeOfSixUngrouped() {
        Cards c;
        BuilderBoxes boxes;
        boxes.group = false;
        // With no date criterion and removed cards included, the title reads "No Date Criteria
        // with Removed".
        boxes.useDate = false;
        boxes.includeRemoved = true;
        const BuilderOutcome out =
            c.run(c.pick({"Customer", "Engineer", "Zel4", "Zel5", "Zel6", "As Entered"}), boxes);
        QVERIFY(out.report);
        QCOMPARE(out.report->name, QStringLiteral("rptUserL"));
        QCOMPARE(out.report->orientation, Orientation::Landscape);
        QCOMPARE(int(out.report->pages.size()), 1);
        // All three cards fit on the one landscape page.
        QCOMPARE(out.report->texts("txtField_1").size(), 3);
        QCOMPARE(out.report->pages[0].find("lblTitle")->text,
                 QStringLiteral("Service Board No Date Criteria with Removed"));
        QCOMPARE(out.report->pages[0].find("lblFooter")->text,
                 QStringLiteral("User Defined Report"));
    }

    void nothingFound() {
        Cards c;
        // No card matches this date, so there is no report, only the message.
        c.ctx.view.SelectedDate = QDate(2001, 1, 1);
        QVERIFY(!c.run(c.pick({"Customer"}), BuilderBoxes()).report);
        QCOMPARE(c.prompter.messages(), QStringList(" No ZelCards found. Try again"));
    }
};

QTEST_GUILESS_MAIN(TestUserReports)
#include "tst_userreports.moc"
