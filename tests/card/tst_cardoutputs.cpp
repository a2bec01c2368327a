/*
 * Checks the per-card text file and the one-card report built from a card's row, the project's
 * aliases, colour names, panel names and its history table. CardBoard sets up a UK-English project
 * with one fully filled card and its creation row, and reads back the file written at
 * CardDetailsPath. expectedText builds the whole expected file with the reference left as %1, so
 * each test fills it with .arg(ref). The tests then change one input at a time, dropping a table,
 * a name or the card itself, and check the fallback text, the warnings given and whether the file
 * was opened.
 */
#include "OpenedUrls.h"
#include "ProjectFixture.h"
#include "card/CardOutputs.h"

#include <QFile>
#include <QLocale>
#include <QtTest>

using namespace zel;

namespace {

// The card's start day; its end is the next day.
const QDate kDay(2007, 3, 14);

// A project with colour names, a named panel 3, three aliases (of 8, 12 and 6 characters)
// and a card with its creation row in the history.
struct CardBoard : ProjectFixture {
    // Collects the URLs opened during a test, so tests can see whether the written file was shown.
    OpenedUrls opened;
    int ref = 0;

    CardBoard() {
        ctx.session.LanguageAbbrev = "ENG";
        ctx.texts.SystemTitle = "Service Board";
        // A colour table naming 255 as Red, so the card's colour prints as a name.
        db().execute("CREATE TABLE tblColours (ColNum LONG, ColDesc TEXT(50))");
        db().execute("INSERT INTO tblColours (ColNum, ColDesc) VALUES (255, 'Red')");
        db().execute("UPDATE tblPanel SET Display_name = 'Vans' WHERE Panel = 3");
        alias("lblZel3", "Engineer");
        alias("lblZel4", "Site Address");
        alias("lblZel5", "Phone");
        // Panel 3, completed, colour 255, start and end times, three aliased fields and a two-line
        // memo.
        ref = insertCard({{"Owning_Panel", 3},
                          {"Completed", true},
                          {"Removed", false},
                          {"Colour", 255},
                          {"Zel_Start", kDay},
                          {"Zel_End", kDay.addDays(1)},
                          {"Start_Time", QTime(10, 0)},
                          {"End_Time", QTime(11, 30)},
                          {"Zel3", "Ann"},
                          {"Zel4", "1 High St"},
                          {"Zel20", "last"},
                          {"Zel_memo", "Gate code 4\nRing twice"}});
        // The card's creation row in the history, 12 March 2007 08:15, which the file's first line
        // reports.
        db().execute(QString("INSERT INTO tblTrovi (ZelTrovi, From_Panel, On_Date, On_Time) "
                             "VALUES (%1, 0, #3/12/2007#, #08:15:00#)")
                         .arg(ref));
    }
    void alias(const QString& label, const QString& caption) {
        // Gives a label a caption and marks it shown; the caption is spliced into the SQL as text.
        db().execute("UPDATE tblTCA SET Display_name = '" + caption +
                     "', Showme = True WHERE Zel_Cardname = '" + label + "'");
    }
    QString written() {
        // Empty when the file is missing or cannot be read.
        QFile f(CardDetailsPath(path, ref));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Lines are joined by CR LF and end with one; captions are right-aligned to ten characters, Zel6
// to Zel19 have no value, and the second memo line has no caption.
QString expectedText(const QString& first, const QString& colourLine, const QString& panel) {
    QStringList lines = {first,
                         "Index #   : %1 ",
                         colourLine,
                         " Zel_Start: 14/03/2007",
                         "   Zel_End: 15/03/2007",
                         "Start_Time: 10:00",
                         "  End_Time: 11:30",
                         "Owning_Panel: " + panel,
                         "   Removed: No",
                         " Completed: Yes",
                         "  Engineer: Ann",
                         "Site Address: 1 High St",
                         "     Phone: "};
    // For example, 'Zel6' is padded with six blanks to reach ten characters.
    for (int zel = 6; zel <= 19; ++zel)
        lines << QString("Zel%1").arg(zel).rightJustified(10) + ": ";
    lines << "     Zel20: last"
          << "Memo      : Gate code 4"
          << "Ring twice";
    return lines.join("\r\n") + "\r\n";
}

} // namespace

class TestCardOutputs : public QObject {
    Q_OBJECT

private slots:
    // UK English, so dates print as dd/MM/yyyy.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void fileNamedAfterTheProject() {
        // The extension is replaced by _<ref>.txt, and a path without one has it appended.
        QCOMPARE(CardDetailsPath("/data/board.mdb", 57), QString("/data/board_57.txt"));
        QCOMPARE(CardDetailsPath("/data/board", 57), QString("/data/board_57.txt"));
    }

    // The whole file of one card: the creation line, captions right-aligned to ten (an
    // 8-character one after two blanks, a 12-character one as it is), CR LF everywhere.
    void wholeFile() {
        CardBoard b;
        WriteCardDetails(b.ctx, b.ref);
        // Nothing was asked or warned.
        QCOMPARE(b.prompter.calls.size(), 0);
        // The created line carries the history row's TroviID, then its date and time.
        const QString created = QString("Created   : %1 12/03/2007 08:15")
                                    .arg(b.scalar("SELECT TroviID FROM tblTrovi").toInt());
        QCOMPARE(b.written(), expectedText(created, "Colour    : Red", "Vans").arg(b.ref));
        // The file is opened once after writing.
        QCOMPARE(b.opened.urls, QList<QUrl>{QUrl::fromLocalFile(CardDetailsPath(b.path, b.ref))});
    }

