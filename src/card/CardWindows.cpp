/*
 * Fills the card windows' values when they open, and supplies the small queries and texts they use
 * afterwards. LoadCardValues sets shared defaults first. It turns a template reference into a copy
 * by pointing ctx.card.CardRef at the template, then either builds a new card's defaults from the
 * clicked panel, band and position, or reads the tblZelCards row. Reading an existing, non-copied
 * card on a writable session records it in the user's tblUsers row through TrackOpenCard, which
 * shares writeOpenCard with ReleaseOpenCard. The panel-caption, alias, drop-down and field-value
 * helpers each run their own query through EnsureConnectionOpen and return plain values for the
 * windows to apply.
 */
#include "CardWindows.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "core/WinColour.h"
#include "card/CardSave.h"
#include "card/PanelDate.h"
#include "db/JetDate.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/SqlText.h"

#include <QLocale>
#include <cmath>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString storedText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// Maps an array index to its column by adding kFirstField: index 0 gives "Zel3" and index 17 gives
// "Zel20".
QString fieldName(int index) {
    return QStringLiteral("Zel%1").arg(index + kFirstField);
}

// The login id goes through quoteText so it enters the statement as a text literal rather than raw
// text.
QString userRowSql(const AppContext& ctx) {
    return QStringLiteral("select * from tblUsers where tblusers.userid = ") +
           quoteText(ctx.session.LoginId);
}

// The user's row always exists after a board load; a project opened some other way gets it.
void writeOpenCard(AppContext& ctx, int ref) {
    Connection& db = EnsureConnectionOpen(ctx);
    // Both paths run this same lambda, so an existing row and a newly added row receive the same
    // login, today's date and open reference before update() stores them.
    auto write = [&](Recordset& users) {
        users.setValue(QStringLiteral("userId"), ctx.session.LoginId);
        users.setValue(QStringLiteral("userdate"), ctx.clock.today());
        users.setValue(QStringLiteral("zelrefopen"), ref);
        users.update();
    };
    Recordset users(db, userRowSql(ctx));
    if (!users.eof()) {
        write(users);
        return;
    }
    // The empty result is closed before the whole table is opened for adding the missing row.
    users.close();
    Recordset table(db, QStringLiteral("tblUsers "));
    table.addNew();
    write(table);
}

