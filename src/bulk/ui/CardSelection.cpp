/*
 * Shared building blocks for the card selection dialogs. One call sets up the dialog, suspends the
 * board's refresh and loads the panel list; the others build a panel drop-down and a pair of date
 * pickers. The To picker carries a ToDateCheck filter, which warns through the prompter when focus
 * leaves it holding a date before From.
 */
#include "CardSelection.h"

#include "bulk/PanelEntries.h"
#include "bulk/RemoveOld.h"
#include "core/ReportError.h"
#include "db/DbError.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLocale>

namespace zel {

namespace {

// Warns when "To" is left before "From".
class ToDateCheck : public QObject {
public:
    // Parented to the To picker, so Qt deletes the filter together with that picker.
    ToDateCheck(QDateEdit* from, QDateEdit* to, AppContext& ctx, const QString& title)
        : QObject(to), from_(from), to_(to), ctx_(ctx), title_(title) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == to_ && event->type() == QEvent::FocusOut) {
            if (auto warning = ToDateWarning(from_->date(), to_->date(), title_))
                ctx_.prompter.show(*warning);
        }
        // Returning false lets the focus-out reach the picker, so the filter only watches and
        // never blocks.
        return false;
    }

private:
    QDateEdit *from_, *to_;
    AppContext& ctx_;
    QString title_;
};

} // namespace

QStringList OpenCardSelectionDialog(QDialog& dialog, AppContext& ctx, const QString& name,
                                    const QString& title, const QString& loadContext) {
    dialog.setObjectName(name);
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setModal(true);
    // Refresh is suspended before the panels load, so it stays suspended even when loading fails.
    ctx.controller.suspendRefresh();
    try {
        return PanelEntries(ctx);
    } catch (const DbError& e) {
        // On a failed load the error is reported and an empty list is returned, which leaves the
        // drop-downs with no panels.
        ReportError(ctx, e, loadContext);
    }
    return {};
}

QComboBox* MakePanelChoice(QWidget* parent, const QString& name, const QStringList& entries) {
    auto* choice = new QComboBox(parent);
    choice->setObjectName(name);
    choice->addItems(entries);
    choice->setPlaceholderText(QStringLiteral("All"));
    // Index -1 leaves no item chosen, so the placeholder "All" shows until a panel is picked.
    choice->setCurrentIndex(-1);
    choice->view()->setMinimumWidth(130);
    return choice;
}

DateRangePickers MakeDateRangePickers(QWidget* parent, AppContext& ctx, const QString& title) {
    // Both pickers start on the board's selected date.
    const QDate day = ctx.view.SelectedDate;
    const auto picker = [&](const char* name) {
        auto* p = new QDateEdit(day, parent);
        p->setObjectName(QString::fromLatin1(name));
        p->setCalendarPopup(true);
        // The short date format follows the default locale, not a fixed pattern.
        p->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        return p;
    };
    const auto label = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    DateRangePickers d;
    d.lblFrom = label(QStringLiteral("From"), "lblFrom");
    d.from = picker("DTPickerFrom");
    d.lblTo = label(QStringLiteral("To"), "lblTo");
    d.to = picker("DTPickerTo");
    d.to->installEventFilter(new ToDateCheck(d.from, d.to, ctx, title));
    return d;
}

} // namespace zel
