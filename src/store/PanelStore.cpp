#include "PanelStore.h"

#include "db/Recordset.h"

namespace zel {

namespace {

const QString kAllPanels = QStringLiteral("SELECT * from tblPanel");

} // namespace

std::vector<StoredPanel> PanelStore::panels() {
    Recordset rs(db_, kAllPanels);
    const bool hasColour = rs.fieldIndex(QStringLiteral("Panel_Colour")) >= 0;
    std::vector<StoredPanel> rows;
    for (; !rs.eof(); rs.moveNext()) {
        StoredPanel row;
        row.panel = rs.value(QStringLiteral("Panel")).toInt();
        row.name = rs.value(QStringLiteral("Display_name")).toString();
        row.suspended = rs.value(QStringLiteral("Suspended_flag")).toBool();
        if (hasColour) row.colour = rs.value(QStringLiteral("Panel_Colour")).toString();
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
    rs.moveLast();
    return {rs.value(QStringLiteral("Panel")).toInt(),
            rs.value(QStringLiteral("Slots_Number")).toInt()};
}

} // namespace zel
