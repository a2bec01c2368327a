/*
 * Ties a card window's text fields to its one shared drop-down. An event filter on every field and
 * on the drop-down turns focus and key events into a length check, laying the drop-down over a
 * field, picking from it or leaving it. When a drop-down field gets the focus, the drop-down is
 * placed over that field's box and filled from FieldValues. After a pick or a leave it is hidden
 * and its text is copied back into the field. The owner's callbacks decide which focus losses
 * count and where the focus goes next.
 */
#include "CardFieldEntry.h"

#include "core/ReportError.h"
#include "db/DbError.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace zel {

void FocusLater(QWidget* w) {
    // The zero-time shot lets the focus change under way finish first. The QPointer drops the call
    // if the widget was deleted in the meantime, and a hidden widget is skipped.
    QTimer::singleShot(0, w, [target = QPointer<QWidget>(w)] {
        if (!target || !target->isVisible()) return;
        target->window()->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
    });
}

namespace {

// The next control that takes the focus by Tab after (or before) `from`.
QWidget* tabNeighbour(QWidget* from, bool forward) {
    // Walks the focus chain one way and skips controls that are hidden, disabled, in another
    // window or not tab-focusable. It returns null after coming full circle to `from`.
    QWidget* w = from;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(from->window()) && w->isEnabled() &&
            w->window() == from->window())
            return w;
    } while (w != from);
    return nullptr;
}

} // namespace

CardFieldEntry::CardFieldEntry(AppContext& ctx, QComboBox* combo, Config config, QObject* parent)
    : QObject(parent), ctx_(ctx), combo_(combo), config_(std::move(config)) {
    // Typed text is allowed, but NoInsert keeps it out of the list. The drop-down stays hidden
    // until it is laid over a field.
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->hide();
    combo_->installEventFilter(this);
    QObject::connect(combo_, &QComboBox::activated, this, [this](int index) { pick(index); });
}

void CardFieldEntry::addField(int field, QLineEdit* edit) {
    fields_[field] = edit;
    edit->installEventFilter(this);
}

bool CardFieldEntry::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // While suppress_ is set the filter ignores everything, so pick's own focus moves neither
    // reopen the drop-down nor run the length check.
    if (suppress_) return false;
    if (watched == combo_) {
        if (type == QEvent::FocusOut && comboField_ && combo_->isVisible() &&
            countsAsLeave(static_cast<QFocusEvent*>(event)))
            leaveCombo(static_cast<QFocusEvent*>(event));
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && comboField_) {
                // The drop-down stands in the field's place in the tab order.
                const bool forward =
                    key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                if (QWidget* next = tabNeighbour(fields_[comboField_], forward))
                    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                // Tab is consumed even when no neighbour is found.
                return true;
            }
            // The key is not refused. The beep only warns, and the text is trimmed when the
            // drop-down is left.
            if (!key->text().isEmpty() && combo_->currentText().size() > limit())
                ctx_.prompter.beep();
        }
        return false;
    }
    for (const auto& [field, edit] : fields_) {
        if (watched != edit) continue;
        // dropDowns_ is indexed from kFirstField, so a field's flag is at field − kFirstField.
        if (type == QEvent::FocusIn && dropDowns_[size_t(field - kFirstField)])
            enterDropDown(field);
        else if (type == QEvent::FocusOut && countsAsLeave(static_cast<QFocusEvent*>(event)) &&
                 !(leavesItself && leavesItself(field)))
            leaveField(field, edit);
        break;
    }
    return false;
}

void CardFieldEntry::enterDropDown(int field) {
    QLineEdit* edit = fields_[field];
    comboField_ = field;
    combo_->setGeometry(edit->geometry());
    // With cacheValues, the values are loaded again only for a field other than the last one
    // filled. clearCache forces a reload. After a database error cachedField_ stays as it was, so
    // the next entry tries again.
    if (!config_.cacheValues || field != cachedField_) {
        try {
            const QStringList values = FieldValues(ctx_, field);
            combo_->clear();
            combo_->addItems(values);
            cachedField_ = field;
        } catch (const DbError& e) {
            ReportError(ctx_, e, config_.fillContext);
        }
    }
    // Index −1 leaves no item selected, and the edit text shows the field's current value.
    combo_->setCurrentIndex(-1);
    combo_->setEditText(edit->text());
    combo_->show();
    combo_->raise();
    combo_->setFocus(Qt::OtherFocusReason);
}

void CardFieldEntry::trim(const QString& title) {
    ctx_.prompter.message(FieldTrimmedText(limit()), title);
    combo_->setEditText(combo_->currentText().left(limit()));
}

void CardFieldEntry::pick(int index) {
    const int field = comboField_;
    if (!field || index < 0) return;
    // An item longer than the limit is shown in full, and then trimmed with a message.
    if (combo_->itemText(index).size() > limit()) {
        combo_->setEditText(combo_->itemText(index));
        trim(config_.validateTitle);
    }
    fields_[field]->setText(combo_->currentText());
    // The focus rests on the field while the drop-down is put away, then moves on.
    suppress_ = true;
    fields_[field]->setFocus(Qt::OtherFocusReason);
    combo_->hide();
    suppress_ = false;
    comboField_ = 0;
    if (focusAfterPick) focusAfterPick(field);
}

void CardFieldEntry::leaveCombo(QFocusEvent* event) {
    const int field = comboField_;
    const bool tooLong = combo_->currentText().size() > limit();
    // A move inside the window validates first; a move to the other window only leaves.
    if (tooLong && event->reason() != Qt::ActiveWindowFocusReason) {
        trim(config_.validateTitle);
        // With keepFocusOnTrim the trimmed text stays in the drop-down and the field is not yet
        // updated.
        if (config_.keepFocusOnTrim) {
            FocusLater(combo_);
            return;
        }
    } else if (tooLong) {
        trim(QStringLiteral("Drop Down Error"));
        if (config_.stopOnLeaveError) {
            FocusLater(combo_);
            return;
        }
    }
    // Reached when nothing stopped the leave. Any trimmed text goes back into the field.
    combo_->hide();
    fields_[field]->setText(combo_->currentText());
    comboField_ = 0;
    if (afterLeave) afterLeave(field);
}

void CardFieldEntry::leaveField(int field, QLineEdit* edit) {
    // Only over-long text is reported. The text is left as it is and the focus goes back to the
    // box.
    if (edit->text().size() <= limit()) return;
    Q_UNUSED(field);
    ctx_.prompter.message(FieldTooLongText(limit()), config_.lengthTitle);
    FocusLater(edit);
}

} // namespace zel
