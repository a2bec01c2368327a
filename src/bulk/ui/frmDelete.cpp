#include "frmDelete.h"

#include "bulk/PanelEntries.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "ui/OkCancelRow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zel {

namespace {

const QString kTitle = QStringLiteral("Delete ZelCards");

} // namespace

frmDelete::frmDelete(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmDelete"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    ctx_.controller.suspendRefresh();
    QStringList panels;
    try {
        panels = PanelEntries(ctx_);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Loading Delete Form"));
    }
    buildControls(panels);
    enableSelection(false);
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
    cboDeletepanel_ = new QComboBox(frame);
    cboDeletepanel_->setObjectName(QStringLiteral("cboDeletepanel"));
    cboDeletepanel_->addItems(panels);
    cboDeletepanel_->setPlaceholderText(QStringLiteral("All"));
    cboDeletepanel_->setCurrentIndex(-1);
    cboDeletepanel_->view()->setMinimumWidth(130);

    const QDate day = ctx_.view.SelectedDate;
    auto picker = [&](const char* name) {
        auto* p = new QDateEdit(day, frame);
        p->setObjectName(QString::fromLatin1(name));
        p->setCalendarPopup(true);
        p->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        return p;
    };
    auto* lblFrom = new QLabel(QStringLiteral("From"), frame);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    DTPickerFrom_ = picker("DTPickerFrom");
    auto* lblTo = new QLabel(QStringLiteral("To"), frame);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    DTPickerTo_ = picker("DTPickerTo");
    DTPickerTo_->installEventFilter(this);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(optAllRecs_, 0, 0);
    grid->addWidget(optSelection_, 0, 1);
    grid->addWidget(chkRemoved_, 0, 2);
    grid->addWidget(lblPanel, 1, 0);
    grid->addWidget(lblFrom, 1, 1);
    grid->addWidget(lblTo, 1, 2);
    grid->addWidget(cboDeletepanel_, 2, 0);
    grid->addWidget(DTPickerFrom_, 2, 1);
    grid->addWidget(DTPickerTo_, 2, 2);

    pbrMain_ = new QProgressBar(this);
    pbrMain_->setObjectName(QStringLiteral("pbrMain"));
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
    s.allCards = !optSelection_->isChecked();
    s.panel = cboDeletepanel_->currentIndex() + 1;
    s.from = DTPickerFrom_->date();
    s.to = DTPickerTo_->date();
    s.removedOnly = chkRemoved_->isChecked();
    return s;
}

bool frmDelete::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DTPickerTo_ && event->type() == QEvent::FocusOut) {
        if (auto warning = ToDateWarning(DTPickerFrom_->date(), DTPickerTo_->date(), kTitle))
            ctx_.prompter.show(*warning);
    }
    return QDialog::eventFilter(watched, event);
}

void frmDelete::onOk() {
    bool working = false; // the hourglass is up
    try {
        RemoveOldRun run = RunRemoveOld(ctx_, selection());
        while (!run.done()) {
            const PromptCall& call = run.request();
            // The question answered Yes: what follows is the copy and the deletion.
            if (working) QApplication::restoreOverrideCursor();
            working = false;
            const int answer = ctx_.prompter.show(call);
            if (call.buttons & Prompter::Yes && answer == Prompter::Yes) {
                pbrMain_->setRange(0, 0);
                pbrMain_->show();
                QApplication::setOverrideCursor(Qt::WaitCursor);
                working = true;
            }
            run.answer(answer);
        }
        if (working) QApplication::restoreOverrideCursor();
        working = false;
        const RemoveOldOutcome outcome = run.result();
        pbrMain_->hide();
        if (!outcome.deleted) return;
        accept();
        ctx_.controller.refresh();
        ctx_.controller.resumeRefresh();
    } catch (const DbError& e) {
        if (working) QApplication::restoreOverrideCursor();
        pbrMain_->hide();
        ReportError(ctx_, e, QStringLiteral("Delete ZelCards"));
    }
}

} // namespace zel
