/*
 * Builds the Report Builder's field list, keeps the user's picks as two running strings, checks a
 * stored column list against the board's fields, and turns a choice and its criteria into a SELECT
 * statement. BuilderFields supplies the entries that BuilderChoice::add appends, and reload
 * restores a kept choice from its strings and count. BuildStatement first refuses an empty or
 * unknown column list through CheckColumns, then writes the join, the conditions and the order.
 * The strings keep their trailing ", " and "; " separators, which CheckColumns, fieldCaptions and
 * BuildStatement all rely on.
 */
#include "ReportBuilder.h"

#include "db/JetDate.h"
#include "db/SqlText.h"
#include "store/ProjectSettingsStore.h"

#include <algorithm>

namespace zel {

namespace {

const QString kAllFields = QStringLiteral("All fields");
const QString kMemo = QStringLiteral("Memo field");
constexpr int kAllFieldsCount = 37;

const QString kCaptionEnd = QStringLiteral("; ");
const QString kColumnEnd = QStringLiteral(", ");

} // namespace

std::vector<BuilderField> BuilderFields(const std::vector<AliasRow>& aliases,
                                        const QString& language) {
    std::vector<BuilderField> out;
    for (const AliasRow& row : aliases) {
        // The column is the card name without its first three characters; Owning_Panel is shown
        // through the panel's display name rather than the card's own column.
        const QString column = row.cardName.mid(3);
        out.push_back({row.alias.isEmpty() ? column : row.alias,
                       column == u"Owning_Panel" ? QStringLiteral("tblPanel.Display_name")
                                                 : QStringLiteral("tblZelCards.") + column});
    }
    // Only "ENG" spells the entry "Colour"; any other language gets "Color", while the column
    // stays tblZelCards.Colour.
    const QString colour = language == u"ENG" ? QStringLiteral("Colour") : QStringLiteral("Color");
    out.push_back({QStringLiteral("As Entered"), QStringLiteral("tblZelCards.Zel_Ref")});
    out.push_back({colour, QStringLiteral("tblZelCards.Colour")});
    out.push_back({QStringLiteral("Col-Desc"), QStringLiteral("tblColours.ColDesc")});
    out.push_back({kMemo, QStringLiteral("tblZelCards.Zel_memo")});
    out.push_back({kAllFields, QStringLiteral("*")});
    return out;
}

QStringList AllCardColumnCaptions() {
    return QStringLiteral(
               "Owning_Panel,Created_date,User_Id,Complete,Completed_Date,Card_date,Removed,"
               "Removed_Date,Removed_by,Removed_Reason,X Coord,Y Coord,Colour,Zel_Ref,Zel_Start,"
               "Start_Time,Zel_End,End_Time,Zel3,Zel4,Zel5,Zel6,Zel7,Zel8,Zel9,Zel10,Zel11,"
               "Zel12,Zel13,Zel14,Zel15,Zel16,Zel17,Zel18,Zel19,Zel20,Zel_memo")
        .split(QLatin1Char(','));
}

std::optional<PromptCall> BuilderChoice::add(const BuilderField& field) {
    // A reloaded choice is dropped by the first new pick, so its strings never mix with the new
    // one; chosen and chosenCount are left alone here.
    if (savedCount > 0) {
        columns.clear();
        captions.clear();
        savedCount = 0;
    }
    // Compared as text, as the list shows it: a caption inside one already picked counts.
    if (captions.contains(field.caption))
        return PromptCall{QStringLiteral("You have already selected this field"),
                          QStringLiteral("Own sort selection error")};
    // Either of these captions sets memo, and memo switches the statement's ordering in
    // BuildStatement.
    if (field.caption == kMemo || field.caption == kAllFields) memo = true;
    // "All fields" sets the count outright rather than adding to it: two picks and then "All
    // fields" give 37, and a further pick gives 38.
    chosenCount = field.caption == kAllFields ? kAllFieldsCount : chosenCount + 1;
    chosen << field.caption;
    // Each entry keeps its separator, so two picks read "A; B; " and "x, y, ", the form that
    // CheckColumns and fieldCaptions expect.
    captions += field.caption + kCaptionEnd;
    columns += field.column + kColumnEnd;
    return std::nullopt;
}

void BuilderChoice::clear() {
    *this = BuilderChoice();
}

void BuilderChoice::reload(const QString& newColumns, const QString& newCaptions, int count) {
    columns = newColumns;
    captions = newCaptions;
    savedCount = count;
    // A reloaded choice carries no flag, so memo is worked out from the caption text, substring
    // matches included.
    memo = captions.contains(kMemo) || captions.contains(kAllFields);
}

QStringList BuilderChoice::fieldCaptions() const {
    // Only a caption string of exactly "All fields; " expands to the full column list; "All
    // fields" picked with others does not.
    if (captions == kAllFields + kCaptionEnd) return AllCardColumnCaptions();
    if (chosenCount > 0) return chosen;
    // Splitting "A; B; C; " gives A, B, C; with a saved count of 2 the list is cut to A, B.
    QStringList out = captions.split(kCaptionEnd, Qt::SkipEmptyParts);
    if (out.size() > savedCount) out.resize(savedCount);
    return out;
}

std::optional<PromptCall> CheckColumns(const QString& columns,
                                       const std::vector<BuilderField>& fields) {
    const auto refuse = [](const QString& what) {
        return PromptCall{QStringLiteral("This report's field list holds something that is not a "
                                         "field of this board:\n") +
                              what + QStringLiteral("\n\nClear it and choose the fields again."),
                          QStringLiteral("Report Builder Error"), Prompter::Warning};
    };
    // A list without the trailing separator is refused, and the message shows its last 40
    // characters.
    if (!columns.endsWith(kColumnEnd)) return refuse(columns.right(40));
    // The final ", " is removed before splitting, so "a, b, " gives a and b; an empty item from ",
    // , " is refused unless some field's column is empty.
    const QStringList items = columns.chopped(kColumnEnd.size()).split(kColumnEnd);
    for (const QString& item : items) {
        const bool known = std::any_of(fields.begin(), fields.end(),
                                       [&](const BuilderField& f) { return f.column == item; });
        if (!known) return refuse(item.left(80));
    }
    return std::nullopt;
}

QStringList DateCriteria() {
    return {QStringLiteral("Displayed Date Only"), QStringLiteral("Week of Date"),
            QStringLiteral("Month of Date"),       QStringLiteral("Quarter of Date"),
            QStringLiteral("Year of Date"),        QStringLiteral("Date Range")};
}

BuiltStatement BuildStatement(const BuilderChoice& choice, const BuilderCriteria& criteria,
                              const QDate& selected, int firstDayOfWeek,
                              const std::vector<BuilderField>& fields) {
    if (choice.columns.isEmpty())
        return {{},
                PromptCall{QStringLiteral("You must select something or choose Cancel"),
                           QStringLiteral("Report Builder Error")}};
    if (auto refusal = CheckColumns(choice.columns, fields)) return {{}, refusal};
    // The column list without its final separator serves as both the SELECT list and, when there
    // is no memo, the ORDER BY list.
    const QString L = choice.columns.chopped(kColumnEnd.size());
    // The colour descriptions are joined only when asked for, so a report without them runs
    // on a project that has not imported them.
    const bool colours = L.contains(QStringLiteral("tblColours."));
    QString sql = QStringLiteral("SELECT ") + L +
                  (colours ? QStringLiteral(" FROM ((tblZelCards INNER JOIN tblPanel ON "
                                            "tblZelCards.Owning_Panel = tblPanel.Panel) LEFT "
                                            "JOIN tblColours on tblZelCards.Colour = "
                                            "tblColours.ColNum)")
                           : QStringLiteral(" FROM (tblZelCards INNER JOIN tblPanel ON "
                                            "tblZelCards.Owning_Panel = tblPanel.Panel)"));
    const QString start = QStringLiteral("tblZelCards.Zel_Start");
    // The month, quarter and week conditions all add this year condition, so the same week number
    // in another year is left out.
    const QString year = QStringLiteral("DatePart('yyyy',%1) = %2").arg(start).arg(selected.year());
    QStringList where;
    if (!criteria.useDate) {
        where << start + QStringLiteral(" > ") + dateLiteral(selected.addDays(-40000));
    } else {
        switch (criteria.dateIndex) {
        case 0:
            where << start + QStringLiteral(" = ") + dateLiteral(selected);
            break;
        // The week number in SQL and the selected date's week number from datePart use the same
        // first day of week and the same 0, so the two compare like for like.
        case 1:
            where << QStringLiteral("DatePart('ww',%1,%2,0) = %3")
                         .arg(start)
                         .arg(firstDayOfWeek)
                         .arg(datePart(u"ww", selected, firstDayOfWeek, 0))
                  << year;
            break;
        case 2:
            where << QStringLiteral("DatePart('m',%1) = %2").arg(start).arg(selected.month())
                  << year;
            break;
        case 3:
            where
                << QStringLiteral("DatePart('q',%1) = %2").arg(start).arg(datePart(u"q", selected))
                << year;
            break;
        case 4:
            where << year;
            break;
        case 5:
            where << start + QStringLiteral(" >= ") + dateLiteral(criteria.from)
                  << start + QStringLiteral(" <= ") + dateLiteral(criteria.to);
            break;
        default:
            break; // no criterion chosen: no date condition
        }
    }
    // Removed cards are left out unless asked for. Every condition is joined with "and", and "
    // where " is written only when there is at least one.
    if (!criteria.includeRemoved) where << QStringLiteral("tblZelCards.Removed = False");
    if (criteria.skipPanelOne) where << QStringLiteral("tblZelCards.Owning_Panel > 1");
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // With the memo or all fields chosen, rows sort by panel and then by reference; otherwise they
    // sort by the chosen columns in the order they were picked.
    sql += choice.memo ? QStringLiteral(" order by tblZelCards.Owning_Panel, tblZelCards.Zel_Ref")
                       : QStringLiteral(" ORDER by ") + L;
    return {sql, std::nullopt};
}

} // namespace zel
