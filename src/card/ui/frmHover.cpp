/*
 * Builds the Set Hover Text dialog at fixed twip positions and wires its drop-down and buttons.
 * The picks start from the stored HoverFields and grow only through PickHover, which can refuse a
 * choice. Clear empties them. OK checks the list with HoverListRefusal, stores it with the board
 * options and reloads the board. Cancel only rejects, so the stored options stay as they were.
 */
#include "card/ui/frmHover.h"
#include "ui/VisualTabOrder.h"

#include "core/ReportError.h"
#include "core/Twips.h"
#include "db/DbError.h"
#include "store/BoardSettingsLoad.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace zel {

namespace {

// CR LF pairs break the instructions into lines, and word wrap handles the rest.
const QString kCrLf = QStringLiteral("\r\n");

QPushButton* button(const char* name, const QString& text, int top, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // All three buttons share the same left edge (4800), width (1095) and height (400). Their tops
    // of 120, 600 and 1080 put them 480 twips apart.
    b->setGeometry(Twips::toPixels(QRect(4800, top, 1095, 400)));
    return b;
}

} // namespace

frmHover::frmHover(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmHover"));
    setWindowTitle(QStringLiteral("Set Hover Text"));
    setModal(false);

    lblInst_ = new QLabel(QStringLiteral("Please pick up to 6 fields from the drop down ") + kCrLf +
                              kCrLf +
                              QStringLiteral("Select the fields one at a time, they will be "
                                             "displayed") +
                              kCrLf + QStringLiteral("in the order in which they are selected."),
                          this);
    lblInst_->setObjectName(QStringLiteral("lblInst"));
    lblInst_->setWordWrap(true);
    lblInst_->setGeometry(Twips::toPixels(QRect(120, 120, 4620, 1000)));
    cboHover_ = new QComboBox(this);
    cboHover_->setObjectName(QStringLiteral("cboHover"));
    cboHover_->setPlaceholderText(QStringLiteral("Click Me"));
    cboHover_->setGeometry(Twips::toPixels(QRect(120, 1200, 4500, 315)));
    lblChoice_ = new QLabel(this);
    lblChoice_->setObjectName(QStringLiteral("lblChoice"));
    lblChoice_->setWordWrap(true);
    lblChoice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblChoice_->setGeometry(Twips::toPixels(QRect(120, 1635, 5775, 700)));
    cmdOK_ = button("cmdOK", QStringLiteral("OK"), 120, this);
    cmdOK_->setDefault(true);
    cmdCancel_ = button("cmdCancel", QStringLiteral("Cancel"), 600, this);
    cmdClear_ = button("cmdClear", QStringLiteral("Clear"), 1080, this);
    setFixedSize(Twips::toPixels(QRect(0, 0, 6100, 2500)).size());
    // The Tab order runs from the drop-down to OK, Cancel and then Clear.
    setTabOrder(cboHover_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdClear_);

    connect(cboHover_, &QComboBox::activated, this, &frmHover::picked);
    connect(cmdOK_, &QPushButton::clicked, this, &frmHover::ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmHover::reject);
    connect(cmdClear_, &QPushButton::clicked, this, &frmHover::clear);

    // The picks and the label start from the stored HoverFields.
    picks_ = {ctx_.options.HoverFields, ctx_.options.HoverFields};
    lblChoice_->setText(picks_.shown);
    try {
        // After a database error choices_ stays empty, and the dialog still opens with nothing to
        // pick.
        choices_ = HoverChoices(ProjectSettingsStore(EnsureConnectionOpen(ctx_)).fieldAliases(),
                                ctx_.session.LanguageAbbrev);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Set Hover Text"));
    }
    for (const HoverChoice& c : choices_)
        cboHover_->addItem(c.text);
    // With no current item, the "Click Me" placeholder shows.
    cboHover_->setCurrentIndex(-1);
}

void frmHover::picked(int index) {
    // Ignores an index that has no matching choice.
    if (index < 0 || size_t(index) >= choices_.size()) return;
    // On a refusal, the message is shown, the focus goes back to the drop-down and the label is
    // left unchanged.
    if (const std::optional<PromptCall> refusal = PickHover(picks_, choices_[size_t(index)])) {
        ctx_.prompter.show(*refusal);
        cboHover_->setFocus();
        return;
    }
    lblChoice_->setText(picks_.shown);
}

void frmHover::clear() {
    // Only the dialog's picks are emptied; the stored options change only on OK.
    picks_ = {};
    lblChoice_->clear();
}

void frmHover::ok() {
    // A refused list keeps the dialog open with nothing stored.
    if (const std::optional<PromptCall> refusal = HoverListRefusal(picks_.list)) {
        ctx_.prompter.show(*refusal);
        return;
    }
    ctx_.options.HoverFields = picks_.list;
    // The list is stored together with the board's current date operator and period.
    StoreBoardOptions(ctx_, ctx_.view.DateOperator, ctx_.view.Period);
    accept();
    // The board is reloaded after the dialog closes, so the new tooltips apply to it.
    ctx_.controller.reload();
}

} // namespace zel
