/*
 * Reads and rewrites tblPanel and the panel numbers the cards hold in Owning_Panel. insertBefore,
 * remove and move shift card and panel numbers row by row through renumber(), in orders chosen so
 * no two panels share a number at any write, then renumberPanels() closes gaps. Those three join a
 * transaction the caller already holds or open their own and commit it last. The other writers
 * change one row or run plain statements.
 */
#include "PanelStore.h"

#include "db/Recordset.h"
#include "db/Transaction.h"

#include <functional>
#include <optional>

namespace zel {

namespace {

const QString kAllPanels = QStringLiteral("SELECT * from tblPanel");
// The panel number is appended straight after the equals sign.
const QString kPanelRow = QStringLiteral("SELECT * from tblPanel where tblPanel.Panel =");
const QString kPanel = QStringLiteral("Panel");
const QString kOwningPanel = QStringLiteral("Owning_Panel");

QString number(int n) {
    return QString::number(n);
}

// Writes `column` of each row of `sql` in the order read, one row after another, with the
// value `next` gives for the row's old one. The statements' orders keep Panel unique at every
// write.
void renumber(Connection& db, const QString& sql, const QString& column,
              const std::function<int(int)>& next) {
    Recordset rows(db, sql);
    for (; !rows.eof(); rows.moveNext()) {
        // next receives the row's old value, and each row is written before the next is read.
        rows.setValue(column, next(rows.value(column).toInt()));
        rows.update();
    }
}

// For example, by -1 turns rows 3 and 4 into 2 and 3.
void shift(Connection& db, const QString& sql, const QString& column, int by) {
    renumber(db, sql, column, [by](int old) { return old + by; });
}

void setAll(Connection& db, const QString& sql, const QString& column, int value) {
    renumber(db, sql, column, [value](int) { return value; });
}

// A transaction of the operation's own, unless its caller holds one that it joins.
std::optional<Transaction> ownTransaction(Connection& db) {
    // Opening a second transaction is avoided: inside the caller's, the writes become part of it
    // and the commit is left to the caller.
    if (db.inTransaction()) return std::nullopt;
    return std::optional<Transaction>(std::in_place, db);
}

void commit(std::optional<Transaction>& own) {
    if (own) own->commit();
}

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

std::vector<StoredPanel> PanelStore::panels() {
    Recordset rs(db_, kAllPanels);
    // Panel_Colour is read only when the table has that column; otherwise colour keeps
    // StoredPanel's default.
    const bool hasColour = rs.fieldIndex(QStringLiteral("Panel_Colour")) >= 0;
    std::vector<StoredPanel> rows;
    for (; !rs.eof(); rs.moveNext()) {
        StoredPanel row;
        row.panel = rs.value(QStringLiteral("Panel")).toInt();
        row.name = rs.value(QStringLiteral("Display_name")).toString();
        row.suspended = rs.value(QStringLiteral("Suspended_flag")).toBool();
        if (hasColour) row.colour = rs.value(QStringLiteral("Panel_Colour")).toString();
        row.slotCount = rs.value(QStringLiteral("Slots_Number")).toInt();
        rows.push_back(row);
    }
    return rows;
}

QStringList PanelStore::namesInOrder() {
    Recordset rs(db_, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.value(QStringLiteral("Display_name")).toString();
    return names;
}

PanelStore::Last PanelStore::last() {
    Recordset rs(db_, kAllPanels);
    // The row read last from tblPanel as opened; no ordering is asked for here.
    rs.moveLast();
    return {rs.value(QStringLiteral("Panel")).toInt(),
            rs.value(QStringLiteral("Slots_Number")).toInt()};
}

void PanelStore::resizeBoard(int panels, int slotCount) {
    Recordset rs(db_, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
    rs.moveLast();
    // An empty table counts as last 0, so every panel from 1 up is inserted. For example, last 5
    // and panels 3 deletes 4 and 5; panels 7 inserts 6 and 7.
    const int last = rs.eof() ? 0 : rs.value(QStringLiteral("Panel")).toInt();
    rs.close();
    if (panels < last)
        db_.execute(QStringLiteral("DELETE * from tblPanel where Panel > %1").arg(panels));
    for (int panel = last + 1; panel <= panels; ++panel)
        db_.execute(QStringLiteral("INSERT INTO tblPanel (Panel, Suspended_flag) VALUES (%1, "
                                   "False)")
                        .arg(panel));
    // Every panel kept or added gets the same slot count.
    db_.execute(QStringLiteral("UPDATE tblPanel SET Slots_Number = %1 where Panel <= %2")
                    .arg(slotCount)
                    .arg(panels));
}

void PanelStore::setNameAndStack(int panel, const std::optional<QString>& name, bool stacked) {
    Recordset row(db_, kPanelRow + number(panel));
    // nullopt stores a null name.
    row.setValue(QStringLiteral("Display_name"), name ? QVariant(*name) : QVariant());
    row.setValue(QStringLiteral("Suspended_flag"), stacked);
    row.update();
}

void PanelStore::setColour(int panel, long colour) {
    Recordset row(db_, kPanelRow + number(panel));
    // The colour is stored as its decimal text.
    row.setValue(QStringLiteral("Panel_Colour"), QString::number(colour));
    row.update();
}

void PanelStore::restore(const StoredPanel& panel) {
    Recordset row(db_, kPanelRow + number(panel.panel));
    row.setValue(QStringLiteral("Display_name"), textOrNull(panel.name));
    row.setValue(QStringLiteral("Suspended_flag"), panel.suspended);
    // The colour is restored only where the column exists, and an empty name or colour goes back
    // as null.
    if (row.fieldIndex(QStringLiteral("Panel_Colour")) >= 0)
        row.setValue(QStringLiteral("Panel_Colour"), textOrNull(panel.colour));
    row.update();
}

std::vector<int> PanelStore::cardRefsOn(int n) {
    Recordset rs(db_, "Select Zel_Ref from tblZelCards where Owning_panel = " + number(n));
    std::vector<int> refs;
    for (; !rs.eof(); rs.moveNext())
        refs.push_back(rs.value(0).toInt());
    return refs;
}

void PanelStore::insertBefore(int n, int slotCount) {
    std::optional<Transaction> t = ownTransaction(db_);
    // Cards move first; Owning_Panel need not be unique, so their order does not matter.
    shift(db_, "Select Owning_Panel from tblZelCards where Owning_panel >= " + number(n),
          kOwningPanel, +1);
    // Panels are shifted from the highest down, so each takes a number just freed. For example, n
    // 2 with panels 1 to 4 writes 4 to 5, 3 to 4, then 2 to 3, leaving 2 for the new row.
    shift(db_,
          "Select Panel from tblPanel where panel >= " + number(n) +
              " order by tblpanel.panel DESC;",
          kPanel, +1);
    Recordset table(db_, QStringLiteral("tblPanel"));
    table.addNew();
    // The new panel takes number n, the title Inserted and the given slot count; Suspended_flag is
    // not set.
    table.setValue(kPanel, n);
    table.setValue(QStringLiteral("Display_name"), QStringLiteral("Inserted"));
    table.setValue(QStringLiteral("Slots_Number"), slotCount);
    table.update();
    table.close();
    renumberPanels();
    commit(t);
}

void PanelStore::remove(int n, const QString& removedReason) {
    std::optional<Transaction> t = ownTransaction(db_);
    {
        Recordset cards(db_,
                        "Select Removed, Removed_Reason from tblZelCards where Owning_panel = " +
                            number(n));
        for (; !cards.eof(); cards.moveNext()) {
            cards.setValue(QStringLiteral("Removed"), true);
            cards.setValue(QStringLiteral("Removed_Reason"), removedReason);
            cards.update();
        }
    }
    shift(db_, "Select Owning_Panel from tblZelCards where Owning_panel > " + number(n),
          kOwningPanel, -1);
    // Deleting row n first frees that number for the panel above as the rest shift down.
    db_.execute("DELETE * from tblPanel where Panel = " + number(n));
    shift(db_, "SELECT Panel from tblPanel where tblPanel.Panel > " + number(n), kPanel, -1);
    renumberPanels();
    commit(t);
}

void PanelStore::move(int n, int before) {
    const QString moving = "SELECT Panel from tblpanel where tblPanel.Panel = " + number(n);
    const QString parked = QStringLiteral("SELECT Panel from tblpanel where tblPanel.Panel = 0;");
    const QString movingCards =
        "Select Owning_Panel from tblZelCards where Owning_panel = " + number(n);
    const QString parkedCards =
        QStringLiteral("Select Owning_Panel from tblZelCards where Owning_panel = 0;");
    // Number 0, which no real panel has, parks the moving panel and its cards while the
    // others shift.
    std::optional<Transaction> t = ownTransaction(db_);
    // Example: n 2, before 5. Panel 2 is parked at 0, panels 3 and 4 become 2 and 3 in ascending
    // order, and the parked panel becomes 4, just ahead of the panel still numbered 5. The cards
    // follow the same three steps.
    if (before > n) {
        setAll(db_, moving, kPanel, 0);
        shift(db_,
              "Select Panel from tblPanel where panel < " + number(before) + " and panel > " +
                  number(n) + " order by tblPanel.Panel;",
              kPanel, -1);
        setAll(db_, parked, kPanel, before - 1);
        setAll(db_, movingCards, kOwningPanel, 0);
        shift(db_,
              "Select Owning_Panel from tblZelCards where Owning_panel > " + number(n) +
                  " and Owning_Panel < " + number(before),
              kOwningPanel, -1);
        setAll(db_, parkedCards, kOwningPanel, before - 1);
    } else if (before < n) {
        setAll(db_, moving, kPanel, 0);
        shift(db_,
              "Select Panel from tblPanel where tblPanel.Panel >= " + number(before) +
                  " and panel < " + number(n) + " order by tblPanel.Panel DESC;",
              kPanel, +1);
        setAll(db_, parked, kPanel, before);
        setAll(db_, movingCards, kOwningPanel, 0);
        shift(db_,
              "Select Owning_Panel from tblZelCards where Owning_panel >= " + number(before) +
                  " and Owning_Panel < " + number(n),
              kOwningPanel, +1);
        setAll(db_, parkedCards, kOwningPanel, before);
    }
    renumberPanels();
    commit(t);
}

// Closes any gap in the panel numbers without a clash of keys: first out of the way, then
// 1, 2, 3 in order. The cards' numbers stay as they are.
void PanelStore::renumberPanels() {
    const QString inOrder =
        QStringLiteral("Select Panel from tblPanel order by tblpanel.panel asc;");
    // The first pass writes 901, 902 and so on, so no write lands on a number an unwritten row
    // still holds, provided every panel is numbered below 901. For example, 1, 3, 4 becomes 901,
    // 902, 903, then 1, 2, 3.
    int next = 901;
    renumber(db_, inOrder, kPanel, [&next](int) { return next++; });
    next = 1;
    renumber(db_, inOrder, kPanel, [&next](int) { return next++; });
}

} // namespace zel
