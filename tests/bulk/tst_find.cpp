/*
 * Tests the Find window from button presses through to the cards found, and checks that the find
 * index gives the same answers as a plain scan. Presses drives a FindCriteria through And, Or and
 * Find presses. The resulting terms feed FindStore::criteria, FindStore::statement and
 * FindStore::search on either the Scan or the Index path, and RunFind adds the user's messages on
 * top. The index tests check four things: the index matches the scan word for word, it follows
 * updates and deletes, an older project builds it once, and a read-only file falls back to the
 * scan.
 */
#include "ProjectFixture.h"
#include "TestServer.h"
#include "bulk/FindCriteria.h"
#include "db/Connection.h"
#include "store/FindIndex.h"
#include "store/FindStore.h"
#include "store/ProjectGenerator.h"

#include <QTest>

using namespace zel;

namespace {

// The day every card and ThisDate search uses; in the scan SQL it appears month first, as
// #03/14/2007#.
const QDate kDay(2007, 3, 14);
// The refusal text expected whenever And, Or or Find is pressed with nothing typed.
const QString kNothing = "You did not supply anything to search with!";

// Presses in the Find window: "and:W", "or:W", "find:W"; the message shown by the last press
// that refused, if any.
struct Presses {
    FindCriteria criteria;
    // Every refused press appends its text in press order; criteria() reads value(0), which is the
    // empty string when no press was refused.
    QStringList refusals;

    // Each press is split at its first colon, so "find:#125" gives button "find" and word "#125",
    // and any later colons stay in the word; a button other than "and" or "or" counts as Find.
    void run(const QStringList& presses, FindScope scope, const QDate& date = kDay) {
        for (const QString& p : presses) {
            const QString button = p.section(':', 0, 0);
            const QString word = p.section(':', 1);
            std::optional<PromptCall> r = button == "and"  ? criteria.pressAnd(word, scope, date)
                                          : button == "or" ? criteria.pressOr(word, scope, date)
                                                           : criteria.pressFind(word, scope, date);
            // A press that was accepted returns no PromptCall, so only refusals are recorded.
            if (r) refusals << r->text;
        }
    }
};

// Keeps the order the search returned, so comparing two lists also checks that the cards came in
// the same order.
QList<int> refsOf(const std::vector<FoundCard>& cards) {
    QList<int> refs;
    for (const FoundCard& c : cards)
        refs << c.ref;
    return refs;
}

} // namespace

class tst_find : public QObject {
    Q_OBJECT
private slots:
    void criteria_data();
    void criteria();
    void statementsTitleTheColumnsFromTheAliases();
    void searchesAndItsMessages();
    void indexGivesTheSameCardsAsTheScan_data();
    void indexGivesTheSameCardsAsTheScan();
    void indexKeepsInStepWithTheCards();
    void olderProjectsGetTheIndexOnceAndReadOnlyFilesScan();
    void aServerReadsItsIndexForTheSearch();
};

