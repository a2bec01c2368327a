/*
 * Holds the box and list rules of the project settings dialog as plain functions over the
 * SettingsForm it keeps: which keys a box refuses, what is wrong with a box's text when it is
 * left, and how a pick in the sort, panel-size or heading list changes the form. Messages come
 * back as PromptCall values for the caller to show, so the dialog decides when to prompt and where
 * the focus goes. List picks write into the form directly, building the sort and heading strings
 * by appending.
 */
#include "SettingsChecks.h"

#include "core/Locale.h"

namespace zel {

namespace {

const QString kNumbersOnly = QStringLiteral("You must supply Numbers");
const QString kTimeFormat = QStringLiteral("Please supply the value in the format 13:59:59");
const QString kTimeBandingIssue = QStringLiteral("Time Banding Issue");
constexpr int kMaxAliasLength = 10;
constexpr int kMaxSlots = 100;
constexpr int kMaxHeadingFields = 5;

// Spacing (205) lies outside this range, so it is neither a time box nor a number box here.
bool isTimeBox(int box) {
    return box >= SettingsBox::StartTime && box <= SettingsBox::Interval;
}
bool isNumberBox(int box) {
    return box == SettingsBox::Panels || box == SettingsBox::Heading || box == SettingsBox::Slots;
}

// The number a text starts with, as the boxes are read: "12" and "12a" are 12, "" is 0.
int leadingNumber(const QString& text) {
    // Only the leading run of digits counts, so "ab" gives 0; callers that need digits in every
    // position check them separately.
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return end == 0 ? 0 : text.left(end).toInt();
}

bool isWholeNumber(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

BoxRefusal refusal(const QString& text, const QString& title = {}) {
    return {PromptCall{text, title, Prompter::NoIcon, Prompter::Ok}, std::nullopt};
}

std::optional<BoxRefusal> checkRange(const QString& text, int most) {
    const QString message = QStringLiteral("A value between 1 and ") + QString::number(most) +
                            QStringLiteral(" must be supplied");
    // Text that does not parse wholly as an int gets the numbers-only message before the range is
    // looked at; with most 32, "40" gives the range message and "4x" the numbers-only one.
    if (!isWholeNumber(text)) return refusal(kNumbersOnly);
    const int value = text.toInt();
    if (value < 1 || value > most) return refusal(message);
    return std::nullopt;
}

// Hours above 24, minutes or seconds above 59, or the separators elsewhere.
bool badTimeLayout(const QString& text) {
    // Text shorter than 6 characters has no separator at 2 or 5 and counts as bad. An hour of 24
    // passes here so that "24:00:00" can; the rest of a 24 time is left to the callers.
    if (text.mid(2, 1) != QLatin1String(":") || text.mid(5, 1) != QLatin1String(":")) return true;
    return leadingNumber(text.left(2)) > 24 || leadingNumber(text.mid(3, 2)) > 59 ||
           leadingNumber(text.mid(6, 2)) > 59;
}

void warnIfPanelsAboveSize(const SettingsForm& form, ComboPick& pick) {
    // A panel-size code doubles as the panel maximum, so code 20 with "25" in the panels box
    // warns, while the year code 54 lets up to 54 through.
    if (form.panelSizeCode < leadingNumber(form.panels))
        pick.messages.push_back(
            {QStringLiteral("The number of panels you have entered is greater than that selected"),
             {}});
}

} // namespace

const PanelSize kPanelSizes[8] = {
    {"Default 32 max", 32}, {"Large 20 max", 20},  {"Medium 40 max", 40},   {"Small 50 max", 50},
    {"Year - Monday", 54},  {"Year - Sunday", 55}, {"Year - Saturday", 56}, {"Wide 10 max", 10},
};

int PanelSizeEntry(int code) {
    for (int i = 0; i < 8; ++i)
        if (kPanelSizes[i].code == code) return i;
    return 0;
}

std::optional<PromptCall> RefusedKey(int box, QChar typed) {
    // Control characters such as backspace, and every digit, always pass; boxes other than the
    // number and time boxes take any key.
    if (typed.unicode() < 32 || typed.isDigit()) return std::nullopt;
    if (isNumberBox(box)) return PromptCall{kNumbersOnly, {}};
    if (isTimeBox(box) && typed != QLatin1Char(':'))
        return PromptCall{QStringLiteral("You must supply Time e.g. 09:00:00"), {}};
    return std::nullopt;
}

bool EnterMovesOn(int box) {
    return isNumberBox(box) || isTimeBox(box);
}

std::optional<QTime> BoxTime(const QString& text) {
    // The layout check lets non-digits through because they read as 0, so the six digit positions
    // are checked as well.
    if (text.size() != 8 || badTimeLayout(text)) return std::nullopt;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!text.at(i).isDigit()) return std::nullopt;
    // An hour of 24 is taken only as "24:00:00", which becomes 00:00; "24:00:30" gives none.
    if (text.left(2) == QLatin1String("24"))
        return text.mid(3) == QLatin1String("00:00") ? std::optional(QTime(0, 0)) : std::nullopt;
    return QTime::fromString(text, QStringLiteral("hh:mm:ss"));
}

std::optional<BoxRefusal> CheckLeavingBox(int box, const QString& text, const SettingsForm& form) {
    if (box >= SettingsBox::FirstAlias && box <= SettingsBox::LastAlias &&
        text.size() > kMaxAliasLength)
        return refusal(QStringLiteral("Sorry a max of 10 is allowed for field names"));
    if (box == SettingsBox::Panels || box == SettingsBox::Slots) {
        if (text.isEmpty()) return refusal(QStringLiteral("You must supply a Value"));
        // The panels box's upper bound is the chosen panel-size code, so it follows the panel-size
        // list; the slots box is capped at 100.
        return checkRange(text, box == SettingsBox::Panels ? form.panelSizeCode : kMaxSlots);
    }
    if (form.timeBanding && (isTimeBox(box) || box == SettingsBox::Spacing)) {
        if (text.isEmpty())
            return refusal(QStringLiteral("You are using Time Banding you must supply a value"),
                           kTimeBandingIssue);
        if (isTimeBox(box)) {
            // A misshapen time is refused and the box is reset to "08:00:00". These checks run
            // only while time banding is on, and Spacing gets only the empty check.
            if (badTimeLayout(text))
                return BoxRefusal{{kTimeFormat, {}}, QStringLiteral("08:00:00")};
            if (text.left(2) == QLatin1String("24") && text.mid(3, 2) != QLatin1String("00"))
                return refusal(kTimeFormat);
        }
    }
    if (box == SettingsBox::ProjectName && text.isEmpty())
        return refusal(QStringLiteral("You must supply a System Name, this is used extensively"),
                       QStringLiteral("Organisation System Name"));
    return std::nullopt;
}

std::optional<PromptCall> StickyQuestion(const SettingsForm& form, const QString& caption) {
    if (!form.timeBanding || !form.sticky) return std::nullopt;
    return PromptCall{QStringLiteral("You are using Time Banding \n"
                                     "and you have just selected 'Sticky positioning'\n"
                                     "Time Banding will take precedence, Continue?"),
                      caption, Prompter::Question, Prompter::Yes | Prompter::No};
}

QStringList SortCaptions(const SettingsFields& fields, const QString& languageAbbrev) {
    return fields.captions + QStringList{QStringLiteral("As Entered"), ColourWord(languageAbbrev)};
}

QStringList HeadingCaptions(const SettingsFields& fields) {
    return fields.captions + QStringList{QStringLiteral("As Entered")};
}

ComboPick PickSortField(SettingsForm& form, const SettingsFields& fields, int index,
                        const QString& languageAbbrev) {
    ComboPick pick;
    const QStringList captions = SortCaptions(fields, languageAbbrev);
    if (index < 0 || index >= captions.size()) return pick;
    const QString caption = captions[index];
    const QStringList columns =
        fields.columns + QStringList{QStringLiteral("Zel_Ref"), QStringLiteral("Colour")};
    // Whole entries are compared: "Town" is not taken by "Townhall".
    if (form.sortWords.split(QStringLiteral("; "), Qt::SkipEmptyParts).contains(caption)) {
        pick.messages.push_back({QStringLiteral("You have already selected this field"),
                                 QStringLiteral("Own sort selection error")});
        pick.refused = true;
        return pick;
    }
    // Indexes past the card fields map to the extra columns Zel_Ref for "As Entered" and Colour.
    // Picking Town, whose column is Zel4, appends "Town; " and ", tblZelCards.Zel4". An empty
    // caption adds nothing.
    if (!caption.isEmpty()) {
        form.sortWords += caption + QStringLiteral("; ");
        form.sortSql += QStringLiteral(", tblZelCards.") + columns[index];
    }
    warnIfPanelsAboveSize(form, pick);
    return pick;
}

ComboPick PickPanelSize(SettingsForm& form, int entry) {
    ComboPick pick;
    // An entry outside 0 to 7 keeps the old code, but the panels warning is still checked.
    if (entry >= 0 && entry < 8) form.panelSizeCode = kPanelSizes[entry].code;
    warnIfPanelsAboveSize(form, pick);
    return pick;
}

ComboPick PickHeadingField(SettingsForm& form, const SettingsFields& fields, int index) {
    ComboPick pick;
    const QStringList captions = HeadingCaptions(fields);
    // The panels warning comes before the index check, so even an out-of-range pick can carry it.
    warnIfPanelsAboveSize(form, pick);
    if (index < 0 || index >= captions.size()) return pick;
    if (form.headingPicks >= kMaxHeadingFields) {
        pick.messages.push_back(
            {QStringLiteral("Only 5 fields can be selected, please review your selection"),
             QStringLiteral("Card Display"), Prompter::Information});
        pick.refused = true;
        return pick;
    }
    if (form.headingPicks == 0) {
        form.headingWords.clear();
        form.headingCode.clear();
    }
    form.headingWords += captions[index] + QStringLiteral("; ");
    // Positions are stored from 1: picking index 0 and then 2 gives "1;3;", which
    // HeadingFieldCount reads as two fields.
    form.headingCode += QString::number(index + 1) + QLatin1Char(';');
    ++form.headingPicks;
    return pick;
}

} // namespace zel
