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

void PanelStore::resizeBoard(int panels, int slotCount) {
    Recordset rs(db_, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
    rs.moveLast();
    const int last = rs.eof() ? 0 : rs.value(QStringLiteral("Panel")).toInt();
    rs.close();
    if (panels < last)
        db_.execute(QStringLiteral("DELETE * from tblPanel where Panel > %1").arg(panels));
    for (int panel = last + 1; panel <= panels; ++panel)
        db_.execute(QStringLiteral("INSERT INTO tblPanel (Panel, Suspended_flag) VALUES (%1, "
                                   "False)")
                        .arg(panel));
    db_.execute(QStringLiteral("UPDATE tblPanel SET Slots_Number = %1 where Panel <= %2")
                    .arg(slotCount)
                    .arg(panels));
}

} // namespace zel
