/*
 * Runs Find and Replace over tblZelCards as a coroutine: each co_await hands a prompt out and
 * resumes with the user's answer. RunReplace checks the request, shows notices about ignored
 * values and confirms changes of Removed or Completed, then reads the rows ReplaceStatement
 * selects inside a transaction. It writes each card's new value, and the partner date or time when
 * the span is kept, asks whether to save, and commits or rolls back. On commit the cards' images
 * from before and after are recorded as one change. The remaining functions give the messages the
 * window shows for its own checks.
 */
#include "FindReplace.h"

#include "core/Locale.h"
#include "core/WaitCursor.h"
#include "db/JetDate.h"
#include "db/SqlText.h"
#include "db/Transaction.h"
#include "store/CardStore.h"
#include "store/ReplaceStore.h"
#include "undo/CardChanges.h"

#include <QLocale>

namespace zel {

namespace {

namespace P = ReplacePosition;

const QString kNl = QStringLiteral("\n");
const QString kTable = QStringLiteral("tblZelCards.");
const QString kEmptyTitle = QStringLiteral("Find and Replace - Use of empty");

PromptCall Message(const QString& text, const QString& title) {
    return {text, title};
}

PromptCall YesNo(const QString& text, const QString& title = {},
                 Prompter::Icon icon = Prompter::NoIcon) {
    return {text, title, icon, Prompter::Yes | Prompter::No};
}

// Relies on the date and time positions forming one run, Start to EndTime.
bool IsDateOrTime(int position) {
    return position >= P::Start && position <= P::EndTime;
}

bool IsTime(int position) {
    return position == P::StartTime || position == P::EndTime;
}

// A check of OK that ends the click, with where the focus goes.
struct Refusal {
    PromptCall message;
    ReplaceFocus focus = ReplaceFocus::Stay;
};

// Runs before the notices: no field sends the focus to the field list, and an empty Find or
// Replace is refused for every position numbered at or below Completed.
std::optional<Refusal> Check(const ReplaceRequest& r) {
    if (r.position == P::None)
        return Refusal{Message(QStringLiteral("You must select a field or choose Cancel"),
                               QStringLiteral("Find and Replace Error")),
                       ReplaceFocus::FieldList};
    if ((r.findEmpty || r.replaceEmpty) && r.position <= P::Completed)
        return Refusal{Message(QStringLiteral("You can not use an empty value in with this field"),
                               QStringLiteral("Find and Replace - Use of Empty"))};
    return std::nullopt;
}

// Runs after the notices: a panel filter without a panel (0 or less), then a missing Find or
// Replace text when its empty choice is not set, each sending the focus to its box.
std::optional<Refusal> CheckTexts(const ReplaceRequest& r) {
    if (r.usePanel && r.panel <= 0)
        return Refusal{
            Message(QStringLiteral("You have indicated to use a panel but have not chosen one"),
                    QStringLiteral("Find and Replace - No panel"))};
    if (!r.findEmpty && r.find.isEmpty())
        return Refusal{Message(QStringLiteral("You must supply a value to Find with"),
                               QStringLiteral("No Find supplied")),
                       ReplaceFocus::Find};
    if (!r.replaceEmpty && r.replace.isEmpty())
        return Refusal{Message(QStringLiteral("You must supply a value to Replace with"),
                               QStringLiteral("No Replace supplied")),
                       ReplaceFocus::Replace};
    return std::nullopt;
}

// The column a run changes, and the one it moves with it to keep a card's span.
QString ChangedColumn(int position, const QString& column) {
    // The date and time positions name fixed columns; any other position uses the request's own
    // column.
    switch (position) {
    case P::Start:
        return QStringLiteral("Zel_Start");
    case P::End:
        return QStringLiteral("Zel_End");
    case P::StartTime:
        return QStringLiteral("Start_Time");
    case P::EndTime:
        return QStringLiteral("End_Time");
    default:
        return column;
    }
}

QString Column(const ReplaceRequest& r) {
    return kTable + ChangedColumn(r.position, r.column);
}

// The default branch covers EndTime; callers reach this only with a date or time position.
QString Partner(int position) {
    switch (position) {
    case P::Start:
        return QStringLiteral("Zel_End");
    case P::End:
        return QStringLiteral("Zel_Start");
    case P::StartTime:
        return QStringLiteral("End_Time");
    default:
        return QStringLiteral("Start_Time");
    }
}

// A stored value as the user would write it, so that Find can match part of it.
QString AsText(const QVariant& value, int position) {
    // Null reads as empty text. Times show as 24-hour "HH:mm:ss" and dates in the locale's short
    // form, the way the user sees them.
    if (value.isNull()) return {};
    if (IsTime(position)) return timeOf(value).toString(QStringLiteral("HH:mm:ss"));
    if (IsDateOrTime(position)) return QLocale().toString(dateOf(value), QLocale::ShortFormat);
    return value.toString();
}

// The value the replaced text stands for in the field; invalid when it cannot serve.
QVariant AsValue(const QString& text, int position) {
    // The time parsed from a full date text is tried first, then "H:mm:ss", then "H:mm", so "9:05"
    // gives 09:05:00.
    if (IsTime(position)) {
        QTime t = timeOf(parseUserDate(text));
        for (const char* form : {"H:mm:ss", "H:mm"})
            if (!t.isValid()) t = QTime::fromString(text.trimmed(), QLatin1String(form));
        return t.isValid() ? QVariant(t) : QVariant();
    }
    if (IsDateOrTime(position)) {
        const QDate d = dateOf(parseUserDate(text));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    // These need a whole number: " 12 " gives 12, "12a" is invalid and makes a mismatch.
    if (position == P::Panel || position == P::Colour) {
        bool ok = false;
        const qint64 n = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    return text;
}

// The new value of the chosen field of one card, before Null takes its place.
QString ReplacedText(const ReplaceRequest& r, const QVariant& current) {
    // With Find empty or "%" the whole value is replaced; otherwise every case-sensitive
    // occurrence is, so Find "Ab", Replace "X" turns "AbcAb" into "XcX".
    if (r.findEmpty || r.find == QLatin1String("%")) return r.replace;
    QString text = AsText(current, r.position);
    return text.replace(r.find, r.replace, Qt::CaseSensitive);
}

// The partner column's new value that keeps the card's span of days or its length.
QVariant KeptPartner(int position, const QVariant& oldOwn, const QVariant& oldPartner,
                     const QVariant& newOwn) {
    // Null on either side gives an invalid value, so the partner is left unwritten.
    if (oldOwn.isNull() || oldPartner.isNull()) return {};
    if (IsTime(position)) {
        // Whole minutes are kept: start 09:00 and end 10:30 with a new start of 13:00 gives an end
        // of 14:30. QTime::addSecs wraps at midnight.
        const int minutes = timeOf(oldOwn).secsTo(timeOf(oldPartner)) / 60;
        return timeOf(newOwn).addSecs(qint64(minutes) * 60);
    }
    // The gap in days is kept: an end three days after the old start lands three days after the
    // new one.
    return dateOf(newOwn).addDays(dateOf(oldOwn).daysTo(dateOf(oldPartner)));
}

PromptCall Mismatch() {
    return Message(
        QStringLiteral(
            "Make sure that the value you have entered in Replace is appropriate e.g. Time"),
        QStringLiteral("Find and Replace Mismatch"));
}

} // namespace

// The list puts the reference first, then the time pair, the date pair or the one column, so
// row.values[0] and [1] match the own index used in RunReplace.
QString ReplaceStatement(const ReplaceRequest& r) {
    QString list = QStringLiteral("SELECT tblZelCards.Zel_Ref, ");
    if (IsTime(r.position))
        list += QStringLiteral("tblZelCards.Start_Time, tblZelCards.End_Time");
    else if (IsDateOrTime(r.position))
        list += QStringLiteral("tblZelCards.Zel_Start, tblZelCards.Zel_End");
    else
        list += Column(r);
    list += QStringLiteral(" FROM tblZelCards");

    // Without a date, every card starting later than 5000 days before the board date qualifies.
    const QString date =
        r.useDate ? QStringLiteral("tblZelCards.Zel_Start = ") + dateLiteral(r.date)
                  : QStringLiteral("tblZelCards.Zel_Start > ") + dateLiteral(r.date.addDays(-5000));
    // s leaves out removed cards; s2 keeps them and is used only for the Removed field, so removed
    // cards can be found and restored.
    QString s = list + QStringLiteral(" where tblZelCards.removed = False and ") + date;
    QString s2 = list + QStringLiteral(" where ") + date;
    if (r.usePanel) {
        const QString panel =
            QStringLiteral(" and tblZelCards.Owning_Panel = ") + QString::number(r.panel);
        s += panel;
        s2 += panel;
    }

    // Any Find other than "N" selects True, "y" included.
    const QString truth =
        r.find == QLatin1String("N") ? QStringLiteral("False") : QStringLiteral("True");
    // A numeric Find is compared as a number, any other as quoted text.
    if (r.position == P::Panel) {
        bool number = false;
        const int panel = r.find.trimmed().toInt(&number);
        return s + QStringLiteral(" and ") + Column(r) + QStringLiteral(" = ") +
               (number ? QString::number(panel) : quoteText(r.find));
    }
    if (r.position == P::Removed) return s2 + QStringLiteral(" and tblZelCards.Removed = ") + truth;
    if (r.position == P::Completed)
        return s + QStringLiteral(" and tblZelCards.Completed = ") + truth;
    // A field emptied in a card window may hold an empty text rather than Null: both look
    // empty to the user.
    if (r.findEmpty)
        return s + QStringLiteral(" and (") + Column(r) + QStringLiteral(" Is Null or ") +
               Column(r) + QStringLiteral(" = '')");
    // Matches Find anywhere in the value; Find "%" becomes "%%%", matching every value that is not
    // Null.
    return s + QStringLiteral(" and ") + Column(r) + QStringLiteral(" Like ") +
           quoteText(QLatin1Char('%') + r.find + QLatin1Char('%'));
}

Replacement RunReplace(AppContext& ctx, ReplaceRequest r) {
    if (auto refusal = Check(r)) {
        co_await refusal->message;
        co_return ReplaceOutcome{ReplaceEnd::Refused, refusal->focus};
    }
    if (r.findEmpty && !r.find.isEmpty())
        co_await Message(
            QStringLiteral("You have selected find null so the value in Find will be ignored"),
            kEmptyTitle);
    if (r.replaceEmpty && !r.replace.isEmpty())
        co_await Message(QStringLiteral("You have selected to replace with null so the value in "
                                        "Replace will be ignored"),
                         kEmptyTitle);
    if (auto refusal = CheckTexts(r)) {
        co_await refusal->message;
        co_return ReplaceOutcome{ReplaceEnd::Refused, refusal->focus};
    }
    // Asked before any database work; any answer but Yes ends with the default outcome.
    if (r.position == P::Removed || r.position == P::Completed) {
        const bool removed = r.position == P::Removed;
        const QString what = removed ? QStringLiteral("Removed") : QStringLiteral("Complete");
        const int go = co_await YesNo(QStringLiteral("This action will set every qualifying "
                                                     "ZelCard to ") +
                                          what + QStringLiteral(", Continue?"),
                                      QStringLiteral("Change ") + what + QStringLiteral(" Status"),
                                      Prompter::Question);
        if (go != Prompter::Yes) co_return ReplaceOutcome{};
    }

    Connection& db = EnsureConnectionOpen(ctx);
    ReplaceStore store(db);
    const QString statement = ReplaceStatement(r);
    const auto noneFound = [] {
        return Message(QStringLiteral(" No ZelCards found. Try again"),
                       QStringLiteral("Find and Replace"));
    };
    bool keep = false;
    if (IsDateOrTime(r.position)) {
        // This first read, outside the transaction, only decides whether the span question is
        // worth asking.
        if (store.matching(statement).empty()) {
            co_await noneFound();
            co_return ReplaceOutcome{ReplaceEnd::NoneFound};
        }
        keep = co_await YesNo(QStringLiteral("Maintain Date/Time Difference?")) == Prompter::Yes;
    }

    // The cards are read inside the transaction that writes them: a card another user
    // changed while a question was up is replaced as it now stands, or not at all when it
    // no longer matches.
    Transaction transaction(db);
    // Read again inside the transaction, so the count and the rows are those the writes act on.
    const std::vector<ReplaceRow> rows = store.matching(statement);
    const int count = int(rows.size());
    if (rows.empty()) {
        transaction.rollback();
        co_await noneFound();
        co_return ReplaceOutcome{ReplaceEnd::NoneFound};
    }
    const QString column = ChangedColumn(r.position, r.column);
    // The selected column's place after the reference: the date and time fields read both.
    const int own = r.position == P::End || r.position == P::EndTime ? 1 : 0;
    bool mismatch = false;
    std::vector<int> refs;
    for (const ReplaceRow& row : rows)
        refs.push_back(row.ref);
    CardStore cards(db);
    std::vector<CardImage> found;
    {
        WaitCursor wait;
        // The images are taken before any write, as the before half of the recorded changes.
        found = cards.images(refs);
        for (const ReplaceRow& row : rows) {
            const QVariant& current = row.values[own];
            QVariant value;
            if (r.position == P::Removed || r.position == P::Completed) {
                // "Y" sets true; any other text sets false.
                value = r.replace == QLatin1String("Y");
            } else if (!r.replaceEmpty) {
                value = AsValue(ReplacedText(r, current), r.position);
                // The first invalid value stops the loop; writes already made to earlier cards are
                // undone by the rollback below.
                if (!value.isValid()) {
                    mismatch = true;
                    break;
                }
            }
            store.write(row.ref, column, r.replaceEmpty ? QVariant() : value);
            if (keep) {
                const QVariant partner =
                    KeptPartner(r.position, current, row.values[1 - own], value);
                // An invalid partner, from a Null old value, leaves the partner column as it was.
                if (partner.isValid()) store.write(row.ref, Partner(r.position), partner);
            }
        }
    }
    if (mismatch) {
        transaction.rollback();
        co_await Mismatch();
        co_return ReplaceOutcome{ReplaceEnd::Mismatch, ReplaceFocus::Stay, count};
    }

    // Stays Discarded unless the save is confirmed.
    ReplaceOutcome outcome{ReplaceEnd::Discarded, ReplaceFocus::Stay, count};
    const int save = co_await YesNo(QString::number(count) +
                                    QStringLiteral(" ZelCards are about to be changed, Save all "
                                                   "changes?"));
    if (save == Prompter::Yes) {
        // The after images are read before the commit, in the same transaction, and paired with
        // the before images by position, up to the shorter list.
        std::vector<CardImage> left = cards.images(refs);
        transaction.commit();
        std::vector<CardChange> changes;
        for (size_t i = 0; i < found.size() && i < left.size(); ++i)
            changes.push_back({found[i].ref, std::move(found[i]), std::move(left[i])});
        RecordCardChanges(ctx,
                          QStringLiteral("Find and Replace (") + QString::number(count) +
                              QStringLiteral(" ZelCards)"),
                          std::move(changes));
        outcome.end = ReplaceEnd::Saved;
        co_await Message(QString::number(count) +
                             QStringLiteral(" ZelCards have been replaced "
                                            "label ") +
                             r.caption,
                         QStringLiteral("Find and Replace"));
    } else {
        transaction.rollback();
    }
    // Reached after a save or a discard; the refusals and the mismatch return earlier without
    // refreshing.
    ctx.controller.refresh();
    ctx.controller.resumeRefresh();
    co_return outcome;
}

std::optional<PromptCall> ReplaceRefusal(const SessionState& session) {
    // Flip Mode is checked before Read Only, so a read-only user in Flip Mode gets the Flip Mode
    // message.
    if (session.ReanalyseMode)
        return Message(QStringLiteral("It is inadvisable to Find and Replace in Flip Mode"),
                       QStringLiteral("Sorry No Replace during Flip Mode"));
    if (session.Strength.readOnly())
        return Message(QStringLiteral("Sorry you are designated as Read Only you can not Replace"),
                       QStringLiteral("Sorry No Replace in Read Only Mode"));
    return std::nullopt;
}

std::optional<PromptCall> FieldChoiceMessage(int position, bool timeBanding,
                                             const QString& languageAbbrev) {
    // The time warning is shown only when time banding is on.
    if (IsTime(position) && timeBanding)
        return Message(QStringLiteral("Changing Time can cause problems format is 13:59:00, The "
                                      "start and end times will be set") +
                           kNl +
                           QStringLiteral("automatically to the value you submit + or - the "
                                          "default time interval"),
                       QStringLiteral("Start Time or End Time Selected"));
    if (position == P::Removed || position == P::Completed)
        return Message(QStringLiteral("Use Y and N to indicate Find and Replace on Removed and "
                                      "Complete ZelCards") +
                           kNl +
                           QStringLiteral("e.g. to change Non Removed cards to Removed set Find "
                                          "= N Replace = Y") +
                           kNl +
                           QStringLiteral("to change Removed to Non Removed set Find = Y Replace "
                                          "= N, use Capitals"),
                       QStringLiteral("Removed or Complete Instruction"));
    if (position == P::Colour)
        return Message(QStringLiteral("Ensure you enter suitable values for ") +
                           ColourWord(languageAbbrev) + QLatin1Char(',') + kNl +
                           QStringLiteral("invalid values will cause the display to fail"),
                       QStringLiteral("Changing ") + ColourWord(languageAbbrev, true) +
                           QStringLiteral(" of ZelCards"));
    return std::nullopt;
}

std::optional<PromptCall> ColourKeyRefusal(QChar key, const QString& languageAbbrev) {
    // Non-printable keys and digits pass; every other printable key is refused with the message.
    if (!key.isPrint() || key.isDigit()) return std::nullopt;
    const QString word = ColourWord(languageAbbrev).toLower();
    return Message(QStringLiteral("Only Numerics are valid for ") + word +
                       QStringLiteral(" replacement,") + kNl +
                       QStringLiteral("try creating a "
                                      "report which "
                                      "contains ") +
                       word + QStringLiteral(" to") + kNl +
                       QStringLiteral("identify and replace the ") + word +
                       QStringLiteral(" you want. Be Careful"),
                   QStringLiteral("Find and Replace Invalid ") + ColourWord(languageAbbrev) +
                       QStringLiteral(" Code"));
}

std::optional<PromptCall> ReplaceLengthRefusal(const QString& text) {
    // Up to 30 characters pass; 31 or more are refused.
    if (text.size() <= 30) return std::nullopt;
    return Message(QStringLiteral("The length of this field is too long"),
                   QStringLiteral("Find and Replace Replace Length"));
}

} // namespace zel
