#pragma once

#include "core/Prompter.h"
#include "store/ProjectSettingsStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zel {


// One entry of the builder's field list and the column it selects.
struct BuilderField {
    QString caption;
    QString column;
};

// The card fields of tblTCA in stored order (the alias, else the column's own name), then
// the reference, colour, colour description, memo and every field. `language` is the
// system's abbreviated language name, which spells the colour entry.
std::vector<BuilderField> BuilderFields(const std::vector<AliasRow>& aliases,
                                        const QString& language);

// The 37 card columns that stand for "All fields" in a kept choice and a CSV header.
QStringList AllCardColumnCaptions();

// The fields a user has picked, in the order picked.
struct BuilderChoice {
    QString columns;     // each picked column followed by ", "
    QString captions;    // each picked caption followed by "; "
    QStringList chosen;  // the picked captions, one each
    int chosenCount = 0; // picks of this session; 37 after "All fields"
    int savedCount = 0;  // the field count of a reloaded choice, 0 when none
    bool memo = false;   // the memo is among the fields: the output is a CSV file

    // Adds the field, or says why not. A pick after a reloaded choice starts a new one.
    std::optional<PromptCall> add(const BuilderField& field);
    void clear();
    // Shows a kept or saved choice of `count` fields.
    void reload(const QString& columns, const QString& captions, int count);
    // The captions of the fields, one each: those picked, else those of a reloaded choice.
    QStringList fieldCaptions() const;
    // How many fields the output shows.
    int fieldCount() const { return chosenCount > 0 ? chosenCount : savedCount; }
};

// A stored column list runs only when it names fields of this board, each followed by ", ".
// Says why not otherwise.
std::optional<PromptCall> CheckColumns(const QString& columns,
                                       const std::vector<BuilderField>& fields);

// The entries of the date criteria list, by index.
QStringList DateCriteria();

struct BuilderCriteria {
    bool useDate = true;
    int dateIndex = 0; // into DateCriteria(); -1 for none chosen
    QDate from, to;    // "Date Range"
    bool includeRemoved = false;
    bool skipPanelOne = false; // the user chose to leave out the first panel
};

struct BuiltStatement {
    QString sql;
    std::optional<PromptCall> refusal;
};

// The statement of OK: the chosen columns of the cards with their panel and colour
// description, the date and removed conditions, sorted by the chosen columns. `selected` is
// the board's date; `firstDayOfWeek` counts its week.
BuiltStatement BuildStatement(const BuilderChoice& choice, const BuilderCriteria& criteria,
                              const QDate& selected, int firstDayOfWeek,
                              const std::vector<BuilderField>& fields);

} // namespace zel
