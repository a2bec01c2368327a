#pragma once

#include "core/AppContext.h"
#include "reports/BuilderRun.h"
#include "reports/ReportBuilder.h"

namespace zel {

// The boxes of the builder that a saved report keeps.
struct BuilderBoxes {
    bool group = true, suppress = true, csv = false, useDate = true, includeRemoved = false;
    bool keep = false; // "Save Query": keep the choice for this user
};

// What the builder opens with.
struct BuilderStart {
    std::vector<BuilderField> fields;
    QStringList savedReports;
    BuilderChoice choice; // the kept choice, if any
    bool kept = false;
};

// Reads the field list, the saved reports (none when the project has no table for them) and
// the user's kept choice. Throws DbError.
BuilderStart StartBuilder(AppContext& ctx);

// Copies the colour descriptions into the project the first time a field is picked. False
// after reporting an error.
bool EnsureColours(AppContext& ctx);

enum class SavedReportAction { Loaded, Deleted, None };

// A pick in the saved reports list: loads that report into the choice and boxes, or, for the
// superuser, offers to delete it. Reports its own errors.
SavedReportAction PickSavedReport(AppContext& ctx, const QString& name,
                                  const std::vector<BuilderField>& fields, BuilderChoice& choice,
                                  BuilderBoxes& boxes);

// Saves the choice under a name the user gives, asking again while the name is taken and
// not to be overwritten. `suggested` is the saved report showing, if any. Returns the name
// saved, or nothing when the user gave none or an error was reported.
std::optional<QString> SaveNamedReport(AppContext& ctx, const BuilderChoice& choice,
                                       const BuilderBoxes& boxes, const QString& suggested);

// Exit: keeps the choice for this user when asked to (and offers to save it under a name),
// or forgets it. False when an error was reported; the window stays then.
bool KeepChoiceOnExit(AppContext& ctx, const BuilderChoice& choice, const BuilderBoxes& boxes,
                      const QString& suggested);

// OK: the statement, the first panel question and the output.
BuilderOutcome RunBuilder(AppContext& ctx, const BuilderChoice& choice,
                          const BuilderCriteria& criteria, const BuilderBoxes& boxes,
                          const std::vector<BuilderField>& fields);

} // namespace zel
