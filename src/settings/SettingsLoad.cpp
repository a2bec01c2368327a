/*
 * Reads what the settings dialog opens with: the project row, the last panel and the alias rows
 * from the file, plus the panel size, colours, sort order and card face from the BoardSettings the
 * board load already built. The card-field list comes from the alias rows, and each row's name
 * minus its first three characters gives the column. Stored values that are missing or unreadable
 * fall back to BoardSettings defaults or to the colour constants here.
 */
#include "SettingsLoad.h"

#include "board/BoardQuery.h"
#include "core/WinColour.h"
#include "db/JetDate.h"
#include "db/Recordset.h"
#include "store/PanelStore.h"
#include "store/ProjectSettingsStore.h"

namespace zel {

namespace {

// The colours a board draws with when the project row holds none.
constexpr long kDefaultCardColour = 16744703;
constexpr long kDefaultPanelColour = 15724527;
constexpr long kDefaultSlotColour = 4210752;
constexpr long kDefaultCompletedColour = 14671839;

// A stored colour that WinColour cannot parse gives the fallback instead.
long colourOr(const QString& stored, long fallback) {
    return WinColour::parse(stored, WinColour(fallback)).value();
}

// Year boards keep the code of their first weekday; the others their panel count.
int panelSizeCode(const BoardSettings& board) {
    // Panel counts up to 50 are their own code. Above that, a FirstDayOfWeek of 1 gives 55 and 7
    // gives 56; anything else gives 54. These are the three Year entries of kPanelSizes.
    if (board.MaxPanels <= 50) return board.MaxPanels;
    switch (board.FirstDayOfWeek) {
    case 1:
        return 55;
    case 7:
        return 56;
    default:
        return 54;
    }
}

QString timeText(const Recordset& org, const char* column, const QTime& fallback) {
    const QTime t = timeOf(org.value(QLatin1String(column)));
    // A null or unreadable stored time shows the time of a default-constructed BoardSettings
    // instead.
    return BoxTimeText(t.isValid() ? t : fallback);
}

} // namespace

QString BoxTimeText(const QTime& time) {
    return time.toString(QStringLiteral("hh:mm:ss"));
}

SettingsFields LoadSettingsFields(Connection& db) {
    SettingsFields fields;
    for (const AliasRow& row : ProjectSettingsStore(db).aliasRows()) {
        // A card name "lblZel3" gives the column "Zel3", shown by its alias when it has one.
        const QString column = row.cardName.mid(3);
        fields.columns << column;
        fields.captions << (row.alias.isEmpty() ? column : row.alias);
    }
    return fields;
}

QString CardFaceWords(const SettingsFields& fields, const std::array<QString, 5>& displayFields) {
    QString words;
    for (qsizetype i = 0; i < fields.columns.size(); ++i)
        if (std::find(displayFields.begin(), displayFields.end(), fields.columns[i]) !=
            displayFields.end())
            words += QStringLiteral("  ") + fields.captions[i];
    return words;
}

SettingsForm LoadSettingsForm(Connection& db, const BoardSettings& board) {
    SettingsForm form;
    ProjectSettingsStore store(db);
    {
        // The row's recordset lives only in this block and is released before the panel and alias
        // reads below.
        const std::unique_ptr<Recordset> row = store.projectRow();
        const Recordset& org = *row;
        const auto flag = [&](const char* column) {
            return org.value(QLatin1String(column)).toBool();
        };
        form.allowRetro = flag("Allow_Retro");
        form.warnNoCards = flag("Warn_NoCards");
        form.stopRipple = flag("Reload");
        // Read from the file: a reload switches the board's own time banding off.
        form.timeBanding = flag("Time_banding");
        form.sticky = flag("UseSticky");
        const BoardSettings defaults;
        form.startTime = timeText(org, "Start_Time", defaults.Start_Time);
        form.endTime = timeText(org, "End_Time", defaults.End_Time);
        form.interval = timeText(org, "Time_banding_int", defaults.Time_banding_int);
        const QVariant units = org.value(QStringLiteral("Time_banding_units"));
        // A null unit count shows the default; any other value is shown as stored and is checked
        // only when the box is left or OK is pressed.
        form.spacing =
            units.isNull() ? QString::number(defaults.Time_banding_units) : units.toString();
        static const char* const kOrganisation[] = {
            "System_name", "Owner",    "Organisation", "Address1", "Address2",     "Address3",
            "Address4",    "PostCode", "Telno",        "Faxno",    "email_address"};
        for (size_t i = 0; i < form.organisation.size(); ++i)
            form.organisation[i] = org.value(QLatin1String(kOrganisation[i])).toString();
    }
    const PanelStore::Last last = PanelStore(db).last();
    form.panels = QString::number(last.panel);
    form.slotCount = QString::number(last.slotCount);

    const std::vector<AliasRow> aliases = store.aliasRows();
    // Each of the 25 rows is matched case-insensitively to "lbl" plus its column. A row with no
    // match keeps an empty alias with both flags off; with several matches the last one wins.
    for (int r = 0; r < int(form.aliases.size()); ++r) {
        const QString name = QStringLiteral("lbl") + QLatin1String(kAliasColumns[size_t(r)]);
        for (const AliasRow& row : aliases)
            if (row.cardName.compare(name, Qt::CaseInsensitive) == 0)
                form.aliases[size_t(r)] = {row.alias, row.shown, row.dropDown};
    }

    form.panelSizeCode = panelSizeCode(board);
    form.cardDisp = board.Card_Disp;
    // BackColour is taken as it is, with no fallback; the other five go through colourOr, in
    // SettingsSwatch order.
    form.colours = {board.BackColour,
                    colourOr(board.Card_Colour, kDefaultCardColour),
                    colourOr(board.PanelColour, kDefaultPanelColour),
                    colourOr(board.PanellblColour, WinColour::kWhite),
                    colourOr(board.SlotColour, kDefaultSlotColour),
                    colourOr(board.CardCompColour, kDefaultCompletedColour)};
    form.useDate = board.Use_Date;
    form.customSort = board.Use_Customqry;
    form.sortWords = board.UserVerofQry;
    // A refresh without a custom order leaves its default order here; that is no choice of
    // the user's.
    BoardOptions plain, daysDown;
    daysDown.ShowDaysVertically = true;
    // The stored suffix is kept as the user's own order only when it differs from the default of
    // both the plain and the days-down layout.
    if (board.SortSuffix != DefaultSortSuffix(plain) &&
        board.SortSuffix != DefaultSortSuffix(daysDown))
        form.sortSql = board.SortSuffix;
    return form;
}

} // namespace zel