void readCard(AppContext& ctx, CardLoad& v) {
    Connection& db = EnsureConnectionOpen(ctx);
    // The row is chosen by ctx.card.CardRef, which for a copy already holds the template's
    // reference, so a copy reads the template's values.
    Recordset rs(db, QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref =") +
                         QString::number(ctx.card.CardRef));
    const bool copy = v.isCopy;
    // A copy leaves zelRef untouched, so the template's reference is not carried onto it.
    if (!copy) v.zelRef = storedText(rs.value(QStringLiteral("Zel_Ref")));

    v.panelText = storedText(rs.value(QStringLiteral("Owning_Panel")));
    const int panel = v.panelText.toInt();
    // A panel text that is not a number gives toInt() 0 and so counts as out of range. The message
    // is only shown; panelText keeps the stored value.
    if (panel < 1 || panel > ctx.board.MaxPanels)
        ctx.prompter.message(
            QStringLiteral("This record is Black to highlight the fact that the panel is out of "
                           "Range, please select a panel") +
                kNl +
                QStringLiteral("from the drop down, then click the check box to save and "
                               "correct the record"),
            QStringLiteral("Panel Out of Range"), Prompter::NoIcon, Prompter::Ok);

    // The completed and removed flags and the stored dates belong to the template, so a copy takes
    // neither and shows the view's selected date in both date texts instead.
    if (!copy) {
        v.completed = rs.value(QStringLiteral("Completed")).toInt() != 0;
        v.removed = rs.value(QStringLiteral("Removed")).toInt() != 0;
        const QDate today = ctx.clock.today();
        const QDate start = dateOf(rs.value(QStringLiteral("Zel_Start")));
        if (start.isValid()) {
            v.startDate = start;
            // A start 10 days before today gives "10 days elapsed until today"; a start in the
            // future gives a negative count.
            v.startTip =
                QString::number(start.daysTo(today)) + QStringLiteral(" days elapsed until today");
        }
        const QDate end = dateOf(rs.value(QStringLiteral("Zel_End")));
        if (end.isValid()) {
            // The count is positive when the end is ahead. An end 3 days ahead gives "3 days until
            // this date", yesterday gives "-1 days ago", and today gives "0 days ago".
            const qint64 days = today.daysTo(end);
            v.endTip = QString::number(days) + (days > 0 ? QStringLiteral(" days until this date")
                                                         : QStringLiteral(" days ago"));
            v.endDate = end;
        }
    } else {
        v.zelStartText = v.zelEndText = shortDate(ctx.view.SelectedDate);
    }

    // Null times leave startTime and endTime invalid, which the struct defines as the pickers
    // keeping their current time.
    const QVariant startTime = rs.value(QStringLiteral("Start_Time"));
    if (!startTime.isNull()) v.startTime = timeOf(startTime);
    const QVariant endTime = rs.value(QStringLiteral("End_Time"));
    if (!endTime.isNull()) v.endTime = timeOf(endTime);
    // One pass over all 18 text columns, where fields[i] holds Zel(i+3), and a null column gives
    // empty text.
    for (int i = 0; i < kFieldCount; ++i)
        v.fields[size_t(i)] = storedText(rs.value(fieldName(i)));
    v.memo = storedText(rs.value(QStringLiteral("Zel_memo")));
    const QVariant y = rs.value(QStringLiteral("Y_Coord"));
    // A null Y_Coord shows "0", and cardHeight converts the same value, so null or non-numeric
    // text gives 0.
    v.yCoord = y.isNull() ? QStringLiteral("0") : y.toString();
    v.cardHeight = y.toInt();
    // The stamp is taken before the recordset closes, and only for a real card, because a copy is
    // saved as a different row.
    if (!copy) v.rowStamp = CardRowStamp(rs);
    rs.close();

    // Only an existing card on a writable session is marked open. Copies and read-only users leave
    // tblUsers untouched.
    if (!ctx.session.Strength.readOnly() && !copy) TrackOpenCard(ctx);
}

// Keeps the date values and their short-format texts in step whenever a new card's date is
// deduced.
void setBothDates(CardLoad& v, const QDate& date) {
    v.startDate = v.endDate = date;
    v.zelStartText = v.zelEndText = shortDate(date);
}

