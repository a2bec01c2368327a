/*
 * Runs statements of the program's SQL dialect against one fixture and compares the rows they
 * return, joined by rowsOf with | between values and Null for nulls. It also covers the DatePart
 * rule in code and in SQL, the helpers that write and read literals, the error numbers of refused
 * statements, and the rounding of values written to whole-number columns. One Connection serves
 * the whole class and tests run in their declared order, so a test that changes the fixture either
 * restores it or drops its own table; the tblFlip ranks set in joinsAndDuplicateNames stay for the
 * tests after it.
 */
#include "DbFixture.h"
#include "ErrorOf.h"

#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/JetSql.h"
#include "db/SqlText.h"

#include <QLocale>
#include <QtTest>

using namespace zel;

// Statements of the program's dialect against a small fixture: what matters is the rows
// they return, not the text they become.
class TestJetSql : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Created once in initTestCase and shared by every test.
    Connection db;

private slots:
    void initTestCase() {
        // The UK locale makes format(..., 'Short date') write the day first, as in 14/03/2007.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        db.create(dir.filePath(QStringLiteral("fixture.mdb")));
        buildFixture(db);
    }

    void statements_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("rows");
        // Each row gives a statement and the rows it must return, as rowsOf joins them.
        auto row = [](const char* name, const char* sql, QStringList rows) {
            QTest::newRow(name) << QString::fromLatin1(sql) << rows;
        };
        // A #...# literal is month first; the two-digit year 07 falls in the 00-29 window, so it
        // is 2007.
        row("two-digit date literal", "SELECT Zel_Ref FROM tblZelCards WHERE Zel_Start = #03/14/07# ORDER BY Zel_Ref",
            {"1", "2", "3"});
        row("four-digit literal and True/False",
            "select zel_ref from tblzelcards where Zel_Start = #03/14/2007# and Removed = False order by 1",
            {"1", "2"});
        // Yes is read as True; card 3 is the only removed card.
        row("Yes", "SELECT Zel_Ref FROM tblZelCards WHERE Removed = Yes", {"3"});
        // AND binds before OR, so each side of the OR, with or without brackets, is one branch of
        // its own.
        row("date range with OR branches",
            "SELECT Zel_Ref FROM tblZelCards where tblZelCards.Zel_Start = #03/15/07# and tblzelCards.Removed = False"
            " OR (tblZelCards.Zel_Start <= #03/15/07# and tblZelCards.Zel_End >= #03/15/07#)"
            " and tblzelCards.Removed = False ORDER BY tblZelCards.Owning_Panel,tblZelCards.Zel_Start,"
            "tblZelCards.Start_Time,tblZelCards.Zel_Ref;",
            {"2", "4"});
        row("time literal", "SELECT Zel_Ref FROM tblZelCards WHERE Start_Time < #09:00:00#", {"2"});
        row("DatePart month and year",
            "SELECT Zel_Ref FROM tblZelCards WHERE DatePart('m',tblZelCards.Zel_Start) = 3 and "
            "DatePart('yyyy',tblZelCards.Zel_Start) = 2007 and Removed = False",
            {"1", "2", "4"});
        // With weeks starting Monday (2) and week 1 holding 1 January (0), 2006-12-31 is week 53,
        // as a row of datePart_data also shows.
        row("DatePart week across New Year",
            "SELECT Zel_Ref FROM tblZelCards WHERE DatePart('ww',tblZelCards.Zel_Start, 2,0) = 53 "
            "and DatePart('yyyy',tblZelCards.Zel_Start) = 2006",
            {"5"});
        row("DatePart quarter", "SELECT Zel_Ref FROM tblZelCards WHERE DatePart('q',Zel_Start) = 4", {"5"});
        // count(*)Desc is accepted with no space; the panel with the most active cards has 2.
        row("TOP with grouping and count(*)Desc",
            "SELECT Top 1 count(*) as slotsnumreq from tblZelCards where tblzelCards.Removed = False"
            " GROUP BY tblZelCards.Owning_Panel order by count(*)Desc",
            {"2"});
        // Like matches without regard to case, with % as the wildcard; * is not a wildcard, so
        // 'Sm*' matches nothing.
        row("Like ignores case", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Like '%MIT%' ORDER BY Zel_Ref",
            {"1", "3"});
        row("Like takes * literally", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Like 'Sm*'", {});
        row("= ignores case", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = 'JONES'", {"2"});
        row("Is Null", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Is Null", {"5"});
        // Card 5's Null Zel3 is left out because a comparison with Null is not true.
        row("<> and apostrophe", "SELECT Zel3 FROM tblZelCards WHERE Zel3 <> 'Smith' ORDER BY Zel_Ref",
            {"jones", "Brown", "O'Brien"});
        // The sort ignores case, so jones falls between Brown and O'Brien; Smith's highest card is
        // 3.
        row("Max and GROUP BY",
            "SELECT Zel3 as reqdinfo, Max(tblZelCards.Zel_Ref) AS MaxOfZel_Ref From tblZelCards WHERE Zel3 is not null"
            " GROUP BY Zel3 ORDER BY Zel3, Max(Zel3) DESC;",
            {"Brown|4", "jones|2", "O'Brien|6", "Smith|3"});
        row("format Short date", "SELECT format(Zel_Start, 'Short date') FROM tblZelCards WHERE Zel_Ref = 1",
            {"14/03/2007"});
        // A bare table name reads the whole table in stored order: sorted, zzzzzzbob would come
        // first.
        row("bare table name keeps stored order", "tblOrg", {"zzzzzzzz project|me|False", "zzzzzzbob|bob|False"});
        // Five of the six cards are not removed.
        row("view", "SELECT count(*) FROM qryAllRecs WHERE Removed = False", {"5"});
        row("DISTINCT", "SELECT DISTINCT Owning_Panel FROM tblZelCards ORDER BY Owning_Panel", {"1", "2", "3"});
        row("SELECT ALL", "SELECT ALL Zel3 FROM tblZelCards WHERE Zel_Ref = 1", {"Smith"});
        row("SELECT ALL TOP", "SELECT ALL TOP 1 Zel_Ref FROM tblZelCards ORDER BY Zel_Ref DESC", {"6"});
        // -- is two minus signs, also where True becomes a negative number.
        row("minus minus", "SELECT Zel_Ref--1 FROM tblZelCards WHERE Zel_Ref = 2", {"3"});
        // True is -1, so 2-True is 3.
        row("minus True", "SELECT Zel_Ref-True FROM tblZelCards WHERE Zel_Ref = 2", {"3"});
        // & joins texts, below arithmetic and above comparison; Null is an empty text unless
        // both sides are Null.
        row("& joins", "SELECT Zel3 & ' of ' & Zel4 FROM tblZelCards WHERE Zel_Ref = 1", {"Smith of London"});
        row("& with one Null", "SELECT 'a' & Zel3 & Zel4 FROM tblZelCards WHERE Zel_Ref = 5", {"a"});
        row("& of Nulls", "SELECT Zel3 & Zel4 FROM tblZelCards WHERE Zel_Ref = 5", {"Null"});
        // Worked: (1 + 2) & (3 - 4) is "3" & "-1", which is 3-1.
        row("& below + and -", "SELECT 1 + 2 & 3 - 4", {"3-1"});
        // Parsed as (Zel3 & Zel4) = 'SmithLondon'.
        row("& above =", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 & Zel4 = 'SmithLondon'", {"1"});
        row("& in Like", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Like '%' & 'MIT' & '%' ORDER BY 1",
            {"1", "3"});
        // For card 2: upper('jones') is JONES, (2 * 2 & 'x') is 4x, and Max(Zel4) is Leeds.
        row("& of calls and brackets",
            "SELECT upper(Zel3) & (Zel_Ref * 2 & 'x') & Max(Zel4) FROM tblZelCards WHERE Zel_Ref = 2",
            {"JONES4xLeeds"});
        // The ) and -- sit between the # marks and are taken as part of that literal, not as a
        // bracket or a comment; the statement runs and returns no rows.
        row("date literal in a pragma", "PRAGMA table_info(#tblFlip)--#)", {});
        // A NUL inside a quoted literal is kept in the value; the same character outside a literal
        // is refused in errors_data.
        QTest::newRow("NUL in a literal") << QStringLiteral("SELECT 'a%1b'").arg(QChar(0))
                                          << QStringList{QStringLiteral("a%1b").arg(QChar(0))};
    }

    void statements() {
        QFETCH(QString, sql);
        QFETCH(QStringList, rows);
        QCOMPARE(rowsOf(db, sql), rows);
    }

    void joinsAndDuplicateNames() {
        db.execute(QStringLiteral("DELETE * from tblFlip"));
        // One row for each distinct Zel3 of an active card: Null, Brown, jones, O'Brien and Smith,
        // five in all.
        QCOMPARE(db.execute(QStringLiteral("INSERT INTO tblFlip ( flipfield ) SELECT tblZelCards.Zel3 From tblZelCards "
                                           "where tblZelCards.Removed = False GROUP BY tblZelCards.Zel3")),
                 5); // a Null value gets its own row
        Recordset flip(db, QStringLiteral("Select * from tblFlip"));
        // Ranks 1 to 5 follow the recordset's order, so O'Brien gets 4 and Smith 5.
        for (int rank = 1; !flip.eof(); flip.moveNext(), ++rank) {
            flip.setValue(QStringLiteral("rank"), rank);
            flip.update();
        }
        // Re-analyse: the starred Owning_Panel gives way to the rank named explicitly.
        Recordset rs(db, QStringLiteral("SELECT qryAllRecs.*, tblFlip.rank AS Owning_Panel FROM tblFlip INNER JOIN "
                                        "qryAllRecs ON tblFlip.flipfield =  qryAllRecs.Zel3 where qryAllRecs.Zel_Ref = 6"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(QStringLiteral("Owning_Panel")).toInt(), 4); // Null, Brown, jones, O'Brien
        QCOMPARE(rs.value(QStringLiteral("Zel3")).toString(), QStringLiteral("O'Brien"));
        // Joins nested in parentheses, inner and left.
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT tblFlip.rank, tblZelCards.Zel_Ref FROM (tblFlip INNER JOIN tblZelCards "
                                           "ON tblFlip.flipfield = tblZelCards.Zel3) WHERE tblZelCards.Removed = False "
                                           "ORDER BY tblFlip.rank")),
                 QStringList({"2|4", "3|2", "4|6", "5|1"}));
        // Card 5's Null Zel3 finds no tblFlip row, so its rank is Null; both cards have a Null
        // Zel4, so the join to tblOrg adds no rows.
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT tblZelCards.Zel_Ref, tblFlip.rank FROM ((tblZelCards LEFT JOIN tblFlip "
                                           "ON tblZelCards.Zel3 = tblFlip.flipfield) LEFT JOIN tblOrg ON tblOrg.Owner = "
                                           "tblZelCards.Zel4) WHERE tblZelCards.Zel_Ref >= 5 ORDER BY 1")),
                 QStringList({"5|Null", "6|4"}));
        // An alias in apostrophes names the column.
        Recordset alias(db, QStringLiteral("SELECT Zel3 as 'Field 1' FROM tblZelCards WHERE Zel_Ref = 1"));
        QCOMPARE(alias.field(0).name, QStringLiteral("Field 1"));
    }

    void datePart_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("firstWeek");
        QTest::addColumn<int>("expected");
        // The row name puts the interval, the date in ISO form and both settings in the test's
        // output.
        auto row = [](const char* iv, QDate d, int fd, int fw, int e) {
            QTest::addRow("%s %s %d %d", iv, qPrintable(d.toString(Qt::ISODate)), fd, fw) << QString::fromLatin1(iv)
                                                                                        << d << fd << fw << e;
        };
        // Week numbers across year ends for weeks starting Sunday, Monday and Saturday.
        row("ww", QDate(2006, 12, 31), 1, 0, 53);
        row("ww", QDate(2007, 1, 1), 1, 0, 1);
        row("ww", QDate(2006, 12, 30), 1, 0, 52);
        row("ww", QDate(2006, 12, 31), 2, 0, 53);
        row("ww", QDate(2007, 1, 1), 2, 0, 1);
        row("ww", QDate(2007, 12, 31), 2, 0, 53);
        // With first week 2, week 1 is the first week with at least four days in the new year.
        // 2010-01-01 is a Friday in a Monday week holding only three 2010 days, so it counts as
        // 2009's week 53, and week 1 starts on Monday 4 January.
        row("ww", QDate(2010, 1, 1), 2, 2, 53);   // before the first four-day week: last year's week
        row("ww", QDate(2010, 1, 4), 2, 2, 1);
        row("ww", QDate(2009, 12, 31), 2, 2, 53);
        // With Saturday weeks, 1 January 2011 is a Saturday and starts week 1; in 2010, week 53
        // starts on Saturday 25 December, so the 24th is in week 52.
        row("ww", QDate(2011, 1, 1), 7, 0, 1);
        row("ww", QDate(2010, 12, 31), 7, 0, 53);
        row("ww", QDate(2010, 12, 24), 7, 0, 52);
        // 2007-03-14 is a Wednesday: day 4 of a Sunday week, 3 of a Monday week and 5 of a
        // Saturday week.
        row("w", QDate(2007, 3, 14), 1, 0, 4);
        row("w", QDate(2007, 3, 14), 2, 0, 3);
        row("w", QDate(2007, 3, 14), 7, 0, 5);
        // 31 + 28 + 14 is day 73.
        row("y", QDate(2007, 3, 14), 1, 0, 73);
        row("d", QDate(2007, 3, 14), 1, 0, 14);
        row("q", QDate(2007, 11, 1), 1, 0, 4);
    }

    // The same rule in SQL and in code, since the board computes week numbers both ways.
    void datePart() {
        QFETCH(QString, interval);
        QFETCH(QDate, date);
        QFETCH(int, firstDay);
        QFETCH(int, firstWeek);
        QFETCH(int, expected);
        QCOMPARE(zel::datePart(interval, date, firstDay, firstWeek), expected);
        // dateLiteral writes the date as a #...# literal, so the SQL form of DatePart receives the
        // same date as the code form.
        const QString sql = QStringLiteral("SELECT DatePart('%1', %2, %3, %4)")
                                .arg(interval, dateLiteral(date))
                                .arg(firstDay)
                                .arg(firstWeek);
        QCOMPARE(rowsOf(db, sql), QStringList{QString::number(expected)});
    }

    void literals() {
        QCOMPARE(quoteText(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
        QCOMPARE(dateLiteral(QDate(1898, 3, 1)), QStringLiteral("#03/01/1898#"));
        // Two-digit years follow the window 00-29 / 30-99; four digits are taken as written.
        QCOMPARE(parseJetLiteral(u"01/02/29").toDate(), QDate(2029, 1, 2));
        QCOMPARE(parseJetLiteral(u"01/02/30").toDate(), QDate(1930, 1, 2));
        QCOMPARE(parseJetLiteral(u"03/01/1898").toDate(), QDate(1898, 3, 1));
        QCOMPARE(parseJetLiteral(u"9:05:00 PM").toTime(), QTime(21, 5));
        QVERIFY(!parseJetLiteral(u"13/45/07").isValid());
        // A date 109 years back stays in its century through a statement.
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT count(*) FROM tblZelCards WHERE Zel_Start > ") +
                                dateLiteral(QDate(2007, 3, 14).addDays(-40000))),
                 QStringList{"6"});
    }

    void errors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<long>("number");
        QTest::newRow("missing table") << "SELECT * FROM tblNothing" << DbError::kObjectNotFound;
        QTest::newRow("missing view in join") << "SELECT * FROM tblFlip INNER JOIN qryNone ON 1=1"
                                              << DbError::kObjectNotFound;
        QTest::newRow("missing column") << "SELECT Zel99 FROM tblZelCards" << DbError::kNoValue;
        QTest::newRow("syntax") << "SELEKT * FROM tblZelCards" << DbError::kSyntax;
        QTest::newRow("bad date") << "SELECT * FROM tblZelCards WHERE Zel_Start = #14/45/07#" << DbError::kSyntax;
        QTest::newRow("unterminated text") << "SELECT * FROM tblZelCards WHERE Zel3 = 'abc" << DbError::kSyntax;
        QTest::newRow("unknown type") << "CREATE TABLE tblX (a WIDGET)" << DbError::kSyntax;
        QTest::newRow("text too long") << "UPDATE tblZelCards SET Zel3 = '1234567890123456789012345678901' WHERE Zel_Ref = 1"
                                       << DbError::kTooLong;
        // One statement per call, with nothing the engine would read as a comment or a parameter.
        const char* const refused[] = {
            ";",
            " ; ; ",
            "-- x",
            "/* c */",
            "SELECT TOP 1 Zel_Ref FROM tblZelCards -- note",
            "UPDATE tblZelCards SET Zel3 = 'x' WHERE Zel_Ref = 1 /* note */",
            "UPDATE tblZelCards SET Zel3 = 'x' WHERE Zel_Ref = 1; DROP TABLE tblFlip",
            "SELECT Zel_Ref FROM tblZelCards;;",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = ?",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = :name",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = @name",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = $name",
            "SELECT `Zel3` FROM tblZelCards",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel_Ref = 0x1",
            "SELECT 7 \\ 2",
        };
        for (const char* sql : refused)
            QTest::newRow(sql) << QString::fromLatin1(sql) << DbError::kSyntax;
        QTest::newRow("NUL outside a literal")
            << QStringLiteral("UPDATE tblZelCards SET Zel3 = 'x' WHERE Zel_Ref = 1%1 OR True").arg(QChar(0))
            << DbError::kSyntax;
    }

    void errors() {
        QFETCH(QString, sql);
        QFETCH(long, number);
        try {
            Recordset rs(db, sql);
            QFAIL("no error");
        } catch (const DbError& e) {
            // A refused statement must surface as a DbError with the expected number and a
            // description.
            QCOMPARE(e.number(), number);
            QVERIFY(!e.description().isEmpty());
        }
        // Afterwards card 1 still reads Smith and tblFlip still exists, so no part of a refused
        // statement ran, not even the DROP after the semicolon.
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT Zel3 FROM tblZelCards WHERE Zel_Ref = 1")), QStringList{"Smith"});
        QVERIFY(db.isTable(QStringLiteral("tblFlip")));
    }

    // A value written to a whole-number column, by a statement and by a recordset alike.
    void wholeNumberColumnsStoreRoundedIntegers_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");  // in statement form
        QTest::addColumn<QString>("stored"); // what reads back; "7" (unchanged) after an error
        QTest::addColumn<long>("error");
        // Halves round to even: 1234.5 becomes 1234, 1235.5 becomes 1236 and -2.5 becomes -2. A
        // value that rounds outside its column's range, such as 255.5 to 256 in a byte or 32767.5
        // to 32768 in a short, is a type mismatch and leaves the 7 in place.
        const long none = 0, mismatch = DbError::kTypeMismatch;
        QTest::newRow("half down to even") << "S"
                                           << "1234.5"
                                           << "1234" << none;
        QTest::newRow("half up to even") << "S"
                                         << "1235.5"
                                         << "1236" << none;
        QTest::newRow("negative half") << "S"
                                       << "-2.5"
                                       << "-2" << none;
        QTest::newRow("below a half") << "L"
                                      << "99.49"
                                      << "99" << none;
        // The text is read as 17.5 despite the spaces, and that half rounds to the even 18.
        QTest::newRow("numeric text") << "L"
                                      << "' 17.5 '"
                                      << "18" << none;
        QTest::newRow("empty text is Null") << "L"
                                            << "''"
                                            << "Null" << none;
        QTest::newRow("byte top") << "B"
                                  << "255.4"
                                  << "255" << none;
        QTest::newRow("byte over") << "B"
                                   << "255.5"
                                   << "7" << mismatch;
        QTest::newRow("byte negative") << "B"
                                       << "-1"
                                       << "7" << mismatch;
        QTest::newRow("short bottom") << "S"
                                      << "-32768.4"
                                      << "-32768" << none;
        QTest::newRow("short over") << "S"
                                    << "32767.5"
                                    << "7" << mismatch;
        QTest::newRow("long over") << "L"
                                   << "2147483648"
                                   << "7" << mismatch;
        QTest::newRow("not a number") << "L"
                                      << "'abc'"
                                      << "7" << mismatch;
    }
    void wholeNumberColumnsStoreRoundedIntegers() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(long, error);
        // Dropped and created anew for each data row, so that every row starts from one record
        // with Id 1 and the value 7 in each column.
        db.execute(QStringLiteral("DROP TABLE IF EXISTS tblWhole"));
        db.execute(QStringLiteral(
            "CREATE TABLE tblWhole (Id COUNTER PRIMARY KEY, B BYTE, S SHORT, L LONG)"));
        db.execute(QStringLiteral("INSERT INTO tblWhole (B, S, L) VALUES (7, 7, 7)"));
        const QString read = QStringLiteral("SELECT %1 FROM tblWhole").arg(column);

        QCOMPARE(
            errorOf([&] {
                db.execute(
                    QStringLiteral("UPDATE tblWhole SET %1 = %2 WHERE Id = 1").arg(column, value));
            }),
            error);
        QCOMPARE(rowsOf(db, read), QStringList{stored});

        // Back to 7 before the same value is written the second way.
        db.execute(QStringLiteral("UPDATE tblWhole SET %1 = 7").arg(column));
        // A quoted value becomes the text between its apostrophes, so ' 17.5 ' becomes " 17.5 ";
        // any other value becomes a double.
        const QVariant typed = value.startsWith(QLatin1Char('\''))
                                   ? QVariant(value.mid(1, value.size() - 2))
                                   : QVariant(value.toDouble());
        Recordset rs(db, QStringLiteral("tblWhole"));
        QCOMPARE(errorOf([&] {
                     rs.setValue(column, typed);
                     rs.update();
                 }),
                 error);
        QCOMPARE(rowsOf(db, read), QStringList{stored});
        db.execute(QStringLiteral("DROP TABLE tblWhole"));
    }

    void everyFormOfWriteRoundsWholeNumbers() {
        db.execute(QStringLiteral(
            "CREATE TABLE tblForms (Id COUNTER PRIMARY KEY, S SHORT, T TEXT(20), L LONG)"));
        // Worked: the first insert stores S 2 from 1.5 as Id 1; the second fills Id too, so 7.5
        // makes Id 8 with S 2 and L 4; the third makes Ids 9 and 10. From Id 8, L + 0.5 is 4.5 and
        // becomes S 4, and S * 1.5 is 3. The updates give Id 1 S 2 from 2.5 and L 4 from 14 / 4.0
        // = 3.5.
        for (const char* sql : {
                 "INSERT INTO tblForms (S, T) VALUES (1.5, '2.5')",
                 "insert into tblForms values (7.5, 2.5, 'x', 3.5);",
                 "INSERT INTO [tblForms] ([L], S) VALUES (10.5, (11.5)), (12.5, 13.5)",
                 "INSERT INTO tblForms (S, L) SELECT L + 0.5, S * 1.5 AS x FROM tblForms WHERE Id "
                 "= 8",
                 "UPDATE tblForms SET S = S + 0.5, T = 'y, z' WHERE Id = 1",
                 "UPDATE tblForms SET L = (SELECT Max(S) FROM tblForms) / 4.0 WHERE Id = 1",
             })
            db.execute(QString::fromLatin1(sql));
        QCOMPARE(
            rowsOf(db, QStringLiteral("SELECT Id, S, T, L FROM tblForms ORDER BY Id")),
            (QStringList{"1|2|y, z|4", "8|2|x|4", "9|12|Null|10", "10|14|Null|12", "11|4|Null|3"}));
        db.execute(QStringLiteral("DROP TABLE tblForms"));
    }

    void joinedTextsKeepTheSetWritable() {
        // A WHERE that joins texts with & still leaves the recordset writable.
        Recordset rs(db, QStringLiteral("SELECT Zel3 FROM tblZelCards WHERE Zel3 & Zel4 = 'SmithLondon'"));
        rs.setValue(QStringLiteral("Zel3"), QStringLiteral("Smyth"));
        rs.update();
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT Zel3 FROM tblZelCards WHERE Zel_Ref = 1")), QStringList{"Smyth"});
        db.execute(QStringLiteral("UPDATE tblZelCards SET Zel3 = 'Smith' WHERE Zel_Ref = 1"));
        // Beside a whole-number column, whose values are rounded one by one.
        QCOMPARE(db.execute(QStringLiteral("UPDATE tblZelCards SET Zel4 = Zel4 & '-' & Zel3, Owning_Panel = 2.5 "
                                           "WHERE Zel_Ref = 6")),
                 1);
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT Zel4, Owning_Panel FROM tblZelCards WHERE Zel_Ref = 6")),
                 QStringList{"-O'Brien|2"});
        // Card 6 is put back as it was for the tests that follow.
        db.execute(QStringLiteral("UPDATE tblZelCards SET Zel4 = Null, Owning_Panel = 1 WHERE Zel_Ref = 6"));
    }

    void commandKeepsItsWhere() {
        // A trailing semicolon and spaces are accepted. Only card 2 is updated, to 2--1 = 3: read
        // as a comment, the -- would have dropped the WHERE and updated every card.
        QCOMPARE(db.execute(QStringLiteral("UPDATE tblZelCards SET Y_Coord = Zel_Ref--1 WHERE Zel_Ref = 2;  ")), 1);
        QCOMPARE(rowsOf(db, QStringLiteral("SELECT Y_Coord FROM tblZelCards WHERE Y_Coord Is Not Null")),
                 QStringList{"3"});
    }

    void cacheReturnsSameTranslation() {
        JetSql jet;
        const QString text = QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Start = #03/14/07#");
        // Two translations of the same text yield the same object, not merely equal ones.
        QCOMPARE(jet.translate(text).get(), jet.translate(text).get());
    }
};

QTEST_GUILESS_MAIN(TestJetSql)
#include "tst_jetsql.moc"
