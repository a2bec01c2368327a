/*
 * Tests the project schema: the columns of each table and saved query in a new project, the
 * contents CreateProject writes, RestoreDefaults, and the upgrade steps run on older files.
 * restore calls RestoreDefaults with the fixed time kNow and, when asked, collects each message it
 * reports. dropColumn makes older layouts by editing the SQLite file directly beneath Connection,
 * which is why the test that uses it is skipped on a server run. initTestCase sets the UK English
 * locale first, so the dates written into Owner read day first.
 */
#include "ErrorOf.h"
#include "ProjectFixture.h"
#include "store/RestoreDefaults.h"
#include "store/Schema.h"
#include "store/Upgrades.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <memory>

#include <sqlite3.h>

using namespace zel;

namespace {

// The time written into Owner, which shows it as 14/03/2007 at 09:05 with the seconds left out.
const QDateTime kNow(QDate(2007, 3, 14), QTime(9, 5, 30));
// Options for a new project stamped with kNow, shared by most tests.
const ProjectOptions kNew = ProjectOptions().at(kNow);

QStringList cardTextFields() {
    QStringList names;
    for (int n = 3; n <= 20; ++n)
        names << QStringLiteral("Zel%1").arg(n);
    return names;
}

// The full column order of tblZelCards and qryAllRecs: the fixed columns, then Zel3 to Zel20, then
// Zel_memo last.
QStringList cardColumns() {
    return QStringList{"Owning_Panel",   "Created_date",   "User_Id",   "Completed",
                       "Completed_Date", "Card_Date",      "Removed",   "Removed_Date",
                       "Removed_by",     "Removed_Reason", "X_Coord",   "Y_Coord",
                       "Colour",         "Zel_Ref",        "Zel_Start", "Start_Time",
                       "Zel_End",        "End_Time"} +
           cardTextFields() + QStringList{"Zel_memo"};
}

// Column names of a query's result, in result order.
QStringList fieldNames(Connection& db, const QString& sql) {
    Recordset rs(db, sql);
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    return names;
}

// One field's value from every row, reading from the first row to the end.
QVariantList columnValues(Connection& db, const QString& sql, const QString& field) {
    Recordset rs(db, sql);
    QVariantList values;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        values << rs.value(field);
    return values;
}

// Files from before a column was introduced. The program itself never drops a column, so
// the older layout is made underneath the engine.
void dropColumn(const QString& path, const char* table, const char* column) {
    // The file is opened without SQLITE_OPEN_CREATE, so a wrong path fails instead of making an
    // empty database.
    sqlite3* db = nullptr;
    QCOMPARE(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    const QByteArray sql = QByteArray("ALTER TABLE ") + table + " DROP COLUMN " + column;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    // The handle is closed before the result is checked, because a failed QCOMPARE returns from
    // this function at once.
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

// One text and title pair passed to RestoreDefaults' message callback.
struct Message {
    QString text, title;
};

} // namespace

class tst_Schema : public QObject {
    Q_OBJECT

    std::unique_ptr<ProjectFixture> shared_; // one project for the read-only column checks

    // With messages left null the callback drops every message; login goes into Owner.
    void restore(Connection& db, QList<Message>* messages = nullptr,
                 const QString& login = QStringLiteral("admin")) {
        RestoreDefaults(db, login, kNow, [messages](const QString& text, const QString& title) {
            if (messages) messages->append({text, title});
        });
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Each row names a table or saved query and its exact columns in order.
    void tableColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("tblZelCards") << "tblZelCards" << cardColumns();
        QTest::newRow("qryAllRecs") << "qryAllRecs" << cardColumns();
        QTest::newRow("qryFindit")
            << "qryFindit"
            << QStringList{"Zel_Ref", "Owning_Panel", "Colour", "Removed", "Zel_Start",
                           "Zel3",    "Zel4",         "Zel5",   "Alltext"};
        QTest::newRow("tblPanel") << "tblPanel"
                                  << QStringList{"Panel", "Display_name", "Slots_Number",
                                                 "Suspended_flag", "Panel_Colour"};
        QTest::newRow("tblOrg")
            << "tblOrg"
            << QStringList{
                   "System_name",  "Owner",          "Organisation",     "Address1",
                   "Address2",     "Address3",       "Address4",         "PostCode",
                   "Telno",        "Faxno",          "email_address",    "Card_Colour",
                   "Card_Disp",    "Time_banding",   "Time_banding_int", "Time_banding_units",
                   "Start_Time",   "End_Time",       "UseSticky",        "BackColour",
                   "PanelColour",  "PanellblColour", "SlotColour",       "CardCompColour",
                   "Reload",       "Slots_Num",      "Panels_num",       "Allow_Retro",
                   "Warn_NoCards", "Use_Date",       "Use_Customqry",    "CustomQry",
                   "UserVerofQry", "Showdaysvert"};
        QTest::newRow("tblTCA") << "tblTCA"
                                << QStringList{"Zel_Cardname", "Display_name", "Showme", "Combome"};
        QTest::newRow("tblUsers") << "tblUsers" << QStringList{"userId", "userdate", "zelrefopen"};
        QTest::newRow("tblFlip") << "tblFlip" << QStringList{"flipfield", "rank"};
        QTest::newRow("tblTrovi") << "tblTrovi"
                                  << QStringList{"TroviID", "ZelTrovi", "From_Panel", "On_Date",
                                                 "On_Time"};
    }

    void tableColumns() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        // Made on the first row and kept for the rest, since these checks only read.
        if (!shared_) shared_ = std::make_unique<ProjectFixture>(kNew);
        Connection& db = shared_->db();
        QCOMPARE(fieldNames(db, QStringLiteral("SELECT * from ") + table), columns);
    }

    void newProjectContents() {
        ProjectFixture p(kNew);
        QVERIFY(!QFile::exists(Connection::lockFilePath(p.path))); // closed again
        Connection& db = p.db();

        Recordset org(db, QStringLiteral("SELECT * from tblOrg"));
        QCOMPARE(org.recordCount(), 1);
        QCOMPARE(org.value("System_name").toString(), QStringLiteral("ZelCard System"));
        // Owner joins the login with kNow in the UK date format, to the minute.
        QCOMPARE(org.value("Owner").toString(),
                 QStringLiteral("Default board by admin on 14/03/2007 at 09:05"));
        QCOMPARE(org.value("Address4").toString(), QStringLiteral("Line Address 4"));
        // 16744703 is also the value importColours expects tblColours to name Light Magenta.
        QCOMPARE(org.value("Card_Colour").toInt(), 16744703);
        // The band interval is stored as a time of day, half an hour.
        QCOMPARE(org.value("Time_banding_int"), QVariant(QTime(0, 30)));
        QCOMPARE(org.value("Start_Time"), QVariant(QTime(9, 0)));
        QCOMPARE(org.value("End_Time"), QVariant(QTime(17, 0)));
        QCOMPARE(org.value("Allow_Retro"), QVariant(true));
        QCOMPARE(org.value("Time_banding"), QVariant(false));
        QCOMPARE(org.value("SlotColour").toInt(), 4210752);
        QCOMPARE(org.value("Panels_num").toInt(), 20);
        QVERIFY(org.value("CustomQry").isNull());
        // Owner is 50 characters wide, the limit ownerCutTo50Characters relies on.
        QCOMPARE(org.definedSize("Owner"), 50);

        // The 25 expected tblTCA names in row order: seven lbl names for fixed card columns, then
        // lbl plus each of Zel3 to Zel20.
        const QStringList aliases =
            QStringList{"lblZel_Start",    "lblZel_End", "lblStart_Time", "lblEnd_Time",
                        "lblOwning_Panel", "lblRemoved", "lblCompleted"} +
            [] {
                QStringList l;
                for (const QString& f : cardTextFields())
                    l << "lbl" + f;
                return l;
            }();
        const QVariantList names =
            columnValues(db, QStringLiteral("Select * from tblTCA"), "Zel_Cardname");
        QCOMPARE(names.size(), 25);
        for (int i = 0; i < 25; ++i)
            QCOMPARE(names[i].toString(), aliases[i]);
        for (const QVariant& v : columnValues(db, "Select * from tblTCA", "Showme"))
            QCOMPARE(v, QVariant(false));

        Recordset panels(db, QStringLiteral("SELECT * from tblPanel"));
        // A new project has 8 panel rows, numbered 1 to 8 in read order, although Panels_num holds
        // 20.
        QCOMPARE(panels.recordCount(), 8);
        for (int n = 1; n <= 8; panels.moveNext(), ++n) {
            QCOMPARE(panels.value("Panel").toInt(), n);
            QCOMPARE(panels.value("Display_name").toString(), QStringLiteral("Panel %1").arg(n));
            QCOMPARE(panels.value("Slots_Number").toInt(), 30);
            // Panel_Colour is text, so the colour is compared as a string.
            QCOMPARE(panels.value("Panel_Colour").toString(), QStringLiteral("16777215"));
        }

        for (const QString& f : cardTextFields())
            QCOMPARE(Recordset(db, "SELECT * from tblZelCards").definedSize(f), 50);
        // tblColours and tblReports do not exist yet; ImportColours and EnsureReportsTable make
        // them.
        QCOMPARE(errorOf([&] { Recordset(db, "SELECT * from tblColours"); }),
                 DbError::kObjectNotFound);
        QCOMPARE(errorOf([&] { Recordset(db, "SELECT * from tblReports"); }),
                 DbError::kObjectNotFound);
    }

    void createRefusesExistingFile() {
        // A fixture with a folder but no project file in it.
        const ProjectFixture folder(ProjectOptions().noFile());
        const QString path = folder.file(QStringLiteral("existing.mdb"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        // An existing file is refused with kProjectFileExists, and the reads below show its bytes
        // were left as they were.
        QCOMPARE(errorOf([&] { CreateProject(path); }), kProjectFileExists);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));

        // A path inside folders that do not exist fails, and nothing is created there.
        const QString unreachable = folder.file(QStringLiteral("no/such/dir/p.mdb"));
        QVERIFY(errorOf([&] { CreateProject(unreachable); }) != 0);
        QVERIFY(!QFile::exists(unreachable));
    }

    void restoreResetsSettings() {
        ProjectFixture p(kNew);
        Connection& db = p.db();
        // Changes several tblOrg settings and every alias row, each of which restore must put
        // back.
        db.execute("UPDATE tblOrg SET System_name = 'Mine', Panels_num = 40, "
                   "CustomQry = 'tblZelCards.Zel4', Allow_Retro = False, "
                   "Start_Time = #08:00:00#");
        db.execute("UPDATE tblTCA SET Display_name = 'Alias', Showme = True, Combome = True");
        restore(db);

        Recordset org(db, QStringLiteral("SELECT * from tblOrg"));
        QCOMPARE(org.value("System_name").toString(), QStringLiteral("ZelCard System"));
        QCOMPARE(org.value("Panels_num").toInt(), 20);
        QVERIFY(org.value("CustomQry").isNull());
        QCOMPARE(org.value("Allow_Retro"), QVariant(true));
        QCOMPARE(org.value("Start_Time"), QVariant(QTime(9, 0)));
        // Restored aliases have a Null Display_name and Combome False.
        for (const QVariant& v : columnValues(db, "Select * from tblTCA", "Display_name"))
            QVERIFY(v.isNull());
        for (const QVariant& v : columnValues(db, "Select * from tblTCA", "Combome"))
            QCOMPARE(v, QVariant(false));
    }

    void restorePanels_data() {
        // The number of panels before restoring; restore always leaves exactly 8.
        QTest::addColumn<int>("before");
        QTest::newRow("12 panels: 9 to 12 deleted") << 12;
        QTest::newRow("5 panels: 6 to 8 appended") << 5;
        QTest::newRow("1 panel") << 1;
        QTest::newRow("8 panels") << 8;
    }

    void restorePanels() {
        QFETCH(int, before);
        ProjectFixture p(kNew);
        Connection& db = p.db();
        // Deletes panels above before; only when before exceeds 8 does the loop add panels 9 to
        // before, so 12 gives four extra rows.
        db.execute(QStringLiteral("DELETE * from tblPanel where Panel > %1").arg(before));
        for (int p = 9; p <= before; ++p)
            db.execute(QStringLiteral("INSERT INTO tblPanel (Panel, Display_name) "
                                      "VALUES (%1, 'Extra')")
                           .arg(p));
        // Every remaining row is changed, so restore must rewrite existing panels as well as add
        // or delete them.
        db.execute("UPDATE tblPanel SET Display_name = 'Old', Slots_Number = 12, "
                   "Panel_Colour = '255'");
        restore(db);

        Recordset panels(db, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
        QCOMPARE(panels.recordCount(), 8);
        for (int n = 1; n <= 8; panels.moveNext(), ++n) {
            QCOMPARE(panels.value("Panel").toInt(), n);
            QCOMPARE(panels.value("Display_name").toString(), QStringLiteral("Panel %1").arg(n));
            QCOMPARE(panels.value("Slots_Number").toInt(), 30);
            QCOMPARE(panels.value("Panel_Colour").toString(), QStringLiteral("16777215"));
        }
    }

    void ownerCutTo50Characters() {
        ProjectFixture p(kNew);
        Connection& db = p.db();
        // "Default board by " is 17 characters, so a 40-character login already makes 57 before
        // the date, and Owner keeps only the first 50.
        const QString login(40, QLatin1Char('x'));
        restore(db, nullptr, login);
        const QString owner = Recordset(db, "SELECT * from tblOrg").value("Owner").toString();
        QCOMPARE(owner, (QStringLiteral("Default board by ") + login).left(50));
    }

    // The added row's name 'zzzzzzbob' sorts before twelve z's, so finding the first row still
    // first shows rows are read in the order they were added, not by name.
    void projectRowStaysFirst() {
        ProjectFixture p(kNew);
        Connection& db = p.db();
        const QString projectName(12, QLatin1Char('z'));
        db.execute("UPDATE tblOrg SET System_name = '" + projectName + "'");
        {
            Recordset org(db, QStringLiteral("SELECT * from tblOrg"));
            org.addNew();
            org.setValue("System_name", QStringLiteral("zzzzzzbob"));
            org.setValue("Owner", QStringLiteral("bob"));
            org.update();
        }
        QCOMPARE(Recordset(db, "SELECT * from tblOrg").value("System_name").toString(),
                 projectName);

        // Restore resets only that first row; the added row keeps its name and owner.
        restore(db);
        const QVariantList names = columnValues(db, "SELECT * from tblOrg", "System_name");
        QCOMPARE(names, (QVariantList{"ZelCard System", "zzzzzzbob"}));
        const QVariantList owners = columnValues(db, "SELECT * from tblOrg", "Owner");
        QCOMPARE(owners.last().toString(), QStringLiteral("bob"));
    }

    void restoreWithoutAliasRows() {
        ProjectFixture p(kNew);
        Connection& db = p.db();
        db.execute("UPDATE tblOrg SET System_name = 'Mine'");
        // With every alias row gone, restore fails and reports one Major Error message.
        db.execute("DELETE * from tblTCA");
        QList<Message> messages;
        QVERIFY(errorOf([&] { restore(db, &messages); }) != 0);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text,
                 QStringLiteral("There is no alias file, consult the administrator"));
        QCOMPARE(messages[0].title, QStringLiteral("Major Error"));
        // System_name was reset before the failure, and it stays reset.
        QCOMPARE(Recordset(db, "SELECT * from tblOrg").value("System_name").toString(),
                 QStringLiteral("ZelCard System"));
    }

    void upgradesOnCurrentFile() {
        ProjectFixture p(kNew);
        Connection& db = p.db();
        // ImportColours takes a folder with a trailing slash, here the build's binary folder.
        const QString icons = qEnvironmentVariable("ZEL_BIN_DIR") + QLatin1Char('/');
        // Running twice shows each step is repeatable: on a current file the column and index
        // steps report nothing done, and the reports table and colours are made only on the first
        // run.
        for (int run = 1; run <= 2; ++run) {
            QVERIFY(!EnsurePanelColourColumn(db));
            QVERIFY(!EnsureShowdaysvertColumn(db));
            QVERIFY(!EnsureCardIndex(db));
            QCOMPARE(EnsureReportsTable(db), run == 1);
            QCOMPARE(ImportColours(db, icons), run == 1);
            WidenCardFields(db);
            QCOMPARE(CardFieldLength(db), 50);
        }
        QCOMPARE(fieldNames(db, "Select * from tblReports"),
                 (QStringList{"Reportname", "Updatedby", "Reportqry", "Reportshow", "Grouped",
                              "Supressed", "Usedate", "Incremoved", "Incitems", "Fieldsnum"}));
        QCOMPARE(fieldNames(db, "SELECT * from tblZelCards"), cardColumns());
    }

    void widenCardFields() {
        ProjectFixture p(kNew);
        Connection& db = p.db();
        // Narrows every card text field to 30 characters, as in a file from before the wider
        // fields.
        for (const QString& f : cardTextFields())
            db.execute("alter table tblZelCards alter column " + f + " text(30);");
        // Zel3 gets exactly 30 characters, the most the narrow column holds, to show widening
        // keeps the whole value.
        db.execute("INSERT INTO tblZelCards (Owning_Panel, Zel3, Zel20) "
                   "VALUES (1, 'thirty characters exactly.....', 'kept')");
        QCOMPARE(CardFieldLength(db), 30);

        const QString forty(40, QLatin1Char('w'));
        auto writeForty = [&] {
            Recordset card(db, QStringLiteral("SELECT * from tblZelCards"));
            card.setValue("Zel12", forty);
            card.update();
        };
        // Forty characters are refused while the fields are 30 wide.
        QVERIFY(errorOf(writeForty) != 0);

        WidenCardFields(db);
        QCOMPARE(CardFieldLength(db), 50);
        Recordset cards(db, QStringLiteral("SELECT * from tblZelCards"));
        for (const QString& f : cardTextFields())
            QCOMPARE(cards.definedSize(f), 50);
        QCOMPARE(cards.value("Zel3").toString(), QStringLiteral("thirty characters exactly....."));
        QCOMPARE(cards.value("Zel20").toString(), QStringLiteral("kept"));
        // Widening keeps the column order, the stored values, and then takes forty characters.
        QCOMPARE(fieldNames(db, "SELECT * from tblZelCards"), cardColumns());
        writeForty();
        QCOMPARE(Recordset(db, "SELECT * from tblZelCards").value("Zel12").toString(), forty);
    }

    void addMissingColumns() {
        if (ServerRun()) QSKIP("the columns are taken away through the file engine");
        ProjectFixture p(kNew);
        dropColumn(p.path, "tblPanel", "Panel_Colour");
        dropColumn(p.path, "tblOrg", "Showdaysvert");
        Connection& db = p.db();
        // Four columns are left once Panel_Colour is dropped.
        QCOMPARE(fieldNames(db, "SELECT * from tblPanel").size(), 4);

        // Restoring defaults must work on files made before panel label colours.
        db.execute("UPDATE tblPanel SET Display_name = 'Old'");
        restore(db);
        QCOMPARE(columnValues(db, "SELECT * from tblPanel", "Display_name").first().toString(),
                 QStringLiteral("Panel 1"));

        // Each Ensure step returns true when it added something and false when called again;
        // Panel_Colour is appended last, 50 wide, with Null in existing rows.
        QVERIFY(EnsurePanelColourColumn(db));
        QVERIFY(!EnsurePanelColourColumn(db));
        QCOMPARE(fieldNames(db, "SELECT * from tblPanel").last(), QStringLiteral("Panel_Colour"));
        QCOMPARE(Recordset(db, "SELECT * from tblPanel").definedSize("Panel_Colour"), 50);
        QVERIFY(columnValues(db, "SELECT * from tblPanel", "Panel_Colour").first().isNull());

        QVERIFY(EnsureShowdaysvertColumn(db));
        QVERIFY(!EnsureShowdaysvertColumn(db));
        QCOMPARE(fieldNames(db, "SELECT * from tblOrg").last(), QStringLiteral("Showdaysvert"));

        // Dropping CardsByDay through the engine gives EnsureCardIndex something to add again.
        db.execute("DROP INDEX CardsByDay");
        QVERIFY(EnsureCardIndex(db));
        QVERIFY(!EnsureCardIndex(db));
    }

    void importColours() {
        const QString binDir = qEnvironmentVariable("ZEL_BIN_DIR");
        // The test needs Colours.qvd in ZEL_BIN_DIR; the message shows which folder was tried.
        QVERIFY2(QFile::exists(binDir + "/Colours.qvd"), qPrintable(binDir));
        ProjectFixture p(kNew);
        Connection& db = p.db();

        // No colour file where the icons should be: an error, and nothing is created.
        QVERIFY(errorOf([&] { ImportColours(db, p.dir.path() + "/"); }) != 0);
        QCOMPARE(errorOf([&] { Recordset(db, "SELECT * from tblColours"); }),
                 DbError::kObjectNotFound);
        QVERIFY(ImportColours(db, binDir + QLatin1Char('/')));

        Recordset colours(db, QStringLiteral("SELECT * from tblColours"));
        QCOMPARE(fieldNames(db, "SELECT * from tblColours"), (QStringList{"ColNum", "ColDesc"}));
        QVERIFY(colours.recordCount() > 100);
        // Keyed on ColNum, so a map as large as the row count shows no ColNum appears twice.
        QHash<int, QString> byValue;
        for (; !colours.eof(); colours.moveNext())
            byValue.insert(colours.value("ColNum").toInt(), colours.value("ColDesc").toString());
        QCOMPARE(byValue.size(), colours.recordCount());
        QCOMPARE(byValue.value(255), QStringLiteral("Red"));
        // Values pack red in the low byte, green times 256 and blue times 65536: 255 is pure red,
        // 128 times 65536 is half blue.
        QCOMPARE(byValue.value(128 * 65536), QStringLiteral("Navy"));
        QCOMPARE(byValue.value(240 + 248 * 256 + 255 * 65536), QStringLiteral("Alice Blue"));
        QCOMPARE(byValue.value(16744703), QStringLiteral("Light Magenta"));

        // A second import returns false and adds no rows.
        QVERIFY(!ImportColours(db, binDir + QLatin1Char('/')));
        QCOMPARE(Recordset(db, "SELECT * from tblColours").recordCount(), byValue.size());
    }

    void cardReferenceNeverReused() {
        ProjectFixture p(kNew);
        {
            Connection db;
            db.open(p.path);
            for (int i = 0; i < 3; ++i)
                db.execute("INSERT INTO tblZelCards (Owning_Panel) VALUES (1)");
            db.execute("DELETE * from tblZelCards where Zel_Ref = 3");
        }
        Connection& db = p.db();
        {
            // A card added through the fixture's connection takes Zel_Ref 4; the deleted 3 is not
            // given out again.
            Recordset card(db, QStringLiteral("SELECT * from tblZelCards"));
            card.addNew();
            card.setValue("Owning_Panel", 2);
            card.update();
        }
        QCOMPARE(columnValues(db, "SELECT Zel_Ref from tblZelCards order by Zel_Ref", "Zel_Ref"),
                 (QVariantList{1, 2, 4}));
    }

    void savedQueries() {
        ProjectFixture p(kNew);
        Connection& db = p.db();
        db.execute("INSERT INTO tblZelCards (Owning_Panel, Removed, Zel3, Zel5, Zel_memo) "
                   "VALUES (1, False, 'alpha', 'Gamma ray', 'notes')");
        db.execute("INSERT INTO tblZelCards (Owning_Panel, Removed, Zel4) VALUES (2, True, 'b')");
        // qryAllRecs includes removed cards, so both rows appear.
        QCOMPARE(Recordset(db, "SELECT * from qryAllRecs").recordCount(), 2);

        // Alltext joins Zel3 to Zel20 and Zel_memo, 19 pieces, with single spaces and Null fields
        // as empty text: Zel3 is piece 0, Zel5 piece 2, the memo piece 18.
        QStringList pieces(19);
        pieces[0] = "alpha";
        pieces[2] = "Gamma ray";
        pieces[18] = "notes";
        QCOMPARE(columnValues(db, "SELECT * from qryFindit where Zel_Ref = 1", "Alltext"),
                 QVariantList{pieces.join(QLatin1Char(' '))});
        // Like '%gamma%' finds 'Gamma ray', so the match ignores case.
        QCOMPARE(columnValues(db, "SELECT Zel_Ref from qryFindit where Alltext Like '%gamma%'",
                              "Zel_Ref"),
                 QVariantList{1});
    }
};

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