void newCardDefaults(AppContext& ctx, CardLoad& v) {
    const QDate selected = ctx.view.SelectedDate;
    // A board colour that does not parse falls back to white.
    v.colour = WinColour::parse(ctx.board.Card_Colour, WinColour(WinColour::kWhite)).value();
    v.zelStartText = v.zelEndText = shortDate(selected);

    const QString& period = ctx.view.Period;
    // Deduce Date applies only in the week, month and year views.
    if (ctx.options.DeduceDate && (period == QLatin1String("w") || period == QLatin1String("m") ||
                                   period == QLatin1String("y"))) {
        const QDate date = PanelDate(ctx, ctx.card.ClickedPanel);
        if (date.isValid()) {
            // In the month view, a panel whose date leaves the selected month keeps the selected
            // date and only shows the message.
            if (period == QLatin1String("m") &&
                (date.month() != selected.month() || date.year() != selected.year()))
                ctx.prompter.message(
                    QStringLiteral("This moves into the next month, the DATE will NOT be DEDUCED"));
            else
                setBothDates(v, date);
        }
    }

    if (ctx.board.Time_banding) {
        const QTime band =
            ctx.card.ClickedBandStart.isValid() ? ctx.card.ClickedBandStart : QTime(0, 0);
        // The band length is a time of day read as a duration. For example, 00:30 adds 1800
        // seconds, so a 09:00 band ends at 09:30; addSecs wraps past midnight.
        const QTime end = band.addSecs(QTime(0, 0).secsTo(ctx.board.Time_banding_int));
        v.startTimeText = band.toString(QStringLiteral("hh:mm:ss"));
        v.endTimeText = end.toString(QStringLiteral("hh:mm:ss"));
        v.startTime = band;
        v.endTime = end;
        // No press on a band: a half hour at noon.
        if (band == QTime(0, 0)) {
            // Only the time values move to noon; the texts keep the midnight band set above.
            v.startTime = QTime(12, 0);
            v.endTime = QTime(12, 30);
        }
    }

    if (ctx.options.ShowDaysVertically) {
        // Zero or negative spacing and units are treated as 1, so neither division can be by zero.
        const double spacing = ctx.board.SlotSpacing > 0 ? ctx.board.SlotSpacing : 1;
        const double units = ctx.board.Time_banding_units > 0 ? ctx.board.Time_banding_units : 1;
        // Worked example: ClickedY 1000, spacing 100 and units 2 give floor(400 / 100 / 2) = 2, so
        // day is 3.
        const int day = 1 + int(std::floor((ctx.card.ClickedY - 600) / spacing / units));
        // The selected date moves by the difference between the computed day and its own board
        // weekday; a day of 8 or more is refused and the dates stay as set.
        if (day < 8)
            setBothDates(v, selected.addDays(day - BoardWeekday(ctx, selected)));
        else
            ctx.prompter.message(
                QStringLiteral("This would take you into next week - date not changed"), {},
                Prompter::Information);
    }

    // The new card's panel is the one clicked. Replicate and print stay off because no row exists
    // yet.
    v.panelText = QString::number(ctx.card.ClickedPanel);
    v.replicateEnabled = false;
    v.printEnabled = false;
}

} // namespace

void LoadCardValues(AppContext& ctx, CardLoad& v) {
    const bool readOnly = ctx.session.Strength.readOnly();
    v.printTip =
        QStringLiteral("Print Stored Details for this card #") + QString::number(ctx.card.CardRef);
    // Done and Replicate follow the session's write access; a copy turns Replicate off again
    // below.
    v.doneEnabled = v.replicateEnabled = !readOnly;
    // These defaults stay unless readCard or newCardDefaults finds a date to replace them.
    v.startDate = v.endDate = ctx.view.SelectedDate;
    if (ctx.card.TemplateRef > 0) {
        // Overwriting CardRef makes readCard read the template's row, and ctx.card keeps the
        // template's reference afterwards.
        ctx.card.CardRef = ctx.card.TemplateRef;
        v.replicateEnabled = false;
        v.isCopy = true;
    }
    // isNew is tested after the template swap, so a copy with a positive TemplateRef is never new
    // here.
    v.isNew = ctx.card.CardRef == 0;
    if (v.isNew)
        newCardDefaults(ctx, v);
    else
        readCard(ctx, v);
}

void ReportCardLoadError(AppContext& ctx, const DbError& error) {
    // Only kNoValue errors get the conversion message, which appends the error's description,
    // number and source; every other error goes to ReportError.
    if (error.number() != DbError::kNoValue) {
        ReportError(ctx, error, QStringLiteral("ZelTop Load"));
        return;
    }
    ctx.prompter.message(
        QStringLiteral("I suspect a new version of the database has been issued,") + kNl +
            QStringLiteral("and as yet you have not converted to it, or else someone may have "
                           "tampered with it") +
            kNl + kNl + error.description() + QStringLiteral(", ") +
            QString::number(error.number()) + QStringLiteral(", ") + error.source(),
        QStringLiteral("ZelTop Load"));
}

QStringList PanelItems(const AppContext& ctx, const QStringList& panelCaptions) {
    QStringList items;
    // Item i is panel i+1. value() gives empty text where fewer captions than panels are supplied.
    for (int panel = 1; panel <= ctx.board.PanelCount; ++panel)
        items << (ctx.session.ReanalyseMode ? QString::number(panel)
                                            : panelCaptions.value(panel - 1));
    return items;
}