// Each row applies its presses in order, then checks the display text, the Scan-path SQL, whether
// an Or is still pending, and the first refusal.
void tst_find::criteria_data() {
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("orPending");
    QTest::addColumn<QString>("refusal");

    // The scope column is an int, so criteria() casts it back to FindScope.
    const int all = int(FindScope::AllCards), day = int(FindScope::ThisDate);
    // The term after Or starts " or " and repeats the scope's own condition: "Zel_Ref >0" for all
    // cards, or the Zel_Start date for this date. A Find after an Or leaves orPending true.
    QTest::newRow("A and B or C, all cards")
        << QStringList{"and:A", "or:B", "find:C"} << all << "A AND B OR C"
        << " and qryFindit.Alltext Like '%A%' and qryFindit.Alltext Like '%B%' or "
           "qryFindit.Zel_Ref >0 and qryFindit.Alltext Like '%C%'"
        << true << "";
    QTest::newRow("A and B or C, this date repeats the date")
        << QStringList{"and:A", "or:B", "find:C"} << day << "A AND B OR C"
        << " and qryFindit.Alltext Like '%A%' and qryFindit.Alltext Like '%B%' or "
           "qryFindit.Zel_Start = #03/14/2007# and qryFindit.Alltext Like '%C%'"
        << true << "";
    // With nothing before it, the Or leaves "tom" as a plain " and" term, yet it still joins the
    // next word with " or". The And after it ends the pending Or.
    QTest::newRow("first word after Or is a plain And")
        << QStringList{"or:tom", "and:x"} << all << "tom OR x"
        << " and qryFindit.Alltext Like '%tom%' or qryFindit.Zel_Ref >0 and "
           "qryFindit.Alltext Like '%x%'"
        << false << "";
    // A #number term replaces the earlier words in the SQL with "Zel_Ref = 125" but keeps them in
    // the display.
    QTest::newRow("reference drops the words before it, not from the display")
        << QStringList{"and:A", "find:#125"} << all << "A AND #125"
        << " and qryFindit.Zel_Ref = 125" << false << "";
    QTest::newRow("words after a reference extend it")
        << QStringList{"or:#7", "find:van"} << all << "#7 OR van"
        << " and qryFindit.Zel_Ref = 7 or qryFindit.Zel_Ref >0 and qryFindit.Alltext Like '%van%'"
        << true << "";
    // The apostrophe is doubled so that it stays inside the SQL string literal.
    QTest::newRow("apostrophe is quoted")
        << QStringList{"find:O'Brien"} << all << "O'Brien"
        << " and qryFindit.Alltext Like '%O''Brien%'" << false << "";
    // The refused And keeps the earlier term A but clears the pending Or, so orPending is false.
    QTest::newRow("empty And refuses and ends a pending Or")
        << QStringList{"or:A", "and:"} << all << "A"
        << " and qryFindit.Alltext Like '%A%'" << false << kNothing;
    QTest::newRow("empty Or refuses") << QStringList{"or:"} << all << ""
                                      << "" << false << kNothing;
    QTest::newRow("empty Find refuses") << QStringList{"find:"} << all << ""
                                        << "" << false << kNothing;
    // "#12a" is not all digits after the #, so the press is refused and adds nothing, leaving the
    // display and SQL as A alone.
    QTest::newRow("# without a number refuses")
        << QStringList{"and:A", "find:#12a"} << all << "A"
        << " and qryFindit.Alltext Like '%A%'" << false
        << "Please type a ZelCard number after the #, for example #125";
}

void tst_find::criteria() {
    QFETCH(QStringList, presses);
    QFETCH(int, scope);
    Presses p;
    p.run(presses, FindScope(scope));
    QTEST(p.criteria.display(), "display");
    // The Scan path keeps the plain Like over qryFindit.Alltext, so the expected SQL is the same
    // for every row.
    QTEST(FindStore::criteria(p.criteria.terms(), FindStore::Path::Scan), "sql");
    QTEST(p.criteria.orPending(), "orPending");
    QTEST(p.refusals.value(0), "refusal");
}

// Column titles come from tblTCA's Display_name. A Null falls back to a default ("Panel", "Dated",
// "Field 2"), and an apostrophe in a title is doubled inside the alias.
void tst_find::statementsTitleTheColumnsFromTheAliases() {
    ProjectFixture p;
    p.db().execute(
        "UPDATE tblTCA SET Display_name = 'Customer''s name' WHERE Zel_Cardname = 'lblZel3'");
    p.db().execute("UPDATE tblTCA SET Display_name = Null WHERE Zel_Cardname IN ('lblZel4', "
                   "'lblOwning_Panel', 'lblZel_Start')");
    const FindTitles t = FindStore(p.db()).titles();
    QCOMPARE(t.field1, "Customer's name");
    QCOMPARE(t.panel, "Panel");
    QCOMPARE(t.dated, "Dated");
    QCOMPARE(t.field2, "Field 2");

    FindQuery q;
    q.terms = {FindTerm::text("van")};
    q.scope = FindScope::ThisDate;
    q.date = kDay;
    // For a single date the statement leaves out the Dated column and filters on Zel_Start. Field
    // 3 keeps whatever title t.field3 holds, since this test does not set it.
    QCOMPARE(FindStore::statement(q, t, FindStore::Path::Scan),
             "SELECT qryFindit.Owning_Panel as 'Panel', qryFindit.Zel3 as 'Customer''s name', "
             "qryFindit.Zel4 as 'Field 2', qryFindit.Zel5 as '" +
                 t.field3 +
                 "', qryFindit.Zel_Ref as Ref, qryFindit.Colour, qryFindit.Removed from qryFindit "
                 "where qryFindit.Zel_Start = #03/14/2007# and qryFindit.Alltext Like '%van%' "
                 "ORDER BY qryFindit.Zel_Start, qryFindit.Zel_Ref");
    q.scope = FindScope::AllCards;
    // All cards on the Index path adds the formatted Dated column and swaps the Like on qryFindit
    // for an IN over tblFindText rowids.
    QCOMPARE(FindStore::statement(q, t, FindStore::Path::Index),
             "SELECT qryFindit.Owning_Panel as 'Panel', format(qryFindit.Zel_Start, 'Short date') "
             "as 'Dated', qryFindit.Zel3 as 'Customer''s name', qryFindit.Zel4 as 'Field 2', "
             "qryFindit.Zel_Ref as Ref, qryFindit.Colour, qryFindit.Removed from qryFindit where "
             "qryFindit.zel_Ref > 0 and qryFindit.Zel_Ref IN (SELECT rowid FROM tblFindText WHERE "
             "tblFindText.Alltext Like '%van%') ORDER BY qryfindit.Zel_Start, qryFindit.Zel_Ref");
}

