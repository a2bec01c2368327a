/*
 * Ties the report builder's buttons to storage and output. StartBuilder reads what the builder
 * opens with, and PickSavedReport loads or deletes a named report. SaveNamedReport and
 * KeepChoiceOnExit store the user's choice, as a named report and as a per-login kept choice
 * respectively. RunBuilder turns the choice, criteria and boxes into a statement and passes it to
 * RunBuilderOutput. Each function except StartBuilder catches DbError itself, reports it, and
 * returns its "nothing happened" value.
 */
#include "BuilderSession.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "store/KeptReportChoice.h"
#include "store/ProjectSettingsStore.h"
#include "store/SavedReports.h"
#include "store/Upgrades.h"

#include <QLocale>

namespace zel {

namespace {

const QString kCaption = QStringLiteral("ZelCards Report Designer");

// The errors of OK, Exit and saving: a list too long for its column has its own words.
void reportSaveError(AppContext& ctx, const DbError& e) {
    // A list too long for its column gets a message asking for fewer fields instead of the generic
    // report.
    if (e.number() == DbError::kTooLong) {
        ctx.prompter.message(
            QStringLiteral("Sorry this is too many fields to store\nTry selecting fewer fields"),
            kCaption);
        return;
    }
    ReportError(ctx, e, QStringLiteral("Report Builder Click"));
}

// The icon path is used exactly as stored, while the program folder gets a trailing slash. Both
// being empty yields an empty folder.
QString colourFolder(const SessionState& s) {
    if (!s.IconPath.isEmpty()) return s.IconPath;
    return s.ProgramFolder.isEmpty() ? QString() : s.ProgramFolder + QLatin1Char('/');
}

} // namespace

// There is no try block, so a DbError from any of the three reads reaches the caller.
BuilderStart StartBuilder(AppContext& ctx) {
    Connection& db = EnsureConnectionOpen(ctx);
    BuilderStart out;
    out.fields = BuilderFields(ProjectSettingsStore(db).aliasRows(), ctx.session.LanguageAbbrev);
    out.savedReports = SavedReports(db).names();
    const KeptReportChoice kept = KeptReportChoice::read(db, ctx.session.LoginId);
    // The choice is filled only when a kept choice exists for this login; otherwise it stays
    // default and kept stays false.
    if (kept.kept) {
        out.kept = true;
        out.choice.reload(kept.columns, kept.captions, kept.fieldCount);
    }
    return out;
}

bool EnsureColours(AppContext& ctx) {
    try {
        ImportColours(EnsureConnectionOpen(ctx), colourFolder(ctx.session));
        return true;
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Report Builder"));
        return false;
    }
}

SavedReportAction PickSavedReport(AppContext& ctx, const QString& name,
                                  const std::vector<BuilderField>& fields, BuilderChoice& choice,
                                  BuilderBoxes& boxes) {
    const QString deleteTitle = QStringLiteral("Delete a report");
    try {
        SavedReports store(EnsureConnectionOpen(ctx));
        const std::optional<SavedReport> found = store.find(name);
        // For the superuser a pick means deletion, not loading. A name that is not found then
        // returns None without any message.
        if (ctx.session.LoginId == u"superuser") {
            if (!found) return SavedReportAction::None;
            if (ctx.prompter.message(QStringLiteral("Are you sure you wish to delete this query?"),
                                     deleteTitle, Prompter::Critical,
                                     Prompter::Yes | Prompter::No) != Prompter::Yes)
                return SavedReportAction::None;
            store.remove(name);
            ctx.prompter.message(name + QStringLiteral(" has been deleted"), deleteTitle);
            return SavedReportAction::Deleted;
        }
        if (!found) {
            ctx.prompter.message(QStringLiteral("Sorry - There is no trace of this Report"),
                                 QStringLiteral("Report Missing"));
            return SavedReportAction::None;
        }
        // A list edited outside the program is refused before it can reach a statement.
        if (const auto refusal = CheckColumns(found->columns, fields)) {
            ctx.prompter.show(*refusal);
            return SavedReportAction::None;
        }
        // Cleared first so nothing of the previous choice survives the reload.
        choice.clear();
        choice.reload(found->columns, found->captions, found->fieldCount);
        boxes.group = found->grouped;
        boxes.suppress = found->suppressed;
        boxes.useDate = found->useDate;
        boxes.includeRemoved = found->includeRemoved;
        // The csv box is not stored with a report and is left as it is, while keep is always
        // turned off after loading.
        boxes.keep = false;
        return SavedReportAction::Loaded;
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Report Builder"));
        return SavedReportAction::None;
    }
}

std::optional<QString> SaveNamedReport(AppContext& ctx, const BuilderChoice& choice,
                                       const BuilderBoxes& boxes, const QString& suggested) {
    // With nothing showing, the name offered is the login followed by "Query".
    const QString defaultName =
        suggested.isEmpty() ? ctx.session.LoginId + QStringLiteral("Query") : suggested;
    try {
        SavedReports store(EnsureConnectionOpen(ctx));
        // Repeats until a name is saved or none is given. A taken name that the user declines to
        // overwrite asks again with the same default.
        for (;;) {
            const std::optional<QString> typed =
                ctx.prompter.input(QStringLiteral("Please enter a suitable name for the query"),
                                   QStringLiteral("Report Naming"), defaultName);
            const QString name = typed ? typed->trimmed() : QString();
            // Both a cancelled prompt and a blank or all-space name end the save with nothing.
            if (name.isEmpty()) return std::nullopt;
            if (store.find(name) &&
                ctx.prompter.message(QStringLiteral("This name is already in use do you wish to "
                                                    "overwrite the query?"),
                                     QStringLiteral("Report Name exists"), Prompter::Critical,
                                     Prompter::Yes | Prompter::No) != Prompter::Yes)
                continue;
            SavedReport r;
            r.name = name;
            // Recorded as the login, " on ", and today's date in the locale's short format.
            r.updatedBy = ctx.session.LoginId + QStringLiteral(" on ") +
                          QLocale().toString(ctx.clock.today(), QLocale::ShortFormat);
            r.columns = choice.columns;
            r.captions = choice.captions;
            r.grouped = boxes.group;
            r.suppressed = boxes.suppress;
            r.useDate = boxes.useDate;
            r.includeRemoved = boxes.includeRemoved;
            r.fieldCount = choice.fieldCount();
            // Saving under a taken name happens only after the overwrite was confirmed above.
            store.save(r);
            return name;
        }
    } catch (const DbError& e) {
        reportSaveError(ctx, e);
        return std::nullopt;
    }
}

bool KeepChoiceOnExit(AppContext& ctx, const BuilderChoice& choice, const BuilderBoxes& boxes,
                      const QString& suggested) {
    KeptReportChoice kept;
    // An empty choice is never kept, even with the box ticked. Writing with kept false forgets any
    // earlier kept choice for this login.
    kept.kept = boxes.keep && !choice.captions.isEmpty();
    if (kept.kept) {
        kept.columns = choice.columns;
        kept.captions = choice.captions;
        kept.fieldCount = choice.fieldCount();
    }
    try {
        kept.write(EnsureConnectionOpen(ctx), ctx.session.LoginId);
    } catch (const DbError& e) {
        reportSaveError(ctx, e);
        return false;
    }
    // The offer to save under a name comes only after the kept choice was written. Its outcome
    // does not change the true returned.
    if (kept.kept &&
        ctx.prompter.message(QStringLiteral("Do you wish to save this query for later use?"),
                             QStringLiteral("Save Reports"), Prompter::Question,
                             Prompter::Yes | Prompter::No) == Prompter::Yes)
        SaveNamedReport(ctx, choice, boxes, suggested);
    return true;
}

// The criteria are copied so the boxes' date and removed settings, and later the first-panel skip,
// override the caller's values.
BuilderOutcome RunBuilder(AppContext& ctx, const BuilderChoice& choice,
                          const BuilderCriteria& criteria, const BuilderBoxes& boxes,
                          const std::vector<BuilderField>& fields) {
    BuilderCriteria c = criteria;
    c.useDate = boxes.useDate;
    c.includeRemoved = boxes.includeRemoved;
    BuiltStatement built =
        BuildStatement(choice, c, ctx.view.SelectedDate, ctx.board.FirstDayOfWeek, fields);
    // Only the first build is checked for a refusal; the rebuild below differs only by
    // skipPanelOne.
    if (built.refusal) {
        ctx.prompter.show(*built.refusal);
        return {};
    }
    // The question is asked only when the IgnorePanelOne option is set. A No keeps the statement
    // already built.
    if (ctx.options.IgnorePanelOne &&
        ctx.prompter.message(QStringLiteral("Do you wish to Ignore the first panel?"),
                             QStringLiteral("Exclude Ignore Panels"), Prompter::Question,
                             Prompter::Yes | Prompter::No) == Prompter::Yes) {
        c.skipPanelOne = true;
        built = BuildStatement(choice, c, ctx.view.SelectedDate, ctx.board.FirstDayOfWeek, fields);
    }
    BuilderRequest request;
    request.statement = built.sql;
    request.captions = choice.fieldCaptions();
    request.memo = choice.memo;
    request.group = boxes.group;
    request.suppress = boxes.suppress;
    request.csv = boxes.csv;
    request.useDate = boxes.useDate;
    request.includeRemoved = boxes.includeRemoved;
    // The date text comes from the caller's criteria index and is used in the report title when
    // the date criterion is on.
    request.dateText = DateCriteria().value(criteria.dateIndex);
    request.boardTitle = ctx.texts.SystemTitle;
    return RunBuilderOutput(ctx, request);
}

} // namespace zel