int PanelItemIndex(const AppContext& ctx, const QString& panelText) {
    const int panel = panelText.toInt();
    // "3" gives index 2, while "0", "abc" or a number above PanelCount give -1.
    return panel >= 1 && panel <= ctx.board.PanelCount ? panel - 1 : -1;
}

QStringList StoredPanelCaptions(AppContext& ctx) {
    Recordset rs(EnsureConnectionOpen(ctx),
                 QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
    QStringList captions;
    for (; !rs.eof(); rs.moveNext())
        captions << storedText(rs.value(QStringLiteral("Display_name")));
    return captions;
}

const std::vector<CardLabel>& CardLabels() {
    // Built once on the first call and then shared: seven fixed labels followed by one per field
    // Zel3 to Zel20, 25 in all.
    static const std::vector<CardLabel> labels = [] {
        std::vector<CardLabel> l = {
            {"lblZel_Start", "lblZel_Start", "Zel_Start", true},
            {"lblZel_End", "lblZel_End", "Zel_End", true},
            {"lblStart_Time", "lblStart_Time", "StartTime", true},
            {"lblEnd_Time", "lblEnd_Time", "EndTime", true},
            {"lblOwning_Panel", "lblOwning_Panel", "Panel", true},
            {"lblRemoved", "lblRemoved", "Removed", true},
            {"lblCompleted", "lblComplete", "Complete", true},
        };
        for (int f = kFirstField; f <= kLastField; ++f) {
            const QString field = QStringLiteral("Zel%1").arg(f);
            // Three labels of the windows have always been spelled in lower case.
            const bool lower = f == 6 || f == 7 || f == 16;
            l.push_back(
                {QStringLiteral("lbl") + field,
                 (lower ? QStringLiteral("lblzel") : QStringLiteral("lblZel")) + QString::number(f),
                 field, f <= kLastTopField});
        }
        return l;
    }();
    return labels;
}

QHash<QString, QString> CardAliases(AppContext& ctx) {
    // Only rows marked showme with a non-null display name are read.
    Recordset rs(EnsureConnectionOpen(ctx),
                 QStringLiteral("Select * from tblTCA where tblTCA.showme = Yes and Display_name "
                                "is not null"));
    QHash<QString, QString> aliases;
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = storedText(rs.value(QStringLiteral("Zel_Cardname")));
        // Keys compare without regard to case. A later row with the same key replaces the earlier
        // alias, because QHash::insert overwrites.
        for (const CardLabel& label : CardLabels())
            if (label.key.compare(key, Qt::CaseInsensitive) == 0)
                aliases.insert(label.name, rs.value(QStringLiteral("Display_name")).toString());
    }
    return aliases;
}

