#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zel {

class Connection;
class Recordset;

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

private:
    Connection& db_;
};

} // namespace zel
