/*
 * Helpers that the card windows use to fill their controls: the panel drop-down and its selected
 * index, label captions with the project's aliases, which text fields offer a value list and that
 * list's values, and the fixed texts for over-long fields and the memo stamp. The helpers that
 * read the database open the connection through EnsureConnectionOpen and read through the store
 * classes.
 */
#include "CardFields.h"

#include "core/WaitCursor.h"
#include "store/CardStore.h"
#include "store/PanelStore.h"
#include "store/ProjectSettingsStore.h"

#include <QLocale>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Maps an array index to its field name, so index 0 gives Zel3 and index 17 gives Zel20.
QString fieldName(int index) {
    return QStringLiteral("Zel%1").arg(index + kFirstField);
}

} // namespace

QStringList PanelItems(const AppContext& ctx, const QStringList& panelCaptions) {
    QStringList items;
    // One item per panel, from 1 to PanelCount; a panel without a caption gets an empty item,
    // because value() past the end gives an empty string.
    for (int panel = 1; panel <= ctx.board.PanelCount; ++panel)
        items << (ctx.session.ReanalyseMode ? QString::number(panel)
                                            : panelCaptions.value(panel - 1));
    return items;
}

int PanelItemIndex(const AppContext& ctx, const QString& panelText) {
    const int panel = panelText.toInt();
    // Item i holds panel i + 1, so panel 4 selects index 3; text that is not a number, 0, or a
    // panel above PanelCount gives -1.
    return panel >= 1 && panel <= ctx.board.PanelCount ? panel - 1 : -1;
}

QStringList StoredPanelCaptions(AppContext& ctx) {
    return PanelStore(EnsureConnectionOpen(ctx)).namesInOrder();
}

const std::vector<CardLabel>& CardLabels() {
    // Built once, on the first call, and shared after that.
    static const std::vector<CardLabel> labels = [] {
        // Key and name differ only for the completed label, whose objectName is lblComplete.
        std::vector<CardLabel> l = {
            {"lblZel_Start", "lblZel_Start", "Zel_Start", true},
            {"lblZel_End", "lblZel_End", "Zel_End", true},
            {"lblStart_Time", "lblStart_Time", "StartTime", true},
            {"lblEnd_Time", "lblEnd_Time", "EndTime", true},
            {"lblOwning_Panel", "lblOwning_Panel", "Panel", true},
            {"lblRemoved", "lblRemoved", "Removed", true},
            {"lblCompleted", "lblComplete", "Complete", true},
        };
        // One label for each text field from Zel3 to Zel20, with top set for Zel3 to Zel12.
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
    QHash<QString, QString> aliases;
    // Each stored key is matched to a label's key, ignoring case, and maps that label's objectName
    // to the alias. A key that matches no label is dropped, and when two keys match one label the
    // later one read wins.
    for (const auto& [key, alias] : ProjectSettingsStore(EnsureConnectionOpen(ctx)).shownAliases())
        for (const CardLabel& label : CardLabels())
            if (label.key.compare(key, Qt::CaseInsensitive) == 0) aliases.insert(label.name, alias);
    return aliases;
}

std::array<bool, kFieldCount> DropDownFlags(AppContext& ctx) {
    std::array<bool, kFieldCount> flags{};
    // A stored key such as lblzel6 sets the flag of Zel6 whatever its case; a key that matches no
    // field sets nothing.
    for (const QString& key : ProjectSettingsStore(EnsureConnectionOpen(ctx)).dropDownLabels())
        for (int i = 0; i < kFieldCount; ++i)
            if (key.compare(QStringLiteral("lbl") + fieldName(i), Qt::CaseInsensitive) == 0)
                flags[size_t(i)] = true;
    return flags;
}

bool ShowPostcodeButton(const AppContext& ctx, const QString& zel12Caption) {
    // Needs both the board's PostcodeLookup and a Zel12 caption that begins with "Post", compared
    // case-sensitively.
    return ctx.board.PostcodeLookup && zel12Caption.startsWith(QLatin1String("Post"));
}

QStringList FieldValues(AppContext& ctx, int field) {
    // The wait cursor stays up while the query runs and goes when wait leaves scope.
    WaitCursor wait;
    return CardStore(EnsureConnectionOpen(ctx)).fieldValues(field, ctx.options.IgnorePanelOne);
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
    // The short local date, " - ", the login id, then three line breaks.
    return shortDate(ctx.clock.today()) + QStringLiteral(" - ") + ctx.session.LoginId + kNl + kNl +
           kNl;
}

int MemoCaret(const AppContext& ctx) {
    // The start of the line after the stamp.
    return int(MemoStamp(ctx).indexOf(kNl)) + 1;
}

} // namespace zel
