#pragma once

#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zel {

class Connection;
class Recordset;

// One row of tblTCA: a card field's alias and its switches.
struct AliasRow {
    QString cardName; // Zel_Cardname: "lbl" + the field's column
    QString alias;    // Display_name; empty for none
    bool shown = false;
    bool dropDown = false;
};

// What the settings dialog writes to the project's row of tblOrg. Empty texts are stored as
// Null.
struct ProjectRowValues {
    // System_name, Owner, Organisation, Address1 .. Address4, PostCode, Telno, Faxno,
    // email_address.
    std::array<QString, 11> organisation;
    long cardColour = 0, backColour = 0, panelColour = 0, panelLabelColour = 0, slotColour = 0,
         completedColour = 0;
    QString cardDisp; // left as stored when empty
    bool timeBanding = false;
    QTime interval, start, end;
    int spacing = 1; // Time_banding_units
    bool sticky = false;
    bool stopRipple = false; // Reload
    int slotSpacing = 0;     // Slots_Num
    int panelsNum = 32;
    bool allowRetro = false, warnNoCards = false, useDate = false;
    bool customSort = false;
    QString customQry, userVerofQry;
};

// The project's own settings: its row of tblOrg and the field aliases of tblTCA.
class ProjectSettingsStore {
public:
    explicit ProjectSettingsStore(Connection& db) : db_(db) {}

    // The project's row of tblOrg (the table's first), to read by column name. Throws
    // DbError, also when the table has no row.
    std::unique_ptr<Recordset> projectRow();

    // The aliases shown on the card windows: label name (tblTCA.Zel_Cardname) and alias, in
    // the table's order. Throws DbError.
    std::vector<std::pair<QString, QString>> shownAliases();
    // Every row of tblTCA in the table's order: the label name and the alias, none when Null.
    struct FieldAlias {
        QString labelName;
        std::optional<QString> alias;
    };
    std::vector<FieldAlias> fieldAliases();
    // The label names of the fields that offer a drop-down of their values. Throws DbError.
    QStringList dropDownLabels();

    // Every row of tblTCA in the table's order. Throws DbError.
    std::vector<AliasRow> aliasRows();
    // Writes the aliases and their switches by position in the table's order; the drop-down
    // switch only from the row of Zel3 on. Throws DbError, also when the table has fewer rows.
    void writeAliases(const std::vector<AliasRow>& rows);
    // Writes the settings dialog's values to the project's row. Throws DbError.
    void writeProjectRow(const ProjectRowValues& values);

private:
    Connection& db_;
};

} // namespace zel