std::array<bool, kFieldCount> DropDownFlags(AppContext& ctx) {
    // Every flag starts false. A row sets the flag whose "lblZel<n>" matches its key in any case,
    // so "LBLZEL5" sets index 2; keys naming no text field set nothing.
    std::array<bool, kFieldCount> flags{};
    Recordset rs(EnsureConnectionOpen(ctx),
                 QStringLiteral("Select * from tblTCA where tblTCA.Combome = Yes;"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = storedText(rs.value(QStringLiteral("Zel_Cardname")));
        for (int i = 0; i < kFieldCount; ++i)
            if (key.compare(QStringLiteral("lbl") + fieldName(i), Qt::CaseInsensitive) == 0)
                flags[size_t(i)] = true;
    }
    return flags;
}

bool ShowPostcodeButton(const AppContext& ctx, const QString& zel12Caption) {
    // The "Post" prefix is compared case-sensitively.
    return ctx.board.PostcodeLookup && zel12Caption.startsWith(QLatin1String("Post"));
}

QStringList FieldValues(AppContext& ctx, const QString& column) {
    WaitCursor wait;
    // column is spliced into the SQL as text, so it must be one of the names the header lists.
    // GROUP BY returns each non-null value once, ordered, at most 2500; the counts are selected
    // but not returned.
    QString sql = QStringLiteral("SELECT TOP 2500 ") + column + QStringLiteral(" as reqdinfo, ") +
                  QStringLiteral(" Count(") + column +
                  QStringLiteral(") as Noofrecs from tblZelCards where ") + column +
                  QStringLiteral(" is Not Null");
    // With Ignore Panel 1, cards in panel 1 are left out of the values.
    if (ctx.options.IgnorePanelOne) sql += QStringLiteral(" and tblZelCards.Owning_Panel > 1");
    sql += QStringLiteral(" GROUP BY ") + column + QStringLiteral(" ORDER BY ") + column +
           QStringLiteral(";");
    Recordset rs(EnsureConnectionOpen(ctx), sql);
    QStringList values;
    for (; !rs.eof(); rs.moveNext())
        values << rs.value(QStringLiteral("reqdinfo")).toString();
    return values;
}

void TrackOpenCard(AppContext& ctx) {
    const int ref = ctx.card.CardRef;
    // The user's own row is written first. The query then excludes this login, so only other users
    // holding the same reference are found.
    writeOpenCard(ctx, ref);
    Recordset others(EnsureConnectionOpen(ctx),
                     QStringLiteral("select * from tblUsers where tblusers.zelrefopen = ") +
                         QString::number(ref) + QStringLiteral(" and tblusers.userid <> ") +
                         quoteText(ctx.session.LoginId));
    if (others.eof()) return;
    // Only the first matching user is named in the warning.
    const QString holder = storedText(others.value(QStringLiteral("UserId")));
    others.close();
    ctx.prompter.message(holder + QStringLiteral(" has this ZelCard #") + QString::number(ref) +
                             QStringLiteral(" open"),
                         QStringLiteral("Another user has the card open"), Prompter::Warning);
}

void ReleaseOpenCard(AppContext& ctx) {
    writeOpenCard(ctx, 0);
}

bool MayChangeColour(const AppContext& ctx) {
    // A new card (reference 0) may always be coloured; an existing one needs the strength's
    // recolour right.
    return ctx.card.CardRef == 0 || ctx.session.Strength.canRecolourCards();
}

QString FieldTooLongText(int length) {
    return QStringLiteral("The data you have entered in this field is greater ") + kNl +
           QStringLiteral("than ") + QString::number(length) +
           QStringLiteral(" characters. Try inserting or pasting less data");
}

QString FieldTrimmedText(int length) {
    return QStringLiteral("The length of this field must not exceed ") + QString::number(length) +
           QStringLiteral(" characters and will be trimmed");
}

QString MemoStamp(const AppContext& ctx) {
    // The result is the short date, " - ", the login, then three newlines.
    return shortDate(ctx.clock.today()) + QStringLiteral(" - ") + ctx.session.LoginId + kNl + kNl +
           kNl;
}

int MemoCaret(const AppContext& ctx) {
    // The start of the line after the stamp.
    return int(MemoStamp(ctx).indexOf(kNl)) + 1;
}

QDate EndDateForStart(bool newCard, const QDate& start, const QDate& end) {
    // A new card's end always follows the start; an existing card's end moves only when the start
    // passes it.
    return newCard || end < start ? start : end;
}

QTime EndTimeForStart(const AppContext& ctx, const QTime& start) {
    // Milliseconds are dropped before one band is added: 09:15:20.500 with a 00:15 band gives
    // 09:30:20.
    const QTime whole = QTime(start.hour(), start.minute(), start.second());
    return whole.addSecs(QTime(0, 0).secsTo(ctx.board.Time_banding_int));
}

bool EndTimeBeforeStart(const QDate& startDate, const QDate& endDate, const QTime& startTime,
                        const QTime& endTime) {
    const auto secs = [](const QTime& t) { return QTime(0, 0).secsTo(t); };
    // Times are compared only on same-day cards, as seconds from midnight; when the dates differ,
    // any times pass.
    return startDate == endDate && secs(endTime) < secs(startTime);
}

} // namespace zel
