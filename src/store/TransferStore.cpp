#include "TransferStore.h"

#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/ProjectName.h"
#include "db/RealPath.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <QSet>
#include <algorithm>

namespace zel {

namespace {

const QString kAlias = QStringLiteral("zc_transfer");
// Cards per statement: enough to be quick, few enough for the progress bar to move.
constexpr int kBatch = 200;

// The destination columns in the order they are written, each with what it is given; the
// reference and the dates and user of completing and removing are left to the destination.
struct Copied {
    QString column, value;
};

std::vector<Copied> copiedColumns(const TransferPlan& plan) {
    const QString panel = plan.destinationPanel > 0 ? QString::number(plan.destinationPanel)
                                                    : QStringLiteral("Owning_Panel");
    std::vector<Copied> out = {
        {"Owning_Panel", panel},
        {"Created_date", "Created_date"},
        {"X_Coord", "0"},
        {"Y_Coord", "Y_Coord"},
        {"User_Id", quoteText(plan.login)},
        {"Completed", "Completed"},
        {"Card_Date", "Card_Date"},
        {"Removed", "Removed"},
        {"Removed_Reason", quoteText(QStringLiteral("Transferred from ...") +
                                     ShownProjectName(plan.sourcePath).right(50))},
    };
    for (const char* same : {"Colour", "Zel_Start", "Start_Time", "Zel_End", "End_Time"})
        out.push_back({same, same});
    for (int n = 3; n <= 20; ++n)
        out.push_back({QStringLiteral("Zel%1").arg(n), QStringLiteral("Zel%1").arg(n)});
    out.push_back({"Zel_memo", "Zel_memo"});
    return out;
}

// The card columns a file has, in upper case.
QSet<QString> cardColumnsOf(Connection& db) {
    Recordset rs(db, QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Ref = 0"));
    QSet<QString> names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names.insert(rs.field(i).name.toUpper());
    return names;
}

DbError notAProject(const QString& path) {
    return DbError(DbError::kObjectNotFound,
                   QStringLiteral("The file '%1' is not a ZelCards project.").arg(path));
}

DbError readOnly(const QString& path) {
    return DbError(DbError::kFileAccess,
                   QStringLiteral("The file '%1' cannot be written: it is read-only.").arg(path));
}

QString refList(const std::vector<int>& refs, size_t first, size_t last) {
    QStringList out;
    for (size_t i = first; i < last; ++i)
        out << QString::number(refs[i]);
    return out.join(QLatin1Char(','));
}

} // namespace

QString TransferStore::condition(const TransferSelection& s) {
    switch (s.kind) {
    case TransferSelection::Kind::OneCard:
        return QStringLiteral(" where tblZelCards.Zel_Ref = %1").arg(s.ref);
    case TransferSelection::Kind::Range:
        // Before the day after `to`, so a start that carries a time still counts on its day.
        return (s.panel > 0 ? QStringLiteral(" where tblZelCards.Owning_Panel = %1").arg(s.panel)
                            : QStringLiteral(" where tblZelCards.Owning_Panel < 101")) +
               QStringLiteral(" and tblZelCards.Zel_Start >= %1 and tblZelCards.Zel_Start < %2"
                              " and tblZelCards.Removed = False")
                   .arg(dateLiteral(s.from), dateLiteral(s.to.addDays(1)));
    case TransferSelection::Kind::All:
        break;
    }
    return s.includeRemoved ? QString() : QStringLiteral(" where tblZelCards.Removed = False");
}

std::vector<int> TransferStore::selected(const TransferSelection& selection) {
    std::vector<int> refs;
    for (Recordset rs(source_, QStringLiteral("SELECT Zel_Ref from tblZelCards") +
                                   condition(selection) + QStringLiteral(" ORDER BY Zel_Ref"));
         !rs.eof(); rs.moveNext())
        refs.push_back(rs.value(0).toInt());
    return refs;
}

int TransferStore::highestPanel(const TransferSelection& selection) {
    Recordset rs(source_, QStringLiteral("SELECT max(Owning_Panel) from tblZelCards") +
                              condition(selection));
    return rs.eof() ? 0 : rs.value(0).toInt();
}

void TransferStore::markSource(const TransferPlan& plan, const QString& batch,
                               const QString& reason) {
    if (plan.complete)
        source_.execute(QStringLiteral("UPDATE tblZelCards SET Completed = True, "
                                       "Completed_Date = %1 WHERE Zel_Ref IN (%2)")
                            .arg(dateLiteral(plan.today), batch));
    if (plan.remove)
        source_.execute(QStringLiteral("UPDATE tblZelCards SET Removed = True, Removed_by = "
                                       "%1, Removed_Reason = %2 WHERE Zel_Ref IN (%3)")
                            .arg(quoteText(plan.login), reason, batch));
}

int TransferStore::copy(const TransferPlan& plan, const std::vector<int>& refs,
                        const std::function<void(int)>& progress) {
    // A connection of its own holds the destination as any user of it would, so a program
    // that has it alone (compacting it) is waited for and not written under.
    if (RealFilePath(plan.destination) == RealFilePath(source_.path()))
        throw DbError(DbError::kUnspecified,
                      QStringLiteral("The cards cannot be transferred into their own project."));
    Connection destination;
    destination.open(plan.destination);
    if (!destination.isTable(QStringLiteral("tblZelCards"))) throw notAProject(plan.destination);
    // Found here rather than by the copy, whose failure would name the open project.
    if (destination.isReadOnly()) throw readOnly(plan.destination);
    // An older file may lack columns a newer one has: those stay out of the copy.
    const QSet<QString> present = cardColumnsOf(destination);
    QStringList columns, values;
    for (const Copied& c : copiedColumns(plan)) {
        if (!present.contains(c.column.toUpper())) continue;
        columns << c.column;
        values << c.value;
    }

    if (!IsProjectFile(plan.destination) || !IsProjectFile(source_.path()))
        return copyAcross(destination, plan, refs, columns, values, progress);

    source_.attach(plan.destination, kAlias);
    struct Detach {
        Connection& db;
        ~Detach() { db.detach(kAlias); }
    } detach{source_};

    Transaction t(source_);
    // Joined, not formatted: a path in the values may hold a '%'.
    const QString insertHead = QStringLiteral("INSERT INTO ") + kAlias +
                               QStringLiteral(".tblZelCards (") +
                               columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                               values.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM main.tblZelCards WHERE Zel_Ref IN (");
    const QString reason =
        quoteText(QStringLiteral("Transferred to...") + plan.destination.right(50));
    for (size_t first = 0; first < refs.size(); first += kBatch) {
        const size_t last = std::min(refs.size(), first + kBatch);
        const QString batch = refList(refs, first, last);
        source_.executeNative(insertHead + batch + QStringLiteral(") ORDER BY Zel_Ref"));
        markSource(plan, batch, reason);
        if (progress) progress(int(last));
    }
    t.commit();
    return int(refs.size());
}

int TransferStore::copyAcross(Connection& destination, const TransferPlan& plan,
                              const std::vector<int>& refs, const QStringList& columns,
                              const QStringList& values, const std::function<void(int)>& progress) {
    // Two engines share no transaction: the cards are written to the destination and its
    // transaction committed first, then the source's marks. A failure before the first commit
    // leaves both as they were; one between the commits leaves the copies unmarked in the
    // source, never marks for copies that are not there.
    Transaction written(destination);
    Transaction marked(source_);
    BulkInserter insert(destination, QStringLiteral("tblZelCards"), columns);
    const QString reason = quoteText(QStringLiteral("Transferred to...") +
                                     ShownProjectName(plan.destination).right(50));
    for (size_t first = 0; first < refs.size(); first += kBatch) {
        const size_t last = std::min(refs.size(), first + kBatch);
        const QString batch = refList(refs, first, last);
        ForwardCursor rows(source_, QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) +
                                        QStringLiteral(" FROM tblZelCards WHERE Zel_Ref IN (") +
                                        batch + QStringLiteral(") ORDER BY Zel_Ref"));
        while (rows.next()) {
            for (int i = 0; i < columns.size(); ++i)
                insert.set(i, rows.value(i));
            insert.insert();
        }
        insert.finish();
        markSource(plan, batch, reason);
        if (progress) progress(int(last));
    }
    written.commit();
    marked.commit();
    return int(refs.size());
}

QStringList DestinationPanels(const QString& path) {
    Connection db;
    db.open(path, Connection::Access::ReadOnly);
    if (!db.isTable(QStringLiteral("tblZelCards")) || !db.isTable(QStringLiteral("tblPanel")))
        throw notAProject(path);
    QStringList entries;
    for (Recordset rs(db, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
         !rs.eof(); rs.moveNext()) {
        const QString name = rs.value(QStringLiteral("Display_name")).toString();
        entries << (name.isEmpty() ? rs.value(QStringLiteral("Panel")).toString() : name);
    }
    return entries;
}

} // namespace zel
