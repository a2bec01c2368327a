/*
 * Resets a project to a new project's values in three steps run in order: the tblOrg row, the
 * tblTCA aliases, then the tblPanel rows. Each step opens its own Recordset and updates row by
 * row. A throw stops the remaining steps, while the earlier ones stay written. notify is used only
 * for an empty alias table.
 */
#include "RestoreDefaults.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"

#include <QLocale>
#include <QTime>

namespace zel {

namespace {

constexpr int kDefaultPanels = 8;
constexpr int kAliasRows = 25;
constexpr int kWhite = 16777215;

void restoreProjectRow(Connection& db, const QString& loginId, const QDateTime& now) {
    const QLocale locale;
    // The owner text is cut to its first 50 characters when written below.
    const QString owner = QStringLiteral("Default board by ") + loginId + QStringLiteral(" on ") +
                          locale.toString(now.date(), QLocale::ShortFormat) +
                          QStringLiteral(" at ") +
                          locale.toString(now.time(), QLocale::ShortFormat);

    Recordset org(db, QStringLiteral("SELECT * from tblOrg"));
    // Writes go to the table's first row, the same row projectRow reads.
    org.moveFirst();
    org.setValue(QStringLiteral("System_name"), QStringLiteral("ZelCard System"));
    org.setValue(QStringLiteral("Owner"), owner.left(50));
    org.setValue(QStringLiteral("Organisation"), QStringLiteral("Widgets R Us"));
    for (int line = 1; line <= 4; ++line)
        org.setValue(QStringLiteral("Address%1").arg(line),
                     QStringLiteral("Line Address %1").arg(line));
    org.setValue(QStringLiteral("PostCode"), QStringLiteral("Post or Zip Code"));
    org.setValue(QStringLiteral("Telno"), QStringLiteral("Telephone Number"));
    org.setValue(QStringLiteral("Faxno"), QStringLiteral("Fax Number"));
    org.setValue(QStringLiteral("email_address"), QStringLiteral("info@example.com"));
    org.setValue(QStringLiteral("Card_Colour"), 16744703);
    org.setValue(QStringLiteral("Card_Disp"), QStringLiteral("Zel3"));
    org.setValue(QStringLiteral("Time_banding"), false);
    org.setValue(QStringLiteral("Time_banding_int"), QTime(0, 30));
    org.setValue(QStringLiteral("Time_banding_units"), 1);
    org.setValue(QStringLiteral("Start_Time"), QTime(9, 0));
    org.setValue(QStringLiteral("End_Time"), QTime(17, 0));
    org.setValue(QStringLiteral("UseSticky"), false);
    org.setValue(QStringLiteral("BackColour"), kWhite);
    org.setValue(QStringLiteral("PanelColour"), 15724527);
    org.setValue(QStringLiteral("PanellblColour"), kWhite);
    org.setValue(QStringLiteral("SlotColour"), 4210752);
    org.setValue(QStringLiteral("CardCompColour"), 14671839);
    org.setValue(QStringLiteral("Reload"), false);
    org.setValue(QStringLiteral("Slots_Num"), 0);
    org.setValue(QStringLiteral("Panels_num"), 20);
    org.setValue(QStringLiteral("Allow_Retro"), true);
    org.setValue(QStringLiteral("Warn_NoCards"), false);
    org.setValue(QStringLiteral("Use_Date"), false);
    org.setValue(QStringLiteral("Use_Customqry"), false);
    // The custom query texts are cleared to Null to match Use_Customqry being off.
    org.setValue(QStringLiteral("CustomQry"), QVariant());
    org.setValue(QStringLiteral("UserVerofQry"), QVariant());
    org.update();
}

void restoreAliases(Connection& db, const Notify& notify) {
    Recordset tca(db, QStringLiteral("Select * from tblTCA"));
    // An empty table is only reported here. The loop still runs, and its first update has no
    // current row.
    if (tca.recordCount() == 0 && notify)
        notify(QStringLiteral("There is no alias file, consult the administrator"),
               QStringLiteral("Major Error"));
    // The rows are written by position, so a short table fails on its first missing row.
    for (int row = 0; row < kAliasRows; ++row) {
        // Every alias is cleared and both switches turned off, including Combome on the first
        // seven rows, which writeAliases never writes.
        tca.setValue(QStringLiteral("Display_name"), QVariant());
        tca.setValue(QStringLiteral("Showme"), false);
        tca.setValue(QStringLiteral("Combome"), false);
        tca.update();
        tca.moveNext();
    }
}

void restorePanels(Connection& db) {
    Recordset panels(db, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
    panels.moveLast();
    // The table is ordered by Panel, so the last row holds the highest panel number.
    const int last = panels.value(QStringLiteral("Panel")).toInt();
    if (last < kDefaultPanels) {
        // With last = 5, panels 6, 7 and 8 are added.
        for (int panel = last + 1; panel <= kDefaultPanels; ++panel) {
            panels.addNew();
            panels.setValue(QStringLiteral("Panel"), panel);
            panels.update();
        }
    } else {
        // With last = 11, i runs 8, 9 and 10, deleting three rows from the end and leaving 8. With
        // last = 8 nothing is deleted.
        for (int i = kDefaultPanels; i < last; ++i) {
            panels.deleteRow();
            panels.moveLast();
        }
    }

    panels.moveFirst();
    // After the resize, the first eight rows in Panel order get 30 slots and the names Panel 1 to
    // Panel 8.
    for (int position = 1; position <= kDefaultPanels; ++position) {
        panels.setValue(QStringLiteral("Slots_Number"), 30);
        panels.setValue(QStringLiteral("Display_name"), QStringLiteral("Panel %1").arg(position));
        try {
            // The colour is stored as the text of the number.
            panels.setValue(QStringLiteral("Panel_Colour"), QString::number(kWhite));
        } catch (const DbError&) {
            // Files made before panel label colours lack the column and restore without it.
        }
        panels.update();
        panels.moveNext();
    }
}

} // namespace

void RestoreDefaults(Connection& db, const QString& loginId, const QDateTime& now,
                     const Notify& notify) {
    restoreProjectRow(db, loginId, now);
    restoreAliases(db, notify);
    restorePanels(db);
}

} // namespace zel
