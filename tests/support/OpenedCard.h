#pragma once

#include "card/CardSave.h"
#include "db/Recordset.h"

// What the card windows hold for card `ref` once opened from its button on the board, read
// from its row as the windows read it.
inline zel::CardForm OpenedCardForm(zel::Connection& db, int ref) {
    zel::Recordset rs(db, QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref =") +
                              QString::number(ref));
    zel::CardForm f;
    f.zelRefText = QString::number(ref);
    f.startDate = rs.value("Zel_Start").toDate();
    f.endDate = rs.value("Zel_End").toDate();
    f.startTime = rs.value("Start_Time").toTime();
    f.endTime = rs.value("End_Time").toTime();
    f.panelText = rs.value("Owning_Panel").toString();
    f.completed = f.completedAtOpen = rs.value("Completed").toBool();
    f.removed = f.removedAtOpen = rs.value("Removed").toBool();
    f.colour = rs.value("Colour").toInt();
    for (size_t i = 0; i < f.fields.size(); ++i)
        f.fields[i] = rs.value(QStringLiteral("Zel%1").arg(i + 3)).toString();
    f.memo = rs.value("Zel_memo").toString();
    f.yCoordAtOpen = rs.value("Y_Coord").toString();
    f.rowStampAtOpen = zel::CardRowStamp(rs);
    return f;
}
