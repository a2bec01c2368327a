/*
 * Checks how JetSql turns one statement into text for the file dialect and for the server dialect,
 * and checks the helpers that build server column domains, row keys and parameter markers. Most
 * statement cases go through outcome(), which translates with the fixed name lookup and turns a
 * thrown DbError into a short word, so one table row can state both dialects' results side by
 * side. Other slots read the extra fields of Translation: statements to run before and after the
 * main one, offsets of written values, and the base and write tables. The last slot checks that a
 * JetSql instance keeps translations until clearCache().
 */
#include "db/DbError.h"
#include "db/JetSql.h"
#include "db/PgDialect.h"

#include <QtTest>

using namespace zel;

namespace {

// The names a server project would report, in their stored spelling.
QString storedName(const QString& name) {
    // Matching ignores case, so any spelling of a listed name returns the spelling held here. A
    // name not in the list returns an empty string, and the rows below show such names (tblNew, c,
    // Label) left as written.
    static const QStringList names = {"tblZelCards", "Zel_Ref",      "Zel3",
                                      "Zel_Start",   "Owning_Panel", "Removed",
                                      "tblPanel",    "Panel",        "tblOrg"};
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

// What a statement becomes, or the error it raises.
QString outcome(const QString& statement, SqlDialect dialect) {
    try {
        // Both dialects get the lookup, but only the server text takes the stored spellings; the
        // file column keeps the statement's own spelling (zel_ref stays zel_ref).
        const Translation t = JetSql::translateUncached(statement, dialect, storedName);
        return QString::fromStdString(t.sql);
    } catch (const DbError& e) {
        // Syntax errors and unspecified errors become fixed words that the expected columns can
        // name. Any other error number yields the error's own description.
        if (e.number() == DbError::kSyntax) return QStringLiteral("syntax error");
        return e.number() == DbError::kUnspecified ? QStringLiteral("refused") : e.description();
    }
}

} // namespace

// QtTest feeds each row built by a *_data slot, one at a time, to the slot of the same name
// without the suffix.
class TestPgDialect : public QObject {
    Q_OBJECT

private slots:
    // One statement of the program, what the file engine is given and what the server is.
    void statements_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("server");
        // The row name becomes the case's tag in QtTest output. Both result columns are compared
        // verbatim, including the double spaces left where a keyword is removed (TOP 5, DELETE *,
        // OR IGNORE).
        auto row = [](const char* name, const char* statement, const char* file,
                      const char* server) {
            // <NUL> stands for the character, which a C string cannot hold.
            QTest::newRow(name) << QString::fromUtf8(statement).replace("<NUL>", QChar(0))
                                << QString::fromUtf8(file) << QString::fromUtf8(server);
        };
        // On the server a quoted text used as an alias becomes a double-quoted name, and its
        // doubled quote '' becomes a single apostrophe, because inside double quotes an apostrophe
        // needs no escape.
        row("a text as an alias is a name there",
            "SELECT Zel3 as 'Customer''s name', Zel4 AS 'x' FROM tblZelCards",
            "SELECT Zel3 as 'Customer''s name', Zel4 AS 'x' FROM tblZelCards",
            "SELECT \"Zel3\" as \"Customer\x27s name\", \"Zel4\" AS \"x\" FROM \"tblZelCards\"");
        // The date #03/14/2007# is read month first and becomes '2007-03-14', and False becomes 0,
        // in both dialects.
        row("names take their stored spelling",
            "select zel_ref from TBLZELCARDS where zel_start = #03/14/2007# and Removed = False",
            "select zel_ref from TBLZELCARDS where zel_start = '2007-03-14' and Removed = 0",
            R"(select "Zel_Ref" from "tblZelCards" where "Zel_Start" = '2007-03-14' and "Removed" = 0)");
        // Aliases and unlisted tables keep their written case inside quotes. The comma join's bare
        // alias c stays without AS.
        row("unknown names and aliases as written",
            "SELECT c.Zel3 AS Label, Count(*) AS Cards FROM tblZelCards c, tblNew GROUP BY c.Zel3",
            "SELECT c.Zel3 AS Label, Count(*) AS Cards FROM tblZelCards c, tblNew GROUP BY c.Zel3",
            R"(SELECT "c"."Zel3" AS "Label", Count(*) AS "Cards" FROM "tblZelCards" "c", "tblNew" GROUP BY "c"."Zel3")");
        // Square brackets become double quotes with the stored spelling, and == becomes = only for
        // the server.
        row("bracketed names", "SELECT [zel3] FROM [tblZelCards] WHERE [Zel_Ref] == 1",
            "SELECT [zel3] FROM [tblZelCards] WHERE [Zel_Ref] == 1",
            R"(SELECT "Zel3" FROM "tblZelCards" WHERE "Zel_Ref" = 1)");
        // On the server Like becomes ILIKE, and ESCAPE '' turns off escaping, so the backslash in
        // a\% is an ordinary character. The pattern then matches texts that begin with a\.
        row("Like ignores case and has no escape",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Like 'a\\%'",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Like 'a\\%'",
            R"(SELECT "Zel_Ref" FROM "tblZelCards" WHERE "Zel3" ILIKE 'a\%' ESCAPE '')");
        // When the right side of Like is a column, Not stays before ILIKE and no ESCAPE is added.
        row("Not Like of a column", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Not Like Panel",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 Not Like Panel",
            R"(SELECT "Zel_Ref" FROM "tblZelCards" WHERE "Zel3" Not ILIKE "Panel")");
        // A COLLATE clause is removed only from the server text.
        row("collations dropped", "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = 'x' COLLATE BINARY",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = 'x' COLLATE BINARY",
            R"(SELECT "Zel_Ref" FROM "tblZelCards" WHERE "Zel3" = 'x')");
        // TOP n leaves its spaces behind and comes back as LIMIT n at the end. Each server ORDER
        // BY key gains NULLS LAST after DESC or NULLS FIRST otherwise, so Nulls sort as the lowest
        // value in either direction.
        row("TOP and Nulls first in every order",
            "SELECT TOP 5 Zel_Ref FROM tblZelCards ORDER BY Zel3 DESC, Zel_Ref",
            "SELECT   Zel_Ref FROM tblZelCards ORDER BY Zel3 DESC, Zel_Ref LIMIT 5",
            R"(SELECT   "Zel_Ref" FROM "tblZelCards" ORDER BY "Zel3" DESC NULLS LAST, "Zel_Ref" NULLS FIRST LIMIT 5)");
        // IS and IS NOT against a value or a column become the null-safe IS NOT DISTINCT FROM and
        // IS DISTINCT FROM, while IS NOT NULL is kept.
        row("IS between values",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 IS 'a' OR Zel3 IS NOT Panel OR Zel3 IS NOT "
            "NULL",
            "SELECT Zel_Ref FROM tblZelCards WHERE Zel3 IS 'a' OR Zel3 IS NOT Panel OR Zel3 IS NOT "
            "NULL",
            R"(SELECT "Zel_Ref" FROM "tblZelCards" WHERE "Zel3" IS NOT DISTINCT FROM 'a' OR "Zel3" IS DISTINCT FROM  "Panel" OR "Zel3" IS NOT NULL)");
        // max with two arguments becomes greatest, while max with one argument stays the
        // aggregate.
        row("the file engine's functions",
            "SELECT ifnull(Zel3, ''), instr(Zel3, 'a'), length(Zel3), max(Zel_Ref, 2), "
            "max(Zel_Ref) FROM tblZelCards",
            "SELECT ifnull(Zel3, ''), instr(Zel3, 'a'), length(Zel3), max(Zel_Ref, 2), "
            "max(Zel_Ref) FROM tblZelCards",
            R"(SELECT coalesce("Zel3", ''), strpos("Zel3", 'a'), char_length("Zel3"), greatest("Zel_Ref", 2), max("Zel_Ref") FROM "tblZelCards")");
        // & becomes a jet_concat call in both dialects. + binds tighter, so Zel_Ref + 1 is a
        // single argument. On the server each argument is cast to text.
        row("& joins texts", "SELECT Zel3 & '-' & Zel_Ref + 1 FROM tblZelCards",
            "SELECT jet_concat(Zel3, '-', Zel_Ref + 1) FROM tblZelCards",
            R"(SELECT jet_concat(("Zel3")::text, ('-')::text, ("Zel_Ref" + 1)::text) FROM "tblZelCards")");
        // Only Format's first argument is cast to text on the server; DatePart's arguments pass
        // through unchanged.
        row("DatePart and Format",
            "SELECT DatePart('ww', Zel_Start, 2, 2), Format(Zel_Start, 'Short date') FROM "
            "tblZelCards",
            "SELECT jet_datepart('ww', Zel_Start, 2, 2), jet_format(Zel_Start, 'Short date') FROM "
            "tblZelCards",
            R"(SELECT jet_datepart('ww', "Zel_Start", 2, 2), jet_format(("Zel_Start")::text, 'Short date') FROM "tblZelCards")");
        // To read its rows in written order, tblOrg gains ORDER BY rowid for the file and ORDER BY
        // the zel_row column for the server.
        row("stored order of a table", "SELECT * FROM tblOrg",
            "SELECT * FROM tblOrg ORDER BY rowid", "SELECT * FROM \"tblOrg\" ORDER BY \"zel_row\"");
        // A statement that is only a table name becomes SELECT * ordered by Panel. The lowercase
        // tblpanel takes its stored spelling only on the server.
        row("a bare table name", "tblpanel", "SELECT * FROM tblpanel ORDER BY Panel",
            R"(SELECT * FROM "tblPanel" ORDER BY "Panel" NULLS FIRST)");
        // On the server, rowid is packed from ctid as page * 65536 + item. For example, ctid (3,7)
        // gives 3 * 65536 + 7 = 196615.
        row("a row's key", "SELECT tblZelCards.rowid FROM tblZelCards",
            "SELECT tblZelCards.rowid FROM tblZelCards",
            "SELECT ((\"tblZelCards\".ctid::text::point)[0]::bigint * 65536 + "
            "(\"tblZelCards\".ctid::text::point)[1]::bigint) FROM \"tblZelCards\"");
        // DELETE * drops the star, and Yes becomes -1 in both dialects.
        row("DELETE *", "DELETE * FROM tblZelCards WHERE Removed = Yes",
            "DELETE  FROM tblZelCards WHERE Removed = -1",
            R"(DELETE  FROM "tblZelCards" WHERE "Removed" = -1)");
        // OR IGNORE is removed and ON CONFLICT DO NOTHING is appended for the server.
        row("INSERT OR IGNORE", "INSERT OR IGNORE INTO tblPanel (Panel) VALUES (3)",
            "INSERT OR IGNORE INTO tblPanel (Panel) VALUES (3)",
            R"(INSERT   INTO "tblPanel" ("Panel") VALUES (3) ON CONFLICT DO NOTHING)");
        row("INSERT OR REPLACE has no server form",
            "INSERT OR REPLACE INTO tblPanel (Panel) VALUES (3)",
            "INSERT OR REPLACE INTO tblPanel (Panel) VALUES (3)", "syntax error");
        // For the file, an embedded NUL is spliced in with char(0); the server refuses the
        // statement.
        row("a NUL cannot be stored", "UPDATE tblPanel SET Panel_Colour = 'a<NUL>b'",
            "UPDATE tblPanel SET Panel_Colour = ('a'||char(0)||'b')", "syntax error");
        row("PRAGMA is the file's", "PRAGMA table_info(tblPanel)", "PRAGMA table_info(tblPanel)",
            "syntax error");
        // The file dialect returns empty text without throwing, while the server throws the
        // unspecified error, shown as refused.
        row("another file's table", "SELECT * INTO [other.mdb].tblCopy FROM tblZelCards", "",
            "refused");
        // Changing a column to a type that is not text fails as a syntax error in both dialects.
        row("only a text's size changes", "ALTER TABLE tblPanel ALTER COLUMN Panel LONG",
            "syntax error", "syntax error");
        // Names in a new table are quoted as written, with no lookup. TEXT with no size becomes
        // size 255: a length CHECK for the file, the zel_text_255 domain for the server.
        row("a new table spelled as written", "CREATE TABLE tblpanel (panel SHORT, Note TEXT)",
            "CREATE TABLE \"tblpanel\" (\"panel\" SHORT, \"Note\" TEXT(255) COLLATE NOCASE "
            "CHECK(length(\"Note\")<=255))",
            R"(CREATE TABLE "tblpanel" ("panel" zel_short, "Note" zel_text_255))");
    }

