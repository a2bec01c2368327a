/*
 * Builds the base card window: a label and a line edit for each field after kLastTopField up to
 * kLastField, then a memo and a combo, all placed on a CardFace that fills the window. layOut
 * sizes every control from the font's metrics and the widest caption, then resizes the window
 * around them. The event filter handles three things: a left release on a label launches its
 * field's text, a double click in the memo stamps it, and the memo losing focus calls onMemoLeft.
 * That last one runs only when both callbacks the top window sets are present and the user is a
 * full user.
 */
#include "frmZelBase.h"
#include "ui/VisualTabOrder.h"

#include "card/LaunchTarget.h"
#include "card/ui/CardFace.h"
#include "card/ui/CardMetrics.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace zel {

frmZelBase::frmZelBase(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), ctx_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmZelBase"));
    QFont small = font();
    small.setPointSize(7);
    setFont(small);

    picZelBase_ = new CardFace(this);
    picZelBase_->setObjectName(QStringLiteral("picZelBase"));
    picZelBase_->setGeometry(rect());

    for (int zel = kLastTopField + 1; zel <= kLastField; ++zel) {
        const size_t i = size_t(zel - kLastTopField - 1);
        // Slot i counts from zero at the first base field. The caption is read from CardLabels at
        // the field's offset from kFirstField plus 7, so that table must list the field captions
        // in field order from that point.
        const CardLabel& spec = CardLabels()[size_t(7 + zel - kFirstField)];
        labels_[i] = new QLabel(spec.caption, picZelBase_);
        labels_[i]->setObjectName(spec.name);
        // A label opens what its field holds: a mail or web address, a file, a map.
        labels_[i]->setCursor(Qt::PointingHandCursor);
        // The release that launches the field is caught in this window's eventFilter, which
        // matches the label back to its slot.
        labels_[i]->installEventFilter(this);
        fields_[i] = new QLineEdit(picZelBase_);
        fields_[i]->setObjectName(QStringLiteral("txtZel%1").arg(zel));
    }

    txtMemo_ = new QPlainTextEdit(picZelBase_);
    txtMemo_->setObjectName(QStringLiteral("txtMemo"));
    txtMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo_->setTabChangesFocus(true);
    txtMemo_->installEventFilter(this);
    // Double clicks arrive at the viewport, not at the edit, so the viewport needs its own filter;
    // focus-out events come to the edit itself.
    txtMemo_->viewport()->installEventFilter(this);

    cboBase_ = new QComboBox(picZelBase_);
    cboBase_->setObjectName(QStringLiteral("cboBase"));
    layOut();
}

void frmZelBase::layOut() {
    // Every row takes its height and step from these metrics, measured on the first field.
    const CardMetrics m(this, {fields_[0]});
    int labels = 0;
    for (const QLabel* l : labels_)
        labels = std::max(labels, m.widestLabel({l}));
    // The boxes start one gap past the widest caption, so all fields line up in one column.
    const int boxLeft = m.margin + labels + m.gap;
    const int fieldWidth = m.chars(26);
    int top = m.margin;
    for (size_t i = 0; i < fields_.size(); ++i, top += m.rowStep) {
        labels_[i]->setGeometry(m.margin, top, labels, m.rowHeight);
        fields_[i]->setGeometry(boxLeft, top, fieldWidth, m.rowHeight);
    }
    // Room for six lines of the memo.
    const int memoHeight = 6 * m.fm.lineSpacing() + 2 * txtMemo_->frameWidth() +
                           2 * int(txtMemo_->document()->documentMargin());
    // The memo runs from the left margin to the right edge of the field boxes, one gap under the
    // last row.
    txtMemo_->setGeometry(m.margin, top + m.gap, boxLeft + fieldWidth - m.margin, memoHeight);
    // QRect::bottom() is inclusive, hence the +1 before the bottom margin is added.
    resize(boxLeft + fieldWidth + m.margin, txtMemo_->geometry().bottom() + 1 + m.margin);
    picZelBase_->setGeometry(rect());
}

bool frmZelBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a left release on a label is taken; other events on the labels go on to QWidget.
        for (size_t i = 0; i < labels_.size(); ++i)
            if (watched == labels_[i]) {
                Launch(ctx_, fields_[i]->text());
                // Consuming the release keeps the label from handling it a second time.
                return true;
            }
    }
    if (watched == txtMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        stampMemo();
        return true;
    }
    // Each test guards the next: either callback may be unset, and the exit only counts for a full
    // user. The focus-out is not consumed, so the edit still receives it.
    if (watched == txtMemo_ && event->type() == QEvent::FocusOut &&
        ctx_.session.Strength.isFullUser() && countsAsLeave &&
        countsAsLeave(static_cast<QFocusEvent*>(event)) && onMemoLeft)
        onMemoLeft();
    return QWidget::eventFilter(watched, event);
}

void frmZelBase::stampMemo() {
    // The stamp goes in front of the existing text. The caret then moves to the position MemoCaret
    // gives, not to the end of the text.
    txtMemo_->setPlainText(MemoStamp(ctx_) + txtMemo_->toPlainText());
    QTextCursor caret = txtMemo_->textCursor();
    caret.setPosition(MemoCaret(ctx_));
    txtMemo_->setTextCursor(caret);
}

} // namespace zel
