#include "Upgrades.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/Transaction.h"
#include "store/ProjectCopy.h"
#include "store/Schema.h"

namespace zel {

namespace {

// True when the statement can be read; any failure means the column is missing.
bool probeColumn(Connection& db, const QString& select) {
    try {
        Recordset probe(db, select);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// True when the table can be read, false when it does not exist; other failures throw.
bool probeTable(Connection& db, const QString& select) {
    try {
        Recordset probe(db, select);
        return true;
    } catch (const DbError& e) {
        if (e.number() != DbError::kObjectNotFound) throw;
        return false;
    }
}

} // namespace

bool EnsurePanelColourColumn(Connection& db) {
    if (probeColumn(db, QStringLiteral("SELECT Panel_Colour from tblPanel"))) return false;
    db.execute(QStringLiteral("alter table tblPanel add Panel_Colour text(50);"));
    return true;
}

bool EnsureShowdaysvertColumn(Connection& db) {
    if (probeColumn(db, QStringLiteral("SELECT Showdaysvert from tblOrg"))) return false;
    db.execute(QStringLiteral("alter table tblOrg add Showdaysvert bit;"));
    return true;
}

int CardFieldLength(Connection& db) {
    // No card has reference 0, so only the column facts are read, not the cards.
    Recordset rs(db, QStringLiteral("SELECT Zel3 from tblZelCards where Zel_Ref = 0"));
    return rs.definedSize(QStringLiteral("Zel3"));
}

void WidenCardFields(Connection& db) {
    for (int n = 3; n <= 20; ++n)
        db.execute(QStringLiteral("alter table tblZelCards alter column Zel") + QString::number(n) +
                   QStringLiteral(" text(50);"));
}

bool EnsureCardIndex(Connection& db) {
    if (db.hasSchemaObject(SchemaKind::Index, QStringLiteral("CardsByDay"))) return false;
    db.execute(CardIndexStatement());
    return true;
}

bool EnsureReportsTable(Connection& db) {
    if (probeTable(db, QStringLiteral("Select * from tblReports"))) return false;
    db.execute(QStringLiteral("CREATE TABLE tblReports(") +
               QStringLiteral("Reportname TEXT(50) PRIMARY KEY,") +
               QStringLiteral("Updatedby TEXT(50),") + QStringLiteral("Reportqry TEXT(255),") +
               QStringLiteral("Reportshow TEXT(255),") + QStringLiteral("Grouped BIT,") +
               QStringLiteral("Supressed BIT,") + QStringLiteral("Usedate BIT,") +
               QStringLiteral("Incremoved BIT,") + QStringLiteral("Incitems BIT,") +
               QStringLiteral("Fieldsnum SMALLINT)"));
    return true;
}

bool ImportColours(Connection& db, const QString& iconPath) {
    if (probeTable(db, QStringLiteral("SELECT * from tblColours"))) return false;
    // Read through a connection of its own, so that a project on a server takes it too.
    Connection colours;
    colours.open(iconPath + QStringLiteral("Colours.qvd"), Connection::Access::ReadOnly);
    Transaction t(db);
    CopyTable(colours, db, QStringLiteral("tblColours"));
    t.commit();
    return true;
}

} // namespace zel
