#include "SettingsSave.h"

#include "core/Rights.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "settings/SettingsChecks.h"
#include "store/PanelStore.h"
#include "store/ProjectSettingsStore.h"
#include "store/Upgrades.h"
#include "store/ValueIndex.h"

namespace zel {

namespace {

constexpr int kWideCardFields = 50;
// The row of Zel3, the first text field, among the aliases.
constexpr size_t kFirstTextAlias = 7;

ProjectRowValues projectRowOf(const SettingsForm& form, int slotSpacing) {
    ProjectRowValues v;
    v.organisation = form.organisation;
    v.backColour = form.colours[SwatchBack];
    v.cardColour = form.colours[SwatchCard];
    v.panelColour = form.colours[SwatchPanel];
    v.panelLabelColour = form.colours[SwatchPanelLabel];
    v.slotColour = form.colours[SwatchSlot];
    v.completedColour = form.colours[SwatchCompleted];
    v.cardDisp = form.headingCode;
    v.timeBanding = form.timeBanding;
    v.start = BoxTime(form.startTime).value_or(QTime());
    v.end = BoxTime(form.endTime).value_or(QTime());
    v.interval = BoxTime(form.interval).value_or(QTime());
    v.spacing = form.spacing.toInt();
    v.sticky = form.sticky;
    v.stopRipple = form.stopRipple;
    v.slotSpacing = slotSpacing;
    v.panelsNum = form.panelSizeCode;
    v.allowRetro = form.allowRetro;
    v.warnNoCards = form.warnNoCards;
    v.useDate = form.useDate;
    v.customSort = form.customSort;
    v.customQry = form.sortSql;
    v.userVerofQry = form.sortWords;
    return v;
}

std::vector<AliasRow> aliasRowsOf(const SettingsForm& form) {
    std::vector<AliasRow> rows;
    for (size_t r = 0; r < form.aliases.size(); ++r) {
        const AliasEntry& a = form.aliases[r];
        rows.push_back({QStringLiteral("lbl") + QLatin1String(kAliasColumns[r]), a.alias, a.shown,
                        a.dropDown});
    }
    return rows;
}

// The value indexes of the fields whose drop-down list is switched off now; fast create makes
// a field's index again when the field is chosen.
void dropSwitchedOffLists(Connection& db, const std::vector<AliasRow>& before,
                          const std::vector<AliasRow>& after) {
    for (const AliasRow& was : before) {
        if (!was.dropDown) continue;
        for (size_t r = kFirstTextAlias; r < after.size() && r < kAliasColumns.size(); ++r)
            if (!after[r].dropDown && after[r].cardName.compare(was.cardName, Qt::CaseInsensitive) == 0)
                ValueIndex::drop(db, 3 + int(r - kFirstTextAlias));
    }
}

PromptCall wideningQuestion() {
    return {QStringLiteral("Do you want to convert the ZelCard Field lengths from 30 to 50"),
            QStringLiteral("Bigger Field sizes"), Prompter::Question, Prompter::Yes | Prompter::No};
}

PromptCall noAliasesMessage() {
    return {QStringLiteral("There is no alias file, consult the administrator"),
            QStringLiteral("Major Error")};
}

} // namespace

// The messages are built outside this body: a temporary of a long expression cannot be kept
// across a co_await.
Conversation<PromptCall, bool> SaveSettings(Connection& db, const SettingsForm& form,
                                            int slotSpacing, const QString& loginId) {
    // Questions come before the transaction, which must not wait on the user.
    bool widen = false;
    if (IsSuperuser(loginId) && CardFieldLength(db) < kWideCardFields) {
        const int answer = co_await wideningQuestion();
        widen = answer == Prompter::Yes;
    }
    ProjectSettingsStore store(db);
    if (store.aliasRows().empty()) {
        co_await noAliasesMessage();
        co_return false;
    }

    Transaction transaction(db);
    if (widen) WidenCardFields(db);
    try {
        EnsureShowdaysvertColumn(db);
    } catch (const DbError&) {
        // The column serves the users' own options; a file that cannot take it still saves.
    }
    store.writeProjectRow(projectRowOf(form, slotSpacing));
    const std::vector<AliasRow> aliases = aliasRowsOf(form);
    dropSwitchedOffLists(db, store.aliasRows(), aliases);
    store.writeAliases(aliases);
    PanelStore(db).resizeBoard(form.panels.toInt(), form.slotCount.toInt());
    transaction.commit();
    co_return true;
}

} // namespace zel
