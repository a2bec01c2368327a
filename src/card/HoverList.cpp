/*
 * Builds the hover dialog's choices and grows the two strings of a HoverPicks. The shown text
 * holds names separated by "; ", and the list holds column names, each followed by ";". PickHover
 * refuses a repeat by comparing whole shown names, and HoverListRefusal caps the stored list at 50
 * characters.
 */
#include "card/HoverList.h"

namespace zel {

namespace {

constexpr int kMaxHoverText = 50;

} // namespace

std::vector<HoverChoice> HoverChoices(const std::vector<ProjectSettingsStore::FieldAlias>& rows,
                                      const QString& languageAbbrev) {
    std::vector<HoverChoice> choices;
    for (const ProjectSettingsStore::FieldAlias& row : rows) {
        // The first three characters are dropped without checking that they are "lbl".
        const QString column = row.labelName.mid(3); // "lblZel3" names Zel3
        choices.push_back({row.alias.value_or(column), column});
    }
    choices.push_back({QStringLiteral("As Entered"), QStringLiteral("Zel_Ref")});
    choices.push_back({languageAbbrev == QLatin1String("ENG") ? QStringLiteral("Colour")
                                                              : QStringLiteral("Color"),
                       QStringLiteral("Colour")});
    // "Default Values" adds no column.
    choices.push_back({QStringLiteral("Default Values"), QString()});
    return choices;
}

std::optional<PromptCall> PickHover(HoverPicks& picks, const HoverChoice& choice) {
    // Whole names compare: "Job" is still free once "Job No" is taken.
    for (const QString& taken : picks.shown.split(QLatin1Char(';')))
        if (taken.trimmed() == choice.text)
            return PromptCall{QStringLiteral("You have already selected this field"),
                              QStringLiteral("Own sort selection error")};
    // Picking "Customer" (Zel3) after "Job" (Zel4) gives shown "Job; Customer; " and list
    // "Zel4;Zel3;".
    picks.shown += choice.text + QStringLiteral("; ");
    picks.list += choice.column + QLatin1Char(';');
    // "Default Values" picked first appends only ";" to an empty list, which is cleared so the
    // list stays empty.
    if (picks.list == QLatin1String(";")) picks.list.clear(); // the default, picked first
    return std::nullopt;
}

std::optional<PromptCall> HoverListRefusal(const QString& list) {
    // A list of exactly 50 characters is accepted; 51 is refused.
    if (list.size() <= kMaxHoverText) return std::nullopt;
    return PromptCall{QStringLiteral("Please clear and choose fewer fields"),
                      QStringLiteral("Set Hover - too many fields"), Prompter::Warning};
}

} // namespace zel
