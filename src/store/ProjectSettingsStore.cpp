#include "ProjectSettingsStore.h"

#include "db/DbError.h"
#include "db/Recordset.h"

namespace zel {

std::unique_ptr<Recordset> ProjectSettingsStore::projectRow() {
    auto org = std::make_unique<Recordset>(db_, QStringLiteral("select * from tblOrg"));
    if (org->eof())
        throw DbError(DbError::kNoCurrentRow,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
    return org;
}

std::vector<std::pair<QString, QString>> ProjectSettingsStore::shownAliases() {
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

} // namespace zel