    // Each row is translated once per dialect with the same lookup, and both comparisons must
    // pass.
    void statements() {
        QFETCH(QString, statement);
        QFETCH(QString, file);
        QFETCH(QString, server);
        QCOMPARE(outcome(statement, SqlDialect::File), file);
        QCOMPARE(outcome(statement, SqlDialect::Server), server);
    }

    // Each type of the program, the column it becomes and the domain it is read back from.
    void types_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("readBack");
        // The type text also serves as the row's tag.
        auto row = [](const char* type, const char* column, const char* readBack) {
            QTest::newRow(type) << QString::fromLatin1(type) << QString::fromLatin1(column)
                                << QString::fromLatin1(readBack);
        };
        row("TEXT(50)", "zel_text_50", "TEXT(50)");
        row("VARCHAR", "zel_text_255", "TEXT(255)");
        row("MEMO", "zel_memo", "MEMO");
        row("SHORT", "zel_short", "SHORT");
        row("BYTE", "zel_byte", "BYTE");
        // INTEGER reads back as LONG, and CURRENCY reads back as DOUBLE, so the name first given
        // is not always the name read back.
        row("INTEGER", "zel_long", "LONG");
        // Only YESNO adds NOT NULL DEFAULT 0 after its domain name.
        row("YESNO", "zel_bit NOT NULL DEFAULT 0", "BIT");
        row("DATE", "zel_datetime", "DATETIME");
        row("CURRENCY", "zel_double", "DOUBLE");
    }

    void types() {
        QFETCH(QString, type);
        QFETCH(QString, column);
        QFETCH(QString, readBack);
        std::vector<std::string> before, after;
        // The one entry in before is the CREATE DOMAIN statement for the column's domain. after
        // stays empty for a plain column.
        QCOMPARE(ServerColumnDefinition("\"t\"", "c", type, false, before, after), column);
        QCOMPARE(int(before.size()), 1);
        // Keeping the first space-separated word drops YESNO's trailing NOT NULL DEFAULT 0 and
        // leaves the bare domain zel_bit.
        const QString domain = column.section(QLatin1Char(' '), 0, 0);
        QVERIFY(QString::fromStdString(before[0]).contains("CREATE DOMAIN " + domain + " AS"));
        QVERIFY(after.empty());
        // ServerTypeText maps the domain name, here uppercased, back to the program's type name.
        QCOMPARE(ServerTypeText(domain.toUpper()), readBack);
    }

    // Names outside the program's domains, and zel_text_ followed by something other than a size,
    // read back as empty. A type with no domain, such as BLOB, throws DbError.
    void typesNotOurs() {
        QCOMPARE(ServerTypeText("integer"), QString());
        QCOMPARE(ServerTypeText("zel_text_x"), QString());
        std::vector<std::string> before, after;
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 ServerColumnDefinition("t", "c", "BLOB", false, before, after));
    }

    // The domains come before the statement, each once; a counter's trigger after it.
    void schemaStatementsAroundTheDefinition() {
        // COUNTER becomes an identity column, plus a trigger that passes the column name to
        // zel_counter_ahead and runs after the table exists.
        const Translation created = JetSql::translateUncached(
            "CREATE TABLE tblX (Ref COUNTER PRIMARY KEY, A TEXT(20), B TEXT(20), C LONG)",
            SqlDialect::Server);
        QCOMPARE(
            created.sql,
            R"(CREATE TABLE "tblX" ("Ref" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, )"
            R"("A" zel_text_20, "B" zel_text_20, "C" zel_long))");
        // before holds the size-20 text domain only once, although A and B both use it, and then
        // zel_long. The second entry is compared to itself here and checked by its content below.
        QCOMPARE(created.before,
                 (std::vector<std::string>{ServerTextDomain(20), created.before[1]}));
        QVERIFY(QString::fromStdString(created.before[1])
                    .contains("CREATE DOMAIN zel_long AS integer"));
        QCOMPARE(created.after,
                 std::vector<std::string>{
                     R"(CREATE TRIGGER "zel_counter_Ref" BEFORE INSERT ON )"
                     R"("tblX" FOR EACH ROW EXECUTE FUNCTION zel_counter_ahead('Ref'))"});
        // Without a dialect argument the file text is produced, and it needs no before statements.
        QVERIFY(JetSql::translateUncached("CREATE TABLE tblX (Ref COUNTER)").before.empty());
        // A table read in its written order numbers its rows on the server.
        QVERIFY(QString::fromStdString(
                    JetSql::translateUncached("CREATE TABLE tblTCA (A TEXT(5))", SqlDialect::Server)
                        .sql)
                    .endsWith(R"(, "zel_row" bigint GENERATED BY DEFAULT AS IDENTITY))"));
        // The file form of the same table gets no row-number column. Its text column gets a NOCASE
        // collation and a length CHECK of its size.
        QCOMPARE(
            JetSql::translateUncached("CREATE TABLE tblTCA (A TEXT(5))").sql,
            std::string(
                R"(CREATE TABLE "tblTCA" ("A" TEXT(5) COLLATE NOCASE CHECK(length("A")<=5)))"));

        const Translation widened = JetSql::translateUncached(
            "ALTER TABLE tblzelcards ALTER COLUMN zel3 TEXT(60)", SqlDialect::Server, storedName);
        // Widening is reported as Kind::AlterColumn together with the new size.
        QCOMPARE(widened.kind, Translation::Kind::AlterColumn);
        QCOMPARE(widened.newSize, 60);
        QCOMPARE(widened.sql, R"(ALTER TABLE "tblZelCards" ALTER COLUMN "Zel3" TYPE zel_text_60)");
        // The views go before the change and come back after it.
        QCOMPARE(widened.before,
                 (std::vector<std::string>{"SELECT zel_views_drop()", ServerTextDomain(60)}));
        QCOMPARE(widened.after, std::vector<std::string>{"SELECT zel_views_make()"});
        // In the file dialect the same change gives empty sql.
        QVERIFY(JetSql::translateUncached("ALTER TABLE t ALTER COLUMN c TEXT(60)").sql.empty());

        const Translation added = JetSql::translateUncached(
            "ALTER TABLE tblzelcards ADD COLUMN Zel19 TEXT(50)", SqlDialect::Server, storedName);
        QCOMPARE(added.sql, R"(ALTER TABLE "tblZelCards" ADD COLUMN "Zel19" zel_text_50)");
        // Adding a column also drops the views before the change and remakes them after it, and
        // creates the new column's domain first.
        QCOMPARE(added.before,
                 (std::vector<std::string>{"SELECT zel_views_drop()", ServerTextDomain(50)}));
        QCOMPARE(added.after, std::vector<std::string>{"SELECT zel_views_make()"});
        // A view is kept with the statement that made it, and forgotten when dropped.
        const Translation view = JetSql::translateUncached(
            "CREATE VIEW qryAll AS SELECT * FROM tblzelcards", SqlDialect::Server, storedName);
        // The kept view text is the server translation, with stored spellings.
        QCOMPARE(
            view.after,
            std::vector<std::string>{
                R"(SELECT zel_views_keep('qryAll', 'CREATE VIEW "qryAll" AS SELECT * FROM "tblZelCards"'))"});
        // Dropping a view deletes its kept text by name without regard to case.
        QCOMPARE(
            JetSql::translateUncached("DROP VIEW qryAll", SqlDialect::Server).after,
            std::vector<std::string>{"DELETE FROM zel_views WHERE lower(name) = lower('qryAll')"});
        // The file dialect keeps nothing after CREATE VIEW.
        QVERIFY(JetSql::translateUncached("CREATE VIEW qryAll AS SELECT * FROM t").after.empty());
    }

    // A set that may be written back carries the row's key first; a written value's place is
    // found in the server's text as in the file's.
    void rowKeyAndWrittenValues() {
        const Translation q = JetSql::translateUncached(
            "SELECT Zel3 FROM tblzelcards WHERE Zel_Ref = 1", SqlDialect::Server, storedName);
        // baseTable keeps the name as written, in lowercase. rowidSql is a second form of the
        // query with the server row key in front, aliased zc_rowid.
        QCOMPARE(q.baseTable, QString("tblzelcards"));
        QCOMPARE(QString::fromStdString(q.rowidSql),
                 "SELECT " + ServerRowKey() +
                     R"( AS zc_rowid, "Zel3" FROM "tblZelCards" WHERE "Zel_Ref" = 1)");
        // ServerRowKeyMatch(n) undoes the 65536 packing for parameter $n. For example, 196615
        // gives '(3,7)'.
        QCOMPARE(ServerRowKeyMatch(2),
                 "ctid = ('(' || ($2::bigint / 65536) || ',' || ($2::bigint % 65536) || ')')::tid");

        const Translation w = JetSql::translateUncached(
            "UPDATE tblZelCards SET Owning_Panel = 2.5 + 1 WHERE Zel3 Like 'a'", SqlDialect::Server,
            storedName);
        // writeTable has the stored spelling, unlike baseTable above.
        QCOMPARE(w.writeTable, QString("tblZelCards"));
        QCOMPARE(int(w.written.size()), 1);
        // written holds begin and end offsets into the server sql for each assigned value, so the
        // span covers the whole expression 2.5 + 1.
        QCOMPARE(w.sql.substr(w.written[0].begin, w.written[0].end - w.written[0].begin),
                 std::string("2.5 + 1"));
    }

    void parameters_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("server");
        // ?N becomes $N, including numbers with more than one digit.
        QTest::newRow("numbered") << "SELECT a FROM t WHERE b = ?1 AND c = ?12"
                                  << "SELECT a FROM t WHERE b = $1 AND c = $12";
        // After ?2, the bare markers become $3 and then $4.
        QTest::newRow("bare ones follow the highest") << "VALUES (?2, ?, ?)"
                                                      << "VALUES ($2, $3, $4)";
        // Markers inside single-quoted texts and double-quoted names stay untouched, including
        // after a doubled quote ''.
        QTest::newRow("not in quotes") << "SELECT '?1', \"a?1\", 'it''s ?' FROM t WHERE x = ?1"
                                       << "SELECT '?1', \"a?1\", 'it''s ?' FROM t WHERE x = $1";
        // A -- comment runs to the newline, so the ?1 after it is translated.
        QTest::newRow("not in a comment") << "SELECT 1 -- ?1\n, ?1"
                                          << "SELECT 1 -- ?1\n, $1";
    }

    void parameters() {
        QFETCH(QString, sql);
        QFETCH(QString, server);
        QCOMPARE(ServerParameters(sql), server);
        // The QString and std::string forms of ServerParameters must agree.
        QCOMPARE(ServerParameters(sql.toStdString()), server.toStdString());
    }

    // Names are spelled when translated: a schema change needs the cache dropped.
    void cacheDropTakesNewSpelling() {
        QString spelling;
        // The lookup captures spelling by reference, so every call sees its current value. While
        // it is empty, tblnew stays as written.
        JetSql jet(SqlDialect::Server, [&](const QString&) { return spelling; });
        const QString statement = QStringLiteral("SELECT * FROM tblnew");
        QCOMPARE(jet.translate(statement)->sql, std::string(R"(SELECT * FROM "tblnew")"));
        spelling = QStringLiteral("tblNew");
        // The second call returns the cached translation, so the new spelling is not seen.
        QCOMPARE(jet.translate(statement)->sql, std::string(R"(SELECT * FROM "tblnew")"));
        jet.clearCache();
        QCOMPARE(jet.translate(statement)->sql, std::string(R"(SELECT * FROM "tblNew")"));
        // A default JetSql gives the unquoted file form.
        QCOMPARE(JetSql().translate(statement)->sql, std::string("SELECT * FROM tblnew"));
    }
};

// QTEST_GUILESS_MAIN supplies main without a GUI application. The .moc include brings in the code
// generated for Q_OBJECT.
QTEST_GUILESS_MAIN(TestPgDialect)
#include "tst_pgdialect.moc"
