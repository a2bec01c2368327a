/*
 * Builds the modeless "Re Analyse the Data" window and runs one re-analysis from it. The
 * constructor holds the board's refresh off and fills the list from FlipChoices. fields_ keeps the
 * list's row order, so a row index picks its field. OK greys the window, runs Reanalyse on the
 * chosen field with a pause callback, shows any message, and refreshes and resumes the board when
 * a rebuild is asked for; it then closes the window. closeEvent refuses every close while that run
 * is under way.
 */
#include "frmFlip.h"
#include "ui/VisualTabOrder.h"

#include "core/ReportError.h"
#include "db/DbError.h"
#include "ui/OkCancelRow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zel {

frmFlip::frmFlip(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmFlip"));
    setWindowTitle(QStringLiteral("Re Analyse the Data"));
    buildControls();
    try {
        // Inside the try: if loading fails, the error is reported and the window still opens with
        // an empty list.
        ctx_.controller.suspendRefresh();
        fields_ = FlipChoices(ctx_);
        for (const FastCreateField& f : fields_)
            cboFlip_->addItem(f.text);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Loading Flip Form"));
    }
    // Nothing is chosen at first, so OK without a choice gives the NothingChosen message.
    cboFlip_->setCurrentIndex(-1);
    adjustSize();
    // Fixed at its natural size, then centred on the available area of its screen.
    setFixedSize(size());
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void frmFlip::buildControls() {
    auto* frame = new QGroupBox(QStringLiteral("Re Analyse"), this);
    frame->setObjectName(QStringLiteral("fraFlip"));
    auto* lblFlip = new QLabel(QStringLiteral("You can use the drop down list below to select a "
                                              "field\nto re analyse your data. Note the changes "
                                              "are only temporary.\nTo restore your work re open "
                                              "the project."),
                               frame);
    lblFlip->setObjectName(QStringLiteral("lblFlip"));
    cboFlip_ = new QComboBox(frame);
    cboFlip_->setObjectName(QStringLiteral("cboFlip"));
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(lblFlip);
    inFrame->addWidget(cboFlip_);

    const OkCancelRow buttons =
        MakeOkCancelRow(this, "cmdFlip_1", "cmdFlip_0", ButtonOrder::CancelFirst);
    cmdOK_ = buttons.ok;
    cmdCancel_ = buttons.cancel;
    // Cancel goes through close(), so the working_ check in closeEvent applies to it as well.
    connect(cmdCancel_, &QPushButton::clicked, this, &frmFlip::close);
    connect(cmdOK_, &QPushButton::clicked, this, &frmFlip::onOk);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addLayout(buttons.layout);
    setTabOrder(cboFlip_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdOK_);
}

void frmFlip::closeEvent(QCloseEvent* event) {
    if (working_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmFlip::onOk() {
    working_ = true;
    // The pause runs a local event loop. Greying the window keeps clicks in that loop from
    // reaching its controls.
    setEnabled(false);
    try {
        const int chosen = cboFlip_->currentIndex();
        // Covers -1 (no choice) and a list left empty by a failed load.
        if (chosen < 0 || chosen >= int(fields_.size())) {
            ctx_.prompter.show(NothingChosen());
        } else {
            // Waits firstUsePause_ while still running events; Reanalyse decides when to call it.
            const auto pause = [this] {
                QEventLoop loop;
                QTimer::singleShot(firstUsePause_, &loop, &QEventLoop::quit);
                loop.exec();
            };
            const ReanalyseOutcome outcome = Reanalyse(ctx_, fields_[size_t(chosen)].field, pause);
            if (outcome.message) ctx_.prompter.show(*outcome.message);
            if (outcome.rebuild) {
                ctx_.controller.refresh();
                ctx_.controller.resumeRefresh();
            }
        }
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Flip Click"));
    }
    // Cleared before close(), or closeEvent would refuse the close.
    working_ = false;
    close();
}

} // namespace zel
