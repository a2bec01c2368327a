/*
 * Builds new project files and checks opened ones. Column lists of ColumnDef become CREATE TABLE
 * text, and schemaStatements adds the indexes and views in the order they must run. fillProject
 * sets the format version, then inside one transaction runs those statements, builds the find
 * index, inserts the project row, 25 alias rows and 8 panels, and applies RestoreDefaults before
 * committing. CreateProject wraps it and deletes the file on any failure. RequireProjectTables and
 * MarkProjectFormat check an opened file's application id, required tables and format number.
 */
#include "Schema.h"

#include "FindIndex.h"
#include "RestoreDefaults.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>


namespace zel {

namespace {

// Sizes of the text columns that existing files leave to us, kept here in one place.
// Names, logins and short captions fit 50 characters. Columns that may hold a path, a
// transfer note or a list of field names get the dialect's longest TEXT. The stored report
// view (column list and its captions) can outgrow any TEXT, so those two are MEMO.
constexpr auto kName = "TEXT(50)";
constexpr auto kLongText = "TEXT(255)";
constexpr auto kStoredQuery = "MEMO";

// Card fields are TEXT(50); older files have TEXT(30) until widened.
constexpr auto kCardField = "TEXT(50)";

struct ColumnDef {
    QString name;
    QString type;
};

// Example: createTable("tblFlip", {{"flipfield","TEXT(255)"},{"rank","SHORT"}}) gives "CREATE
// TABLE tblFlip (flipfield TEXT(255), rank SHORT)".
QString createTable(const QString& table, const QList<ColumnDef>& columns) {
    QStringList defs;
    for (const auto& c : columns)
        defs << c.name + QLatin1Char(' ') + c.type;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", ")));
}

QStringList cardTextFields() {
    QStringList names;
    // Yields the 18 names Zel3 to Zel20, which the card columns, the alias rows and the search
    // text all share.
    for (int n = 3; n <= 20; ++n)
        names << QStringLiteral("Zel%1").arg(n);
    return names;
}

// The column order is part of the file format: the "All fields" report labels the
// columns of tblZelCards.* by position.
QList<ColumnDef> cardColumns() {
    QList<ColumnDef> cols = {
        {"Owning_Panel", "SHORT"},
        {"Created_date", "DATETIME"},
        {"User_Id", kName},
        {"Completed", "BIT"},
        {"Completed_Date", "DATETIME"},
        {"Card_Date", "DATETIME"},
        {"Removed", "BIT"},
        {"Removed_Date", "DATETIME"},
        {"Removed_by", kName},
        {"Removed_Reason", kLongText},
        {"X_Coord", "SHORT"},
        {"Y_Coord", "LONG"},
        {"Colour", "LONG"},
        {"Zel_Ref", "COUNTER PRIMARY KEY"},
        {"Zel_Start", "DATETIME"},
        {"Start_Time", "DATETIME"},
        {"Zel_End", "DATETIME"},
        {"End_Time", "DATETIME"},
    };
    // The 18 fixed columns come first, then Zel3 to Zel20, then Zel_memo last, giving 37 columns
    // in this fixed order.
    for (const QString& name : cardTextFields())
        cols.append(ColumnDef{name, kCardField});
    cols.append(ColumnDef{"Zel_memo", "MEMO"});
    return cols;
}

QList<ColumnDef> orgColumns() {
    return {
        {"System_name", kName},
        {"Owner", "TEXT(50)"},
        {"Organisation", kName},
        {"Address1", kName},
        {"Address2", kName},
        {"Address3", kName},
        {"Address4", kLongText},
        {"PostCode", kName},
        {"Telno", kName},
        {"Faxno", kName},
        {"email_address", kLongText},
        {"Card_Colour", "LONG"},
        {"Card_Disp", kName},
        {"Time_banding", "BIT"},
        {"Time_banding_int", "DATETIME"},
        {"Time_banding_units", "LONG"},
        {"Start_Time", "DATETIME"},
        {"End_Time", "DATETIME"},
        {"UseSticky", "BIT"},
        {"BackColour", "LONG"},
        {"PanelColour", "LONG"},
        {"PanellblColour", "LONG"},
        {"SlotColour", "LONG"},
        {"CardCompColour", "LONG"},
        {"Reload", "BIT"},
        {"Slots_Num", "SHORT"},
        {"Panels_num", "SHORT"},
        {"Allow_Retro", "BIT"},
        {"Warn_NoCards", "BIT"},
        {"Use_Date", "BIT"},
        {"Use_Customqry", "BIT"},
        {"CustomQry", kStoredQuery},
        {"UserVerofQry", kStoredQuery},
        {"Showdaysvert", "BIT"},
    };
}