void tst_find::searchesAndItsMessages() {
    ProjectFixture p;
    // Three cards: "gone" is removed and holds "smithy's gate" in its memo, so a search for smith
    // finds it unless removed cards are excluded.
    const int smith = p.insertCard({{"Owning_Panel", 2},
                                    {"Zel_Start", kDay},
                                    {"Zel3", "Smith"},
                                    {"Colour", 255},
                                    {"Removed", false}});
    const int obrien = p.insertCard({{"Owning_Panel", 3},
                                     {"Zel_Start", kDay.addDays(1)},
                                     {"Zel4", "O'Brien"},
                                     {"Removed", false}});
    const int gone = p.insertCard({{"Owning_Panel", 4},
                                   {"Zel_Start", kDay},
                                   {"Zel_memo", "smithy's gate"},
                                   {"Removed", true}});

    // Each case gives the presses, the scope and the removed filter, then the refs and message it
    // expects. Matching ignores case: SMITH finds both Smith and smithy.
    struct Case {
        QStringList presses;
        FindScope scope;
        bool excludeRemoved;
        QList<int> refs;
        QString message;
    } cases[] = {
        {{"find:SMITH"},
         FindScope::AllCards,
         false,
         {smith, gone},
         "I have found 2 ZelCards containing SMITH"},
        {{"find:smith"},
         FindScope::AllCards,
         true,
         {smith},
         "I have found 1 ZelCard containing smith"},
        {{"find:gate"}, FindScope::AllCards, true, {}, "No ZelCards found with this criteria"},
        {{"find:o'brien"},
         FindScope::AllCards,
         false,
         {obrien},
         "I have found 1 ZelCard containing o'brien"},
        {{"find:o'brien"}, FindScope::ThisDate, false, {}, "No ZelCards found with this criteria"},
        {{"and:smith", "find:#" + QString::number(obrien)},
         FindScope::AllCards,
         false,
         {obrien},
         "I have found 1 ZelCard containing smith AND #" + QString::number(obrien)},
        {{"find:#" + QString::number(obrien)},
         FindScope::ThisDate,
         false,
         {},
         "No ZelCards found with this criteria"},
        {{"or:brien", "find:smith"},
         FindScope::ThisDate,
         false,
         {smith, gone},
         "I have found 2 ZelCards containing brien OR smith"},
    };
    for (const Case& c : cases) {
        Presses presses;
        presses.run(c.presses, c.scope);
        // The last argument decides the message. With 1 a message always comes back, so it can be
        // read unchecked; with 2 one comes only when nothing was found, as the next check shows.
        const FindOutcome out =
            RunFind(p.db(), presses.criteria, c.scope, kDay, c.excludeRemoved, 1);
        QCOMPARE(refsOf(out.cards), c.refs);
        QCOMPARE(out.message->text, c.message);
        // Only an empty result carries the "No Joy" title.
        QCOMPARE(out.message->title, out.cards.empty() ? "ZelCard Search - No Joy" : "");
        QCOMPARE(RunFind(p.db(), presses.criteria, c.scope, kDay, c.excludeRemoved, 2)
                     .message.has_value(),
                 out.cards.empty());
    }

    Presses one;
    one.run({"find:smith"}, FindScope::AllCards);
    // The shown columns for all cards are: panel, the date in the current locale's short format,
    // Zel3, and an empty Zel4 for a card that never set it.
    const FindOutcome out = RunFind(p.db(), one.criteria, FindScope::AllCards, kDay, true, 1);
    QCOMPARE(
        out.cards[0].shown,
        (QStringList{"2", kDay.toString(QLocale().dateFormat(QLocale::ShortFormat)), "Smith", ""}));
    QCOMPARE(out.cards[0].colour, 255);
    QVERIFY(!out.cards[0].removed);
}

