/*
 * Builds the lower card window: a frameless tool window whose CardFace sheet carries a label and a
 * text box for each field after kLastTopField, then a memo box and a drop-down. Positions are
 * given in twips and turned into pixels. The window filters the memo box itself: a double-click
 * stamps the memo, and leaving it can call the owner's onMemoLeft.
 */
#include "frmZelBase.h"

#include "card/CardFace.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace zel {

namespace {

// The window's size in twips.
constexpr int kWidth = 3450, kHeight = 3540;
// Row i has its top at 60 + i × 270 twips, so the third row (i = 2) starts at 600 twips. Each box
// is 255 twips high, which leaves 15 twips between rows.
constexpr int kRowTop = 60, kRowStep = 270, kRowHeight = 255;

} // namespace

frmZelBase::frmZelBase(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmZelBase"));
    // Children inherit this 7-point font unless they set their own.
    QFont small = font();
    small.setPointSize(7);
    setFont(small);
    resize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    picZelBase_ = new CardFace(this);
    picZelBase_->setObjectName(QStringLiteral("picZelBase"));
    // The sheet covers the whole window, so every control built on it sits on the card's colour.
    picZelBase_->setGeometry(rect());

    for (int zel = kLastTopField + 1; zel <= kLastField; ++zel) {
        const size_t i = size_t(zel - kLastTopField - 1);
        const int top = kRowTop + int(i) * kRowStep;
        const CardLabel& spec = CardLabels()[size_t(7 + zel - kFirstField)];
        labels_[i] = new QLabel(spec.caption, picZelBase_);
        labels_[i]->setObjectName(spec.name);
        placeTwips(labels_[i], 60, top, 1000, kRowHeight);
        fields_[i] = new QLineEdit(picZelBase_);
        fields_[i]->setObjectName(QStringLiteral("txtZel%1").arg(zel));
        placeTwips(fields_[i], 1060, top, 2330, kRowHeight);
    }

    txtMemo_ = new QPlainTextEdit(picZelBase_);
    txtMemo_->setObjectName(QStringLiteral("txtMemo"));
    txtMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo_->setTabChangesFocus(true);
    // The memo box sits below eight rows, at 60 + 8 × 270 + 60 = 2280 twips. It is 1200 high and
    // ends at 3480, inside the 3540-twip window.
    placeTwips(txtMemo_, 60, kRowTop + 8 * kRowStep + 60, 3330, 1200);
    txtMemo_->installEventFilter(this);
    // Double-clicks arrive at the viewport and focus changes at the box, so both are filtered.
    txtMemo_->viewport()->installEventFilter(this);

    cboBase_ = new QComboBox(picZelBase_);
    cboBase_->setObjectName(QStringLiteral("cboBase"));
}

bool frmZelBase::eventFilter(QObject* watched, QEvent* event) {
    // The double-click is consumed, so the editor does not also select a word.
    if (watched == txtMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        stampMemo();
        return true;
    }
    // onMemoLeft is called only when Strength is "9" and both callbacks are set. The event still
    // goes on, so the box loses the focus as usual.
    if (watched == txtMemo_ && event->type() == QEvent::FocusOut &&
        ctx_.session.Strength == QLatin1String("9") && countsAsLeave &&
        countsAsLeave(static_cast<QFocusEvent*>(event)) && onMemoLeft)
        onMemoLeft();
    return QWidget::eventFilter(watched, event);
}

void frmZelBase::stampMemo() {
    // The stamp goes in front of the existing text. The caret is then put where MemoCaret says.
    txtMemo_->setPlainText(MemoStamp(ctx_) + txtMemo_->toPlainText());
    QTextCursor caret = txtMemo_->textCursor();
    caret.setPosition(MemoCaret(ctx_));
    txtMemo_->setTextCursor(caret);
}

} // namespace zel
