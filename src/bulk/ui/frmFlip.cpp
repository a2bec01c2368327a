#include "frmFlip.h"

#include "core/ReportError.h"
#include "db/DbError.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zel {

frmFlip::frmFlip(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx) {
    setObjectName(QStringLiteral("frmFlip"));
    setWindowTitle(QStringLiteral("Re Analyse the Data"));
    buildControls();
    try {
        ctx_.controller.suspendRefresh();
        fields_ = FlipChoices(ctx_);
        for (const FastCreateField& f : fields_)
            cboFlip_->addItem(f.text);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Loading Flip Form"));
    }
    cboFlip_->setCurrentIndex(-1);
    adjustSize();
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

    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdFlip_0"));
    cmdCancel_->setAutoDefault(false);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdFlip_1"));
    cmdOK_->setDefault(true);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmFlip::close);
    connect(cmdOK_, &QPushButton::clicked, this, &frmFlip::onOk);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdOK_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addLayout(buttons);
    setTabOrder(cboFlip_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdOK_);
}

void frmFlip::onOk() {
    try {
        const int chosen = cboFlip_->currentIndex();
        if (chosen < 0 || chosen >= int(fields_.size())) {
            ctx_.prompter.show(NothingChosen());
        } else {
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
    close();
}

} // namespace zel