QStringList schemaStatements() {
    QStringList s;
    // The card table is created before its index and before the two views that select from it.
    s << createTable("tblZelCards", cardColumns());
    s << CardIndexStatement();
    s << createTable("tblPanel", {{"Panel", "SHORT"},
                                  {"Display_name", kName},
                                  {"Slots_Number", "SHORT"},
                                  {"Suspended_flag", "BIT"},
                                  {"Panel_Colour", "TEXT(50)"}});
    // Panel numbers must be distinct, so a second insert of the same panel fails.
    s << QStringLiteral("CREATE UNIQUE INDEX PanelNumber ON tblPanel (Panel)");
    s << createTable("tblOrg", orgColumns());
    s << createTable(
        "tblTCA",
        {{"Zel_Cardname", kName}, {"Display_name", kName}, {"Showme", "BIT"}, {"Combome", "BIT"}});
    s << createTable("tblUsers",
                     {{"userId", kName}, {"userdate", "DATETIME"}, {"zelrefopen", "LONG"}});
    s << createTable("tblFlip", {{"flipfield", kLongText}, {"rank", "SHORT"}});
    s << createTable("tblTrovi", {{"TroviID", "COUNTER PRIMARY KEY"},
                                  {"ZelTrovi", "LONG"},
                                  {"From_Panel", "SHORT"},
                                  {"On_Date", "DATETIME"},
                                  {"On_Time", "DATETIME"}});

    s << QStringLiteral("CREATE VIEW qryAllRecs AS SELECT tblZelCards.* FROM tblZelCards");

    // An empty row prefix leaves the searched columns unqualified, since the view reads
    // tblZelCards directly.
    s << QStringLiteral("CREATE VIEW qryFindit AS SELECT Zel_Ref, Owning_Panel, Colour, Removed, "
                        "Zel_Start, Zel3, Zel4, Zel5, %1 AS Alltext FROM tblZelCards")
             .arg(SearchTextExpression(QString()));
    return s;
}

// The stored order of the alias rows is what the settings save and restore rely on.
QStringList aliasRowNames() {
    // Seven fixed labels plus one per card text field make the 25 alias rows, inserted in this
    // order.
    QStringList names = {"lblZel_Start",    "lblZel_End", "lblStart_Time", "lblEnd_Time",
                         "lblOwning_Panel", "lblRemoved", "lblCompleted"};
    for (const QString& name : cardTextFields())
        names << QStringLiteral("lbl") + name;
    return names;
}

void fillProject(Connection& db, const QString& loginId, const QDateTime& now) {
    // The format version is written before the transaction begins.
    db.setFormatVersion(kProjectFormat);
    Transaction t(db);
    for (const QString& statement : schemaStatements())
        db.execute(statement);
    CreateFindIndex(db);
    db.execute(QStringLiteral("INSERT INTO tblOrg (System_name) VALUES (%1)")
                   .arg(quoteText(QStringLiteral("ZelCard System"))));
    for (const QString& name : aliasRowNames())
        db.execute(QStringLiteral("INSERT INTO tblTCA (Zel_Cardname, Showme, Combome) "
                                  "VALUES (%1, False, False)")
                       .arg(quoteText(name)));
    // Panels 1 to 8, none suspended and none with a display name, so the board shows their
    // numbers.
    for (int panel = 1; panel <= 8; ++panel)
        db.execute(QStringLiteral("INSERT INTO tblPanel (Panel, Suspended_flag) VALUES (%1, False)")
                       .arg(panel));
    // Whatever RestoreDefaults reports through its callback is discarded here.
    RestoreDefaults(db, loginId, now, [](const QString&, const QString&) {});
    // Nothing above commits. An exception skips this line and leaves CreateProject to delete the
    // file.
    t.commit();
}

} // namespace

QString SearchTextExpression(const QString& row) {
    // Find matches one text per card; missing fields must not blank out the whole text.
    QStringList searchable = cardTextFields();
    searchable << QStringLiteral("Zel_memo");
    QStringList pieces;
    for (const QString& name : searchable)
        pieces << QStringLiteral("ifnull(%1%2, '')").arg(row, name);
    return pieces.join(QStringLiteral(" || ' ' || "));
}

QString CardIndexStatement() {
    return QStringLiteral("CREATE INDEX CardsByDay ON tblZelCards (Zel_Start, Owning_Panel)");
}

void RequireProjectTables(Connection& db) {
    const qint64 maker = db.applicationId();
    // A file with no application id (0) is accepted like one of ours, provided all five tables
    // below are present; one missing table refuses the file.
    bool ours = maker == 0 || maker == Connection::kApplicationId;
    for (const char* table : {"tblOrg", "tblPanel", "tblTCA", "tblUsers", "tblZelCards"})
        ours = ours && db.isTable(QLatin1String(table));
    if (!ours)
        throw DbError(DbError::kObjectNotFound,
                      QStringLiteral("The file '%1' is not a ZelCards project.").arg(db.path()));
    // Checked only after the tables pass. With kProjectFormat 1, a file of format 2 is refused,
    // while formats 0 and 1 open.
    if (const int format = db.formatVersion(); format > kProjectFormat)
        throw DbError(DbError::kObjectNotFound,
                      QStringLiteral("The file '%1' was made by a newer version of ZelCards "
                                     "(project format %2; this version opens format %3 and "
                                     "older). Open it with the newer version.")
                          .arg(db.path())
                          .arg(format)
                          .arg(kProjectFormat));
}

void MarkProjectFormat(Connection& db) {
    // Only raises the number: format 0 becomes 1, and a file already at 1 is not written.
    if (db.formatVersion() < kProjectFormat) db.setFormatVersion(kProjectFormat);
}

void CreateProject(const QString& path, const QString& loginId, const QDateTime& now) {
    // Checked before anything is created, so the cleanup below only ever deletes a file this call
    // made.
    if (QFileInfo::exists(path))
        throw DbError(kProjectFileExists, QStringLiteral("The file %1 already exists.").arg(path));
    Connection db;
    db.create(path);
    try {
        fillProject(db, loginId, now);
        // Closed on success too, so the connection does not keep the new file open.
        db.close();
    } catch (...) {
        // The file is removed below; the first error is the one worth reporting.
        db.close();
        // The result of the removal is ignored, so the rethrown error is the one the caller sees.
        QFile::remove(path);
        throw;
    }
}

} // namespace zel
