#include "SettingsSave.h"

#include "core/Rights.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "settings/SettingsChecks.h"
#include "store/PanelStore.h"
#include "store/ProjectSettingsStore.h"
#include "store/Upgrades.h"

namespace zel {

namespace {

constexpr int kWideCardFields = 50;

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
    store.writeAliases(aliasRowsOf(form));
    PanelStore(db).resizeBoard(form.panels.toInt(), form.slotCount.toInt());
    transaction.commit();
    co_return true;
}

} // namespace zel
