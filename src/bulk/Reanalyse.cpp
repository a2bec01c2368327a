/*
 * Builds the re-analysis messages and runs the regrouping itself. Reanalyse names the Zel column
 * from the field number, has FlipStore rank that column's values, and sets the session's
 * re-analyse flags. It then checks the ranked values against the board's panel limits. The failed
 * lambda clears ReanalyseMode, so every path it handles leaves the mode off; the too-many-panels
 * path keeps the mode on and asks for no rebuild. A DbError from the store is caught and turned
 * into a message, so callers only ever receive an outcome.
 */
#include "Reanalyse.h"

#include "core/WaitCursor.h"
#include "db/DbError.h"
#include "store/FlipStore.h"
#include "store/ProjectSettingsStore.h"

#include <algorithm>

namespace zel {

namespace {

const QString kErrorTitle = QStringLiteral("Re Analyse error ");

PromptCall tooManyPanels(int count, int max) {
    return {QStringLiteral("Sorry the field you are trying to analyse on\nwill result in %1 "
                           "Panels. The maximum allowed is %2\nYou could try analysing by "
                           "another field.")
                .arg(count)
                .arg(max),
            QStringLiteral("Re analyse data - Flip max")};
}

PromptCall emptyValue() {
    return {QStringLiteral("An error occurred because you tried to \nRe analyse your data by a "
                           "field which contained Null values\nRe Open your project before "
                           "trying again!"),
            QStringLiteral("Re Analyse error use of a null")};
}

PromptCall notEnoughPanels(const DbError& e) {
    return {QStringLiteral("It is possible there are not enough panels for this operation,\n"
                           "Try increasing the number of panels\n") +
                e.description() + QLatin1Char(' ') + QString::number(e.number()),
            kErrorTitle};
}

PromptCall unexpected(const DbError& e) {
    return {QStringLiteral("An unexpected error has occurred whilst you \nwere trying to Re "
                           "analyse your data.\nIt is possible that you have populated a field "
                           "with spurios data\n") +
                e.description() + QLatin1Char(' ') + QString::number(e.number()),
            kErrorTitle};
}

// The number a missing panel is reported with.
constexpr long kNoSuchPanel = 340;

} // namespace

std::vector<FastCreateField> FlipChoices(AppContext& ctx) {
    return FastCreateFields(ProjectSettingsStore(EnsureConnectionOpen(ctx)).fieldAliases());
}

PromptCall ReanalyseDenied() {
    return {QStringLiteral("You must Re Open the project before further Analysis\n"
                           "The Data has already been re analysed once"),
            QStringLiteral("Re Analyse Denied")};
}

PromptCall NothingChosen() {
    return {QStringLiteral("You must select something from the drop down list"),
            QStringLiteral("Flip data error")};
}

ReanalyseOutcome Reanalyse(AppContext& ctx, int field, const std::function<void()>& firstUse) {
    SessionState& s = ctx.session;
    const auto failed = [&s](PromptCall message) {
        s.ReanalyseMode = false;
        return ReanalyseOutcome{std::move(message), true};
    };
    try {
        WaitCursor wait;
        FlipStore flip(EnsureConnectionOpen(ctx));
        // Field 7, for example, becomes the column Zel7. The name is stored in the session before
        // ranking starts.
        s.ReanalyseField = QStringLiteral("Zel%1").arg(field);
        // count is how many panels the ranked values need. IgnorePanelOne is passed through to the
        // store unchanged.
        const int count = flip.rank(s.ReanalyseField, ctx.options.IgnorePanelOne);
        // The mode is on from here, so each return below either keeps it or undoes it through
        // failed.
        s.ReanalyseMode = true;
        // firstUse runs once per session, because ReanalysedOnce is set right after it and nothing
        // here clears it.
        if (!s.ReanalysedOnce) {
            firstUse();
            s.ReanalysedOnce = true;
        }
        // With MaxPanels 20 and 25 ranked values, for example, the message comes back with rebuild
        // false and the mode still on.
        if (count > ctx.board.MaxPanels)
            return {tooManyPanels(count, ctx.board.MaxPanels), false};

        // Found before the board is placed, so that a failure leaves its panels as named.
        const std::vector<FlipStore::Value> values = flip.values();
        // One value with no content on any card ends the run and turns the mode off.
        if (std::any_of(values.begin(), values.end(),
                        [](const FlipStore::Value& v) { return !v.value; }))
            return failed(emptyValue());
        // Values beyond the board's panels would need a panel that is not there. With 8 panels and
        // 9 values, the reported error names panel 9 and carries number 340.
        if (count > ctx.board.PanelCount)
            return failed(notEnoughPanels(
                DbError(kNoSuchPanel, QStringLiteral("Panel %1 is not on the board")
                                          .arg(ctx.board.PanelCount + 1))));
        // Success gives no message and asks for the board to be placed again.
        return {std::nullopt, true};
    } catch (const DbError& e) {
        return failed(unexpected(e));
    }
}

} // namespace zel
