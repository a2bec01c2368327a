/*
 * Builds the Fast Card Create field chooser from tblTCA rows, fetches a chosen field's values with
 * their newest cards through CardStore, and refuses the feature in re-analyse mode.
 */
#include "card/FastCreate.h"

#include "core/WaitCursor.h"

#include <QRegularExpression>

namespace zel {

namespace {

// The keys stored before the text fields in tblTCA.
constexpr size_t kKeysBeforeTextFields = 7;

std::optional<int> textFieldOf(const QString& labelName) {
    static const QRegularExpression name(QStringLiteral("^lbl(Zel(\\d+))$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only trimmed names like "lblZel7", in any case, with a number from 3 to 20 pass; "lblZel2",
    // "lblZel21" and other labels give nothing.
    const QRegularExpressionMatch m = name.match(labelName.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int field = m.captured(2).toInt();
    if (field < 3 || field > 20) return std::nullopt;
    return field;
}

} // namespace

std::vector<FastCreateField> FastCreateFields(
    const std::vector<ProjectSettingsStore::FieldAlias>& rows) {
    std::vector<FastCreateField> fields;
    // The first seven rows are skipped by position, whatever they name.
    for (size_t i = kKeysBeforeTextFields; i < rows.size(); ++i) {
        const std::optional<int> field = textFieldOf(rows[i].labelName);
        if (!field) continue;
        // A row without an alias is shown by its field name, such as "Zel7".
        fields.push_back({*field, rows[i].alias.value_or(QStringLiteral("Zel%1").arg(*field))});
    }
    return fields;
}

std::vector<CardStore::LatestCard> FastCreateValues(AppContext& ctx, int field) {
    // The wait cursor lasts while the query runs and ends on return or on a thrown DbError.
    WaitCursor wait;
    return CardStore(EnsureConnectionOpen(ctx))
        .latestCardOfEachValue(field, ctx.options.IgnorePanelOne);
}

std::optional<PromptCall> FastCreateRefusal(const SessionState& session) {
    // The refusal applies only in re-analyse mode, which its message calls Flip mode.
    if (!session.ReanalyseMode) return std::nullopt;
    return PromptCall{QStringLiteral("Fast Card Create Not allowed in Flip mode"), {}};
}

} // namespace zel