    // No colour name, no panel name, no history table, American spelling.
    void fallbacks() {
        // Without tblTrovi the first line reads 'Generated' with user bob and 14/03/2007 09:00;
        // ENU spells Color, a missing colour name prints Null, and a null panel name falls back to
        // the number 3.
        CardBoard b;
        b.ctx.session.LanguageAbbrev = "ENU";
        b.db().execute("DELETE FROM tblColours");
        b.db().execute("UPDATE tblPanel SET Display_name = Null WHERE Panel = 3");
        b.db().execute("DROP TABLE tblTrovi");
        WriteCardDetails(b.ctx, b.ref);
        QCOMPARE(
            b.written(),
            expectedText("Generated : bob 14/03/2007 09:00", "Color     : Null", "3").arg(b.ref));
    }

    void writtenTwiceReplaces() {
        CardBoard b;
        // With tblTrovi present but empty there is no first line at all, so the file starts at
        // Index #.
        b.db().execute("DELETE FROM tblTrovi");
        WriteCardDetails(b.ctx, b.ref);
        const QString before = b.written();
        QVERIFY(before.startsWith("Index #"));
        b.db().execute(QString("UPDATE tblZelCards SET Zel3 = 'Bo' WHERE Zel_Ref = %1").arg(b.ref));
        WriteCardDetails(b.ctx, b.ref);
        QString after = before;
        // Only the changed field differs: the second write replaces the file and opens it again.
        after.replace("  Engineer: Ann", "  Engineer: Bo");
        QCOMPARE(b.written(), after);
        QCOMPARE(b.opened.urls.size(), 2);
    }

    void missingColourTable() {
        CardBoard b;
        b.db().execute("DROP TABLE tblColours");
        WriteCardDetails(b.ctx, b.ref);
        // Two warnings under the same title, the missing-table hint and the general error naming
        // ZelTop Print; no file is left and nothing is opened.
        QCOMPARE(b.prompter.titles(), QStringList(2, "Printing ZelCard Details in txt file"));
        QCOMPARE(b.prompter.messages()[0],
                 "It is likely that this error has occurred because of the absence of a table\n"
                 "If you use Report Builder and select some fields and then come back, it should "
                 "be ok\n\nPlease report this error to the On Site Administrator.");
        QVERIFY(b.prompter.messages()[1].startsWith("An unexpected error has occurred."));
        QVERIFY(b.prompter.messages()[1].endsWith("Error found during module ZelTop Print"));
        QVERIFY(!QFile::exists(CardDetailsPath(b.path, b.ref)));
        QVERIFY(b.opened.urls.isEmpty());
    }

    void unwritableFolder() {
        CardBoard b;
        // A folder at the file's path makes the write fail.
        QVERIFY(QDir().mkdir(CardDetailsPath(b.path, b.ref))); // a folder where the file goes
        WriteCardDetails(b.ctx, b.ref);
        QCOMPARE(b.prompter.titles(), QStringList("Printing ZelCard Details in txt file"));
        // The message names the path with native separators.
        QVERIFY(b.prompter.messages()[0].startsWith(
            "The card's details could not be written to " +
            QDir::toNativeSeparators(CardDetailsPath(b.path, b.ref))));
        QVERIFY(b.opened.urls.isEmpty());
    }

    void unknownCard() {
        CardBoard b;
        // A reference with no card gives only the not-found message, leading space included.
        WriteCardDetails(b.ctx, b.ref + 1);
        QCOMPARE(b.prompter.messages(), QStringList(" No ZelCards found. Try again"));
        QVERIFY(b.opened.urls.isEmpty());
    }

    // The one-card report: the card's page titled with its reference, every field bound.
    void cardReport() {
        CardBoard b;
        // Builds the report model rather than a file; the result is empty when the card is not
        // found.
        const auto m = CardReport(b.ctx, b.ref);
        QVERIFY(m);
        QCOMPARE(m->name, QString("rptZelCard"));
        QCOMPARE(int(m->pages.size()), 1);
        const report::Page& page = m->pages[0];
        QCOMPARE(page.find("lblTitle")->text, QString("Service Board - #%1").arg(b.ref));
        QCOMPARE(page.find("lblPage")->text, QString("1 of 1"));
        // Fields are bound by index: 0 is the start date, 9 the panel name, 2 Zel3, 22 Zel20 and
        // 24 the reference.
        QCOMPARE(page.find("txtValue_0")->text, QString("14/03/2007"));
        QCOMPARE(page.find("txtValue_9")->text, QString("Vans"));
        QCOMPARE(page.find("txtValue_2")->text, QString("Ann"));
        QCOMPARE(page.find("txtValue_22")->text, QString("last"));
        QCOMPARE(page.find("txtValue_24")->text, QString::number(b.ref));
        QCOMPARE(page.find("lblCaption_7")->text, QString("Engineer"));
        QVERIFY(b.prompter.calls.isEmpty());

        // A card whose panel has no row is not found.
        b.db().execute(
            QString("UPDATE tblZelCards SET Owning_Panel = 42 WHERE Zel_Ref = %1").arg(b.ref));
        QVERIFY(!CardReport(b.ctx, b.ref));
        QCOMPARE(b.prompter.messages(), QStringList(" No ZelCards found. Try again"));
    }
};

QTEST_MAIN(TestCardOutputs)
#include "tst_cardoutputs.moc"
