/*
 * Runs zelcards as a separate process on a sample project created once in a temporary directory.
 * It checks the report command's exit code, its standard output and error, and the files it
 * writes. PDF text is read back with pdftotext when that tool is installed; otherwise the text
 * checks are skipped. An '@' in an argument list stands for the temporary directory and is
 * replaced before each run.
 */
#include "RunProgram.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProgramRun;

Run zelcards(const QStringList& args) { return RunZelcards(args); }

} // namespace

// The headless report: the PDF a user would print, read back with the PDF tools.
class TestReportCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString project_;
    // Today's date in ISO form, used because the sample board's cards are made around the day the
    // project is created.
    QString today_ = QDate::currentDate().toString(Qt::ISODate);

    // Returns pdftotext's layout-keeping text of the PDF, read from its standard output. Any page
    // arguments go before the file name.
    QString pdfText(const QString& pdf, const QStringList& pages = {}) {
        const Run run = RunProgram(QStandardPaths::findExecutable("pdftotext"),
                                pages + QStringList{"-layout", pdf, "-"});
        return run.out;
    }

private slots:
    void initTestCase() {
        project_ = dir_.filePath("sample.mdb");
        // The sample board's cards are around the day it is made.
        const Run run = zelcards({"create-project", project_, "--sample"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }

    void writesTheReportAsAPdf() {
        const QString pdf = dir_.filePath("list.pdf");
        const Run run =
            zelcards({"report", project_, "rptAllbyDay", "--date", today_, "--pdf", pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Standard output must be exactly the page-count line, as in '3 pages\n'. If it does not
        // match, the page count is 0 and the next check fails.
        const int pages =
            QRegularExpression("^(\\d+) pages?\\n$").match(run.out).captured(1).toInt();
        QVERIFY2(pages >= 1, qPrintable(run.out));
        QVERIFY(QFile::exists(pdf));

        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(QChar('\f')), pages); // a form feed ends each page
        QVERIFY(text.contains("Standard Report"));
        QVERIFY(text.contains(QStringLiteral("1 of %1").arg(pages)));
        QVERIFY(text.contains(QStringLiteral("%1 of %1").arg(pages)));
        // The first line is the board's title; the time-banded sample lists times.
        QVERIFY2(text.contains(QRegularExpression("\\b\\d\\d:\\d\\d\\s+\\d\\d:\\d\\d\\b")),
                 qPrintable(text.left(600)));

        // The card report prints a card to a page, with its notes area.
        const QString cards = dir_.filePath("cards.pdf");
        const Run cardRun =
            zelcards({"report", project_, "rptZelCard", "--date", today_, "--pdf", cards});
        QVERIFY2(cardRun.exitCode == 0, qPrintable(cardRun.err));
        const QString cardText = pdfText(cards);
        const int cardPages = cardText.count(QChar('\f'));
        QVERIFY(cardPages > 1);
        // Each card page carries exactly one 'Notes:' label.
        QCOMPARE(cardText.count("Notes:"), cardPages);
    }

    // The report builder's reports: a CSV file a spreadsheet reads, and a grouped PDF.
    void builderReports() {
        const QString csv = dir_.filePath("cards.csv");
        const Run run = zelcards({"report", project_, "builder", "--fields",
                                  "As Entered;Memo field", "--criteria", "none", "--csv", csv});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.startsWith("\xEF\xBB\xBF"
                                "As Entered,Memo field\r\n"));
        // More than two CRLF line ends means the header row plus at least two card rows.
        QVERIFY(text.count("\r\n") > 2);

        const QString pdf = dir_.filePath("grouped.pdf");
        const Run printed =
            zelcards({"report", project_, "builder", "--fields", "Colour;As Entered", "--criteria",
                      "none", "--group", "--suppress", "--pdf", pdf});
        QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
        QVERIFY(printed.out.contains(QRegularExpression("^\\d+ pages?\\n$")));
        QVERIFY(QFile::exists(pdf));

        // Each refused run must exit with code 1 and print its message after 'zelcards report: '
        // on standard error. A memo field must go to CSV, so asking for a PDF is refused.
        for (const auto& [args, message] :
             {std::pair{QStringList{"--fields", "Nope", "--csv", "@/x.csv"}, "no field Nope"},
              std::pair{QStringList{"--saved", "Gone", "--csv", "@/x.csv"}, "no saved report Gone"},
              std::pair{
                  QStringList{"--fields", "Memo field", "--criteria", "none", "--pdf", "@/x.pdf"},
                  "these fields make a CSV file: give --csv"}}) {
            QStringList all = QStringList{"report", project_, "builder"} + args;
            all.replaceInStrings("@", dir_.path());
            const Run refused = zelcards(all);
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(refused.err.contains(QString("zelcards report: ") + message),
                     qPrintable(refused.err));
        }
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no cards that day")
            << QStringList{"rptZelCard", "--date", "1990-01-01", "--pdf", "@/none.pdf"}
            << "zelcards report: No ZelCards found. Try again\n";
        QTest::newRow("unknown report")
            << QStringList{"rptOther", "--pdf", "@/x.pdf"}
            << "zelcards report: the reports are rptZelCard, rptAllbyDay and builder\n";
        // Writing the report over the project file itself is refused.
        QTest::newRow("over the project") << QStringList{"rptAllbyDay", "--pdf", "@/sample.mdb"}
                                          << "zelcards report: will not write the report to "
                                             "@/sample.mdb: it is the project\n";
        QTest::newRow("no output") << QStringList{"rptAllbyDay", "--date", "2007-03-14", "--x", "y"}
                                   << "zelcards report: unknown option --x\n";
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        args.replaceInStrings("@", dir_.path());
        // The project's bytes are read before the run and compared after it, so a refused run must
        // leave the project unchanged and must not write none.pdf.
        const QByteArray before = [this] {
            QFile f(project_);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Run run = zelcards(QStringList{"report", project_} + args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.endsWith(message.replace("@", dir_.path())), qPrintable(run.err));
        QFile f(project_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(!QFile::exists(dir_.filePath("none.pdf")));
    }
};

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