void tst_find::indexGivesTheSameCardsAsTheScan_data() {
    QTest::addColumn<QStringList>("presses");
    // The words cover prefixes, case, apostrophes, the Like wildcards % and _, accented letters, a
    // reference, and a reference to a card that does not exist.
    for (const char* word :
         {"a", "an", "ann", "ANN", "smi", "Street", "o'b", "%", "50%", "a_c", "e%s", "__x",
          "zzzzqq", "café", "CAFÉ", "ü", "Müll", "#120", "#99999999"})
        QTest::newRow(word) << QStringList{QStringLiteral("find:") + word};
    QTest::newRow("and chain") << QStringList{"and:an", "and:Street", "find:e"};
    QTest::newRow("or chain") << QStringList{"and:Road", "or:Lane", "find:Close"};
    QTest::newRow("reference then or") << QStringList{"and:#5", "or:Road", "find:ab"};
}

void tst_find::indexGivesTheSameCardsAsTheScan() {
    QFETCH(QStringList, presses);
    // The fixture is built on the first row and shared by the later rows, so the 8000 generated
    // cards are made only once.
    static ProjectFixture p;
    static bool made = false;
    if (!made) {
        made = true;
        GenerateCards(p.db(), 8000, kDay);
        // The two cards added after the index is made also check that inserts reach the index.
        QVERIFY(EnsureFindIndex(p.db()));
        // Text the generator does not write: accents, apostrophes and wildcard characters.
        p.insertCard({{"Owning_Panel", 1},
                      {"Zel_Start", kDay},
                      {"Zel3", "Café Müller"},
                      {"Zel4", "O'Brien 50% off"},
                      {"Removed", false}});
        p.insertCard({{"Owning_Panel", 1},
                      {"Zel_Start", kDay},
                      {"Zel3", "CAFÉ MÜLL"},
                      {"Zel_memo", "abc e's x__x über"},
                      {"Removed", true}});
    }
    Presses pr;
    // For both scopes and both removed filters, the index must return exactly the scan's refs in
    // the scan's order.
    for (FindScope scope : {FindScope::AllCards, FindScope::ThisDate}) {
        // Resets the presses so that criteria from the previous scope do not carry over.
        pr = Presses();
        pr.run(presses, scope);
        const FindQuery q{pr.criteria.terms(), scope, kDay};
        FindStore store(p.db());
        for (bool excludeRemoved : {false, true}) {
            const auto scan = store.search(q, {}, excludeRemoved, FindStore::Path::Scan);
            const auto index = store.search(q, {}, excludeRemoved, FindStore::Path::Index);
            QCOMPARE(refsOf(index), refsOf(scan));
        }
    }
}

void tst_find::indexKeepsInStepWithTheCards() {
    ProjectFixture p;
    // A fresh project already has the index.
    QVERIFY(HasFindIndex(p.db()));
    // Returns {-1} when the index and the scan disagree, so any mismatch fails the comparison that
    // follows.
    auto find = [&](const QString& word) {
        FindQuery q{{FindTerm::text(word)}, FindScope::AllCards, kDay};
        const auto index = FindStore(p.db()).search(q, {}, false, FindStore::Path::Index);
        // The index must answer for what the scan finds.
        if (refsOf(index) != refsOf(FindStore(p.db()).search(q, {}, false, FindStore::Path::Scan)))
            return QList<int>{-1};
        return refsOf(index);
    };
    const int ref = p.insertCard({{"Zel3", "Pemberton"}, {"Zel_memo", "blue door"}});
    QCOMPARE(find("pember"), QList<int>{ref});
    // Moving the text from Zel3 to Zel20 must drop the old words from the index and add the new
    // ones.
    p.db().execute(
        QString("UPDATE tblZelCards SET Zel20 = 'Larkspur', Zel3 = Null WHERE Zel_Ref = %1")
            .arg(ref));
    QCOMPARE(find("pember"), QList<int>{});
    QCOMPARE(find("larksp"), QList<int>{ref});
    p.db().execute(
        QString("UPDATE tblZelCards SET Zel_memo = 'red gate' WHERE Zel_Ref = %1").arg(ref));
    QCOMPARE(find("blue door"), QList<int>{});
    QCOMPARE(find("red gate"), QList<int>{ref});
    // A change to a non-text field leaves the card findable by its text.
    p.db().execute(QString("UPDATE tblZelCards SET Owning_Panel = 5 WHERE Zel_Ref = %1").arg(ref));
    QCOMPARE(find("larksp"), QList<int>{ref});
    // The deleted card must leave the index, and the file must still pass its integrity check.
    p.db().execute(QString("DELETE * FROM tblZelCards WHERE Zel_Ref = %1").arg(ref));
    QCOMPARE(find("larksp"), QList<int>{});
    QCOMPARE(p.db().integrityCheck(), "ok");
}

