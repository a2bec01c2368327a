/*
 * Reads and writes a project's own settings in two tables: the settings row of tblOrg and the
 * per-field alias rows of tblTCA. Each call opens its own Recordset on the shared connection, so
 * nothing is cached and the calls need no order. Readers walk tblTCA in stored order. writeAliases
 * matches its input to table rows by that same position, so a list from aliasRows can be edited
 * and handed back. Both writers throw DbError when their table lacks the rows they need.
 */
#include "ProjectSettingsStore.h"

#include "db/DbError.h"
#include "db/Recordset.h"

namespace zel {

std::unique_ptr<Recordset> ProjectSettingsStore::projectRow() {
    auto org = std::make_unique<Recordset>(db_, QStringLiteral("select * from tblOrg"));
    // An empty tblOrg is reported here as kNoCurrentRow, before any caller reads or writes a
    // column.
    if (org->eof())
        throw DbError(DbError::kNoCurrentRow,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
    return org;
}

std::vector<std::pair<QString, QString>> ProjectSettingsStore::shownAliases() {
    // A row is kept only when it is shown and has an alias, so a shown row with a Null
    // Display_name is left out.
    Recordset rs(db_, QStringLiteral("Select * from tblTCA where tblTCA.showme = Yes and "
                                     "Display_name is not null"));
    std::vector<std::pair<QString, QString>> aliases;
    for (; !rs.eof(); rs.moveNext())
        aliases.emplace_back(rs.value(QStringLiteral("Zel_Cardname")).toString(),
                             rs.value(QStringLiteral("Display_name")).toString());
    return aliases;
}

std::vector<ProjectSettingsStore::FieldAlias> ProjectSettingsStore::fieldAliases() {
    std::vector<FieldAlias> rows;
    // Unlike shownAliases this keeps every row, and unlike aliasRows it tells a Null alias from an
    // empty one by leaving the optional unset.
    for (Recordset rs(db_, QStringLiteral("Select * from tblTCA")); !rs.eof(); rs.moveNext()) {
        const QVariant alias = rs.value(QStringLiteral("Display_name"));
        rows.push_back({rs.value(QStringLiteral("Zel_Cardname")).toString(),
                        alias.isNull() ? std::nullopt : std::optional(alias.toString())});
    }
    return rows;
}

QStringList ProjectSettingsStore::dropDownLabels() {
    Recordset rs(db_, QStringLiteral("Select * from tblTCA where tblTCA.Combome = Yes;"));
    QStringList labels;
    for (; !rs.eof(); rs.moveNext())
        labels << rs.value(QStringLiteral("Zel_Cardname")).toString();
    return labels;
}

std::vector<AliasRow> ProjectSettingsStore::aliasRows() {
    Recordset rs(db_, QStringLiteral("Select * from tblTCA"));
    std::vector<AliasRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.value(QStringLiteral("Zel_Cardname")).toString(),
                        rs.value(QStringLiteral("Display_name")).toString(),
                        rs.value(QStringLiteral("Showme")).toBool(),
                        rs.value(QStringLiteral("Combome")).toBool()});
    return rows;
}

void ProjectSettingsStore::writeAliases(const std::vector<AliasRow>& rows) {
    // Rows 1 to 7 (dates, times, panel and flags) have no drop-down list.
    constexpr size_t kFirstDropDown = 7;
    // Input row i lands on the table's i-th row because the cursor moves one row per input row, so
    // the list must be in aliasRows order.
    Recordset tca(db_, QStringLiteral("Select * from tblTCA"));
    for (size_t i = 0; i < rows.size(); ++i) {
        // A table shorter than the input stops here after the earlier rows are already updated.
        // Table rows past the input's end are left alone.
        if (tca.eof())
            throw DbError(DbError::kNoCurrentRow,
                          QStringLiteral("There is no alias file, consult the administrator"));
        tca.setValue(QStringLiteral("Display_name"),
                     rows[i].alias.isEmpty() ? QVariant() : QVariant(rows[i].alias));
        tca.setValue(QStringLiteral("Showme"), rows[i].shown);
        // Indexes 0 to 6 keep their stored Combome. From index 7 on the switch is written, so i =
        // 6 skips it and i = 7 sets it.
        if (i >= kFirstDropDown) tca.setValue(QStringLiteral("Combome"), rows[i].dropDown);
        // Each row is saved before the move, since the values just set belong to the current row.
        tca.update();
        tca.moveNext();
    }
}

void ProjectSettingsStore::writeProjectRow(const ProjectRowValues& v) {
    static const char* const kOrganisation[] = {
        "System_name", "Owner",    "Organisation", "Address1", "Address2",     "Address3",
        "Address4",    "PostCode", "Telno",        "Faxno",    "email_address"};
    const auto textOrNull = [](const QString& text) {
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    const std::unique_ptr<Recordset> row = projectRow();
    Recordset& org = *row;
    // The column names and organisation both hold 11 entries, so index i pairs each text with its
    // column. An empty text becomes Null through textOrNull.
    for (size_t i = 0; i < v.organisation.size(); ++i)
        org.setValue(QLatin1String(kOrganisation[i]), textOrNull(v.organisation[i]));
    org.setValue(QStringLiteral("Card_Colour"), qint64(v.cardColour));
    // An empty cardDisp keeps the stored value rather than clearing it.
    if (!v.cardDisp.isEmpty()) org.setValue(QStringLiteral("Card_Disp"), v.cardDisp);
    org.setValue(QStringLiteral("Time_banding"), v.timeBanding);
    org.setValue(QStringLiteral("Time_banding_int"), v.interval);
    org.setValue(QStringLiteral("Time_banding_units"), v.spacing);
    org.setValue(QStringLiteral("Start_Time"), v.start);
    org.setValue(QStringLiteral("End_Time"), v.end);
    org.setValue(QStringLiteral("UseSticky"), v.sticky);
    org.setValue(QStringLiteral("BackColour"), qint64(v.backColour));
    org.setValue(QStringLiteral("PanelColour"), qint64(v.panelColour));
    org.setValue(QStringLiteral("PanellblColour"), qint64(v.panelLabelColour));
    org.setValue(QStringLiteral("SlotColour"), qint64(v.slotColour));
    org.setValue(QStringLiteral("CardCompColour"), qint64(v.completedColour));
    org.setValue(QStringLiteral("Reload"), v.stopRipple);
    org.setValue(QStringLiteral("Slots_Num"), v.slotSpacing);
    org.setValue(QStringLiteral("Panels_num"), v.panelsNum);
    org.setValue(QStringLiteral("Allow_Retro"), v.allowRetro);
    org.setValue(QStringLiteral("Warn_NoCards"), v.warnNoCards);
    org.setValue(QStringLiteral("Use_Date"), v.useDate);
    org.setValue(QStringLiteral("Use_Customqry"), v.customSort);
    // With customSort off, both query texts are cleared to Null. With it on, an empty text is also
    // stored as Null.
    org.setValue(QStringLiteral("CustomQry"), v.customSort ? textOrNull(v.customQry) : QVariant());
    org.setValue(QStringLiteral("UserVerofQry"),
                 v.customSort ? textOrNull(v.userVerofQry) : QVariant());
    org.update();
}

} // namespace zel
