/*
 * Reads one card, chosen by its Zel_Ref, for its details file and its one-card report: the card's
 * columns with its panel's name and colour description, its creation row from tblTrovi, and the
 * report's single row. Each method runs its own query on db_ and keeps no state, so they can be
 * called in any order.
 */
#include "CardDetailsStore.h"

#include "db/ForwardCursor.h"
#include "db/Recordset.h"

namespace zel {

std::optional<CardDetailsRow> CardDetailsStore::card(int ref) {
    // Left joins: a card whose panel has no row still has its details written, with the
    // panel's number for its name.
    Recordset rs(db_,
                 QStringLiteral("Select tblZelCards.*, tblPanel.Display_name, tblColours.ColDesc"
                                " FROM ((tblZelCards LEFT JOIN tblPanel ON "
                                "tblZelCards.Owning_Panel = tblPanel.Panel)"
                                " LEFT JOIN tblColours on tblZelCards.Colour = "
                                "tblColours.ColNum)"
                                " Where tblZelCards.Zel_Ref = %1")
                     .arg(ref));
    // No card row gives nothing, but a card whose panel or colour has no row is still read here,
    // with the joined columns then Null.
    if (rs.eof()) return std::nullopt;
    CardDetailsRow row;
    row.start = rs.value(QStringLiteral("Zel_Start"));
    row.end = rs.value(QStringLiteral("Zel_End"));
    row.startTime = rs.value(QStringLiteral("Start_Time"));
    row.endTime = rs.value(QStringLiteral("End_Time"));
    row.panel = rs.value(QStringLiteral("Owning_Panel")).toInt();
    row.panelName = rs.value(QStringLiteral("Display_name")).toString();
    row.removed = rs.value(QStringLiteral("Removed")).toBool();
    row.completed = rs.value(QStringLiteral("Completed")).toBool();
    row.colourName = rs.value(QStringLiteral("ColDesc"));
    // Zel3 to Zel20 fill the 18 places in order, so Zel3 goes to fields[0] and Zel20 to
    // fields[17].
    for (int zel = 3; zel <= 20; ++zel)
        row.fields[size_t(zel - 3)] = rs.value(QStringLiteral("Zel%1").arg(zel)).toString();
    row.memo = rs.value(QStringLiteral("Zel_memo")).toString();
    return row;
}

std::optional<CardCreation> CardDetailsStore::creation(int ref) {
    // The creation row is the history row for this card whose From_Panel is 0; when several match,
    // only the first one read is returned.
    Recordset rs(db_, QStringLiteral("Select tblTrovi.* FROM tblTrovi Where tblTrovi.ZelTrovi = "
                                     "%1 AND tblTrovi.From_Panel = 0")
                          .arg(ref));
    if (rs.eof()) return std::nullopt;
    return CardCreation{rs.value(QStringLiteral("TroviID")), rs.value(QStringLiteral("On_Date")),
                        rs.value(QStringLiteral("On_Time"))};
}

report::ReportRows CardDetailsStore::reportRow(int ref) {
    // An inner join, unlike card(): a card whose Owning_Panel has no tblPanel row gives no row
    // here. The column list fixes the order the report binds.
    ForwardCursor cursor(
        db_, QStringLiteral(
                 "SELECT tblZelCards.Zel_Start, tblZelCards.Zel_End, tblZelCards.Zel3, "
                 "tblZelCards.Zel4, tblZelCards.Zel5, tblZelCards.Zel6, tblZelCards.Zel7, "
                 "tblZelCards.Start_Time, tblZelCards.End_Time, tblPanel.Display_name, "
                 "tblZelCards.Zel8, tblZelCards.Zel9, tblZelCards.Zel10, tblZelCards.Zel11, "
                 "tblZelCards.Zel12, tblZelCards.Zel13, tblZelCards.Zel14, tblZelCards.Zel15, "
                 "tblZelCards.Zel16, tblZelCards.Zel17, tblZelCards.Zel18, tblZelCards.Zel19, "
                 "tblZelCards.Zel20, tblZelCards.Zel_memo, tblZelCards.Zel_Ref, "
                 "tblZelCards.Owning_Panel FROM tblZelCards INNER JOIN tblPanel ON "
                 "tblZelCards.Owning_Panel = tblPanel.Panel where tblZelCards.Zel_Ref = %1")
                 .arg(ref));
    return report::ReadRows(cursor);
}

} // namespace zel
