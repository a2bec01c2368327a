#include "card/CardSave.h"

#include "core/ReportError.h"
#include "board/BoardModel.h"
#include "card/BookingConflicts.h"
#include "card/DeducedPanel.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/SqlText.h"

#include <QCryptographicHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <memory>

namespace zel {

namespace {

const QString kDoneTitle = QStringLiteral("ZelTop Done");
constexpr int kFirstSlotY = 950;

QString shortDate(const QDate& d) {
    return QLocale().toString(d, QLocale::ShortFormat);
}

void changedByAnotherUser(AppContext& ctx) {
    ctx.prompter.message(
        QStringLiteral("This ZelCard has been changed by another user since you opened it\n"
                       "Close it and open it again to see their changes"),
        kDoneTitle, Prompter::Warning);
}

void keyMismatch(AppContext& ctx, const QString& title) {
    ctx.prompter.message(
        QStringLiteral(
            "An exceptional error has occurred please advise Ondrix suppliers of ZelCards\n"
            "of the circumstances immediately before this error. The card will not be "
            "saved!"),
        title, Prompter::Critical);
}

// True when another user holds the card open; otherwise this user's row stops claiming it.
bool heldByAnotherUser(AppContext& ctx, Connection& db) {
    const QString login = quoteText(ctx.session.LoginId);
    Recordset others(db, QStringLiteral("select * from tblUsers where tblusers.zelrefopen = ") +
                             QString::number(ctx.card.CardRef) +
                             QStringLiteral(" and tblusers.userid <> ") + login);
    if (!others.eof()) {
        ctx.prompter.message(
            others.value(QStringLiteral("UserId")).toString() +
            QStringLiteral(
                " has this ZelCard open, try again later or ask the other user to exit"));
        return true;
    }
    Recordset mine(db, QStringLiteral("select * from tblUsers where tblusers.userid = ") + login);
    if (!mine.eof()) {
        mine.setValue(QStringLiteral("userId"), ctx.session.LoginId);
        mine.setValue(QStringLiteral("userdate"), ctx.clock.today());
        mine.setValue(QStringLiteral("zelrefopen"), 0);
        mine.update();
    }
    return false;
}

int rounded(double v) {
    return int(std::nearbyint(v));
} // halves to even

// A new card sits where the panel was pressed (at 100% zoom), never above the first slot.
// A copy of a card that has no height starts at its time band, or at the first slot.
int newCardYCoord(const AppContext& ctx, const CardForm& form) {
    const bool copy = ctx.card.TemplateRef > 0;
    double clickedY = ctx.card.ClickedY;
    int height = copy ? form.yCoordAtOpen.toInt() : 0;
    if (copy && form.yCoordAtOpen == QLatin1String("0")) {
        const BoardSettings& b = ctx.board;
        const int band = b.Time_banding_int.hour() * 60 + b.Time_banding_int.minute();
        if (b.Time_banding && band > 0) {
            const int minutes = int(b.Start_Time.secsTo(form.startTime) / 60);
            clickedY = 600.0 + double(minutes) * b.SlotSpacing * b.Time_banding_units / band;
        } else {
            clickedY = kFirstSlotY;
        }
    }
    if (clickedY > 0) height = rounded(clickedY);
    if (ctx.options.Zoom < 1) height = rounded((clickedY - 600) / ctx.options.Zoom + 600);
    return height > kFirstSlotY ? height : kFirstSlotY;
}

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void writeColumns(const AppContext& ctx, const CardForm& form, Recordset& row) {
    const QDate today = ctx.clock.today();
    const QString& login = ctx.session.LoginId;
    row.setValue(QStringLiteral("User_Id"), login);
    row.setValue(QStringLiteral("Completed"), form.completed);
    if (form.completed && !form.completedAtOpen)
        row.setValue(QStringLiteral("Completed_Date"), today);
    row.setValue(QStringLiteral("Card_Date"), today);
    row.setValue(QStringLiteral("Removed"), form.removed);
    if (form.removed && !form.removedAtOpen) {
        row.setValue(QStringLiteral("Removed_Date"), today);
        row.setValue(QStringLiteral("Removed_by"), login);
        row.setValue(QStringLiteral("Removed_Reason"), QStringLiteral("Never captured"));
    }
    row.setValue(QStringLiteral("Colour"), qlonglong(form.colour));
    if (form.startDate.isValid()) row.setValue(QStringLiteral("Zel_Start"), form.startDate);
    if (form.startTime.isValid()) row.setValue(QStringLiteral("Start_Time"), form.startTime);
    if (form.endDate.isValid()) row.setValue(QStringLiteral("Zel_End"), form.endDate);
    if (form.endTime.isValid()) row.setValue(QStringLiteral("End_Time"), form.endTime);
    for (size_t i = 0; i < form.fields.size(); ++i)
        row.setValue(QStringLiteral("Zel%1").arg(i + 3), textOrNull(form.fields[i]));
    row.setValue(QStringLiteral("Zel_memo"), textOrNull(form.memo));
}

// Steps up to the write. Returns the row ready to write, or null when the save stops.
std::unique_ptr<Recordset> prepareRow(AppContext& ctx, CardForm& form, CardWindowsControl& windows,
                                      bool existing, bool& hidden) {
    const QDate today = ctx.clock.today();
    if (!ctx.board.Allow_Retro && !existing && form.startDate < today) {
        ctx.prompter.message(
            QStringLiteral("You are trying to add a job prior to todays date\nYou have set your "
                           "options not to allow this, entry for ") +
                shortDate(form.startDate) + QStringLiteral(" today is ") + shortDate(today),
            QStringLiteral("OOOOOpppps"));
        windows.showWindows();
        return nullptr;
    }
    if (ctx.session.ReanalyseMode) {
        ctx.prompter.message(
            QStringLiteral("It is inadvisable to Create or Edit ZelCards in Re Analyse mode"),
            QStringLiteral("Sorry No Update during Flip mode"));
        windows.focusClose();
        return nullptr;
    }
    Connection& db = EnsureConnectionOpen(ctx);
    if (existing && heldByAnotherUser(ctx, db)) return nullptr;
    if (!ConfirmBookings(ctx, form, existing, windows, hidden)) return nullptr;

    std::unique_ptr<Recordset> row;
    if (existing) {
        if (form.zelRefText.trimmed().toInt() != ctx.card.CardRef) {
            keyMismatch(ctx, QStringLiteral("Mismatch on key"));
            return nullptr;
        }
        row = std::make_unique<Recordset>(
            db, QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref =") +
                    QString::number(ctx.card.CardRef));
        if (row->eof() || CardRowStamp(*row) != form.rowStampAtOpen) {
            changedByAnotherUser(ctx);
            return nullptr;
        }
        if (row->value(QStringLiteral("Zel_Ref")).toInt() != form.zelRefText.trimmed().toInt()) {
            keyMismatch(ctx, QStringLiteral("Mismatch on key on retrieval"));
            return nullptr;
        }
    } else {
        // Only the new row is needed, not the whole table.
        row = std::make_unique<Recordset>(
            db, QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref = 0"));
        row->addNew();
    }

    const QString panelText = form.panelText.trimmed();
    int written = existing ? row->value(QStringLiteral("Owning_Panel")).toInt() : 0;
    if (!panelText.isEmpty()) {
        const int value = panelText.toInt();
        written = value < 1 || value > ctx.board.MaxPanels ? 1 : value;
        row->setValue(QStringLiteral("Owning_Panel"), written);
    }
    if (!existing) row->setValue(QStringLiteral("Created_date"), today);
    if (existing && ctx.card.BoardIndex == 0) // opened from the Find window: only its panel
        ctx.card.BoardIndex = CardIndex(written, 1);
    if (const auto deduced = DeducePanel(ctx, form, windows, written, existing))
        row->setValue(QStringLiteral("Owning_Panel"), *deduced);

    row->setValue(QStringLiteral("X_Coord"), 0);
    row->setValue(QStringLiteral("Y_Coord"),
                  existing ? QVariant(form.yCoordAtOpen) : QVariant(newCardYCoord(ctx, form)));
    writeColumns(ctx, form, *row);
    return row;
}

} // namespace

QString CardRowStamp(const Recordset& row) {
    if (row.eof() || row.bof()) return {};
    QStringList parts;
    for (int i = 0; i < row.fieldCount(); ++i) {
        const QVariant v = row.value(i);
        QString text;
        if (v.isNull())
            text = QStringLiteral("N");
        else if (v.typeId() == QMetaType::Bool)
            text = v.toBool() ? QStringLiteral("V-1") : QStringLiteral("V0");
        else if (const QString stored = storedDateText(v); !stored.isEmpty())
            text = QLatin1Char('V') + stored;
        else
            text = QLatin1Char('V') + v.toString();
        const QString name = row.field(i).name.toLower();
        parts << QString::number(name.size()) + QLatin1Char(':') + name + QLatin1Char('=') + text;
    }
    std::sort(parts.begin(), parts.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : parts) {
        const QByteArray bytes = part.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':' + bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

SaveOutcome SaveCard(AppContext& ctx, CardForm& form, CardWindowsControl& windows) {
    bool hidden = false; // a question hid the windows and a Yes left them so
    // Whatever stops the save, the user gets the card windows back.
    const auto stop = [&] {
        if (hidden) windows.showWindows();
        return SaveOutcome::Stopped;
    };
    try {
        const bool existing = !form.zelRefText.trimmed().isEmpty();
        const std::unique_ptr<Recordset> row = prepareRow(ctx, form, windows, existing, hidden);
        if (!row) return stop();
        try {
            row->update();
        } catch (const DbError& e) {
            if (e.number() != DbError::kRowChanged) throw;
            changedByAnotherUser(ctx);
            return stop();
        }
        // Kept until the row is written, so that a save tried again still knows the press.
        ctx.card.ClickedY = 0;
        windows.closeWindows();
        ctx.card.CardRef = 0;
        ctx.card.BoardIndex = 0;
        ctx.card.ClickedPanel = 0;
        ctx.controller.refresh();
        return SaveOutcome::Saved;
    } catch (const DbError& e) {
        if (e.number() == DbError::kRowLocked)
            ctx.prompter.message(
                QStringLiteral("Cant lock the record, wait a second then try again"), kDoneTitle);
        else if (e.number() != 5)
            ReportError(ctx, e, kDoneTitle);
        return stop();
    }
}

} // namespace zel
