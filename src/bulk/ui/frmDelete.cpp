/*
 * Builds the "Delete ZelCards" dialog and runs one deletion from it. The constructor opens the
 * shared card-selection setup, builds the controls from the panels that setup returns, and starts
 * with the selection controls disabled to match "All ZelCards". On OK, selection() turns the
 * controls into an OldCardSelection, and RunRemoveOld steps through its questions. Each question
 * is answered through the prompter. A Yes to a question that offers Yes brings up the busy bar and
 * the wait cursor. Once a deletion is done, the dialog is accepted and the board is refreshed,
 * then its refresh resumed.
 */
#include "frmDelete.h"
#include "ui/VisualTabOrder.h"

#include "bulk/ui/CardSelection.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "ui/OkCancelRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zel {

namespace {

const QString kTitle = QStringLiteral("Delete ZelCards");

} // namespace

frmDelete::frmDelete(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    KeepTabOrderVisual(this);
    buildControls(OpenCardSelectionDialog(*this, ctx_, QStringLiteral("frmDelete"), kTitle,
                                          QStringLiteral("Loading Delete Form")));
    // "All ZelCards" starts checked, so the panel, date and "Removed Only" controls start greyed.
    enableSelection(false);
    // Set only after buildControls, which gives the dialog its layout.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmDelete::buildControls(const QStringList& panels) {
    auto* frame = new QGroupBox(QStringLiteral("Delete"), this);
    frame->setObjectName(QStringLiteral("fraDelete"));

    optAllRecs_ = new QRadioButton(QStringLiteral("All ZelCards"), frame);
    optAllRecs_->setObjectName(QStringLiteral("optAllRecs"));
    optAllRecs_->setChecked(true);
    optSelection_ = new QRadioButton(QStringLiteral("Selected ZelCards"), frame);
    optSelection_->setObjectName(QStringLiteral("optSelection"));
    connect(optAllRecs_, &QRadioButton::clicked, this, [this] { enableSelection(false); });
    connect(optSelection_, &QRadioButton::clicked, this, [this] { enableSelection(true); });

    chkRemoved_ = new QCheckBox(QStringLiteral("Removed Only"), frame);
    chkRemoved_->setObjectName(QStringLiteral("chkRemoved"));

    auto* lblPanel = new QLabel(QStringLiteral("Panel"), frame);
    lblPanel->setObjectName(QStringLiteral("lblPanel"));
    cboDeletepanel_ = MakePanelChoice(frame, QStringLiteral("cboDeletepanel"), panels);
    const DateRangePickers dates = MakeDateRangePickers(frame, ctx_, kTitle);
    DTPickerFrom_ = dates.from;
    DTPickerTo_ = dates.to;

    auto* grid = new QGridLayout(frame);
    grid->addWidget(optAllRecs_, 0, 0);
    grid->addWidget(optSelection_, 0, 1);
    grid->addWidget(chkRemoved_, 0, 2);
    grid->addWidget(lblPanel, 1, 0);
    grid->addWidget(dates.lblFrom, 1, 1);
    grid->addWidget(dates.lblTo, 1, 2);
    grid->addWidget(cboDeletepanel_, 2, 0);
    grid->addWidget(DTPickerFrom_, 2, 1);
    grid->addWidget(DTPickerTo_, 2, 2);

    pbrMain_ = new QProgressBar(this);
    pbrMain_->setObjectName(QStringLiteral("pbrMain"));
    // Only shown during a deletion, and onOk switches it to a busy indicator first.
    pbrMain_->setRange(0, 100);
    pbrMain_->hide();

    const OkCancelRow buttons = MakeOkCancelRow(this);
    cmdOK_ = buttons.ok;
    cmdCancel_ = buttons.cancel;
    connect(cmdOK_, &QPushButton::clicked, this, &frmDelete::onOk);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmDelete::reject);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addWidget(pbrMain_);
    outer->addLayout(buttons.layout);

    // Tab order follows the grid row by row, then the buttons.
    setTabOrder(optAllRecs_, optSelection_);
    setTabOrder(optSelection_, chkRemoved_);
    setTabOrder(chkRemoved_, cboDeletepanel_);
    setTabOrder(cboDeletepanel_, DTPickerFrom_);
    setTabOrder(DTPickerFrom_, DTPickerTo_);
    setTabOrder(DTPickerTo_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
}

// "Removed Only" keeps its tick while disabled: it still holds in "All ZelCards".
void frmDelete::enableSelection(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(chkRemoved_), static_cast<QWidget*>(cboDeletepanel_),
                       static_cast<QWidget*>(DTPickerFrom_), static_cast<QWidget*>(DTPickerTo_)})
        w->setEnabled(on);
}

OldCardSelection frmDelete::selection() const {
    OldCardSelection s;
    // Anything but "Selected ZelCards" means all cards.
    s.allCards = !optSelection_->isChecked();
    // The combo is zero-based and panels are counted from 1, so the first entry gives panel 1.
    // Nothing chosen (index -1, shown as "All") gives 0.
    s.panel = cboDeletepanel_->currentIndex() + 1;
    s.from = DTPickerFrom_->date();
    s.to = DTPickerTo_->date();
    s.removedOnly = chkRemoved_->isChecked();
    return s;
}

void frmDelete::onOk() {
    // Tracks whether the override cursor is set, so that each way out restores it exactly once.
    bool working = false; // the hourglass is up
    try {
        RemoveOldRun run = RunRemoveOld(ctx_, selection());
        // Each pass shows the run's current question, takes the answer and hands it back, until
        // the run reports it is done.
        while (!run.done()) {
            const PromptCall& call = run.request();
            // The question answered Yes: what follows is the copy and the deletion.
            if (working) QApplication::restoreOverrideCursor();
            working = false;
            const int answer = ctx_.prompter.show(call);
            // The bitmask test matters: an answer equal to Yes counts only when the question
            // offered Yes.
            if (call.buttons & Prompter::Yes && answer == Prompter::Yes) {
                // A range of 0 to 0 makes the bar a busy indicator with no percentage.
                pbrMain_->setRange(0, 0);
                pbrMain_->show();
                QApplication::setOverrideCursor(Qt::WaitCursor);
                working = true;
            }
            // The answer is handed back after the cursor and bar are up, so whatever the answer
            // sets going runs under them.
            run.answer(answer);
        }
        if (working) QApplication::restoreOverrideCursor();
        working = false;
        const RemoveOldOutcome outcome = run.result();
        pbrMain_->hide();
        // Without a deletion the dialog stays open with its choices, and the bar is already
        // hidden.
        if (!outcome.deleted) return;
        accept();
        // The refresh is held from when the dialog loads. It is given back here, after the board
        // has been refreshed.
        ctx_.controller.refresh();
        ctx_.controller.resumeRefresh();
    } catch (const DbError& e) {
        // A database error may come in the middle of the work, after the cursor went up.
        if (working) QApplication::restoreOverrideCursor();
        pbrMain_->hide();
        ReportError(ctx_, e, QStringLiteral("Delete ZelCards"));
    }
}

} // namespace zel