void tst_find::olderProjectsGetTheIndexOnceAndReadOnlyFilesScan() {
    ProjectFixture p;
    // Generated cards leave the project without an index, like an older project; the default path
    // then scans.
    GenerateCards(p.db(), 1200, kDay);
    QVERIFY(!HasFindIndex(p.db()));
    const FindQuery q{{FindTerm::text("road")}, FindScope::AllCards, kDay};
    const QList<int> scanned = refsOf(FindStore(p.db()).search(q, {}, false));
    QVERIFY(!scanned.isEmpty());

    // A file opened for reading only keeps the scan.
    p.close();
    {
        Connection readOnly;
        readOnly.open(p.path, Connection::Access::ReadOnly);
        // A read-only connection cannot make the index, so EnsureFindIndex returns false, yet the
        // search still gives the scanned cards.
        QVERIFY(!EnsureFindIndex(readOnly));
        QCOMPARE(refsOf(FindStore(readOnly).search(q, {}, false)), scanned);
    }

    QList<QPair<int, int>> steps;
    // The progress callback receives (done, total): first (0, 1200), last (1200, 1200).
    QVERIFY(EnsureFindIndex(p.db(), [&](int done, int total) { steps << qMakePair(done, total); }));
    QCOMPARE(steps.first(), qMakePair(0, 1200));
    QCOMPARE(steps.last(), qMakePair(1200, 1200));
    QVERIFY(HasFindIndex(p.db()));
    QCOMPARE(refsOf(FindStore(p.db()).search(q, {}, false, FindStore::Path::Index)), scanned);
    // A second call still returns true without reporting progress; any callback call fails the
    // test, which proves the index was not made again.
    QVERIFY(EnsureFindIndex(p.db(), [&](int, int) { QFAIL("made twice"); }));
    QCOMPARE(p.db().integrityCheck(), "ok");
}

// On a server the index is over the searched text itself: the search's own Like reads it, and
// an index whose making was cut short, which the server would not read, is made again.
void tst_find::aServerReadsItsIndexForTheSearch() {
    if (!ServerRun()) QSKIP("a server's index over the text");
    ProjectFixture p;
    QVERIFY(HasFindIndex(p.db()));
    GenerateCards(p.db(), 8000, kDay);
    // On the server, bulk generation leaves HasFindIndex false until EnsureFindIndex runs again.
    QVERIFY(!HasFindIndex(p.db()));
    QVERIFY(EnsureFindIndex(p.db()));
    const int ref = p.insertCard({{"Zel3", "Pemberton"}, {"Removed", false}});
    // ANALYZE refreshes the statistics the server's planner uses when it chooses a plan.
    p.db().executeNative("ANALYZE");
    QByteArray sql;
    // Captures the last statement containing ILIKE, which is the search's own text match.
    p.db().watchStatements([&](const QByteArray& s) {
        if (s.contains("ILIKE")) sql = s;
    });
    const FindQuery q{{FindTerm::text("pember")}, FindScope::AllCards, kDay};
    QCOMPARE(refsOf(FindStore(p.db()).search(q, {}, false)), QList<int>{ref});
    // The watcher is cleared so that the EXPLAIN statements are not captured.
    p.db().watchStatements({});
    // Runs EXPLAIN on the captured statement and joins the first column of every row into one
    // text, one line each.
    const auto plan = [&] {
        auto explain = p.db().engine().prepare(("EXPLAIN " + sql).toStdString());
        QByteArray text;
        while (explain->step()) {
            const EngineValue v = explain->value(0);
            text += QByteArray(v.bytes, v.size) + '\n';
        }
        explain->reset();
        return text;
    };
    QVERIFY2(plan().contains("find_text"), plan().constData());

    // Marking the index invalid makes the server skip it, as it does after a build that was cut
    // short. HasFindIndex must then report false, and EnsureFindIndex must make the index again so
    // the plan uses find_text once more.
    p.db().executeNative("UPDATE pg_index SET indisvalid = false WHERE indexrelid = "
                         "'find_text'::regclass");
    QVERIFY(!HasFindIndex(p.db()));
    QVERIFY(EnsureFindIndex(p.db()));
    QVERIFY(HasFindIndex(p.db()));
    QVERIFY2(plan().contains("find_text"), plan().constData());
}

QTEST_GUILESS_MAIN(tst_find)
#include "tst_find.moc"
