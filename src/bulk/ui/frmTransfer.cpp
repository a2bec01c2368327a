/*
 * Builds and runs the Transfer ZelCards dialog. The constructor lays out the controls around the
 * panel captions that OpenCardSelectionDialog returns and presets one-card mode when a card is
 * open. modeChosen keeps the panel list, the date pickers and the destination list enabled to
 * match the mode. A destination comes from ChooseTransferDestination, or through frmServerProject
 * from CheckTransferDestination, and setDestination stores its path and refills cboDest_ with its
 * panels. On OK, request() turns the controls into a TransferRequest for RunTransfer, whose hooks
 * show the progress bar and the wait cursor while copying, and the dialog accepts only when the
 * outcome is done.
 */
#include "frmTransfer.h"
#include "ui/VisualTabOrder.h"

#include "bulk/ui/CardSelection.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/ProjectName.h"
#include "session/ui/frmServerProject.h"
#include "ui/OkCancelRow.h"

#include <QAbstractItemView>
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

// Title given to the selection dialog and the date pickers; the error reports use their own
// captions.
const QString kTitle = QStringLiteral("Transfer ZelCards");

} // namespace

frmTransfer::frmTransfer(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    KeepTabOrderVisual(this);
    // The captions returned here follow the "One Card" entry in cboTranspanel_, so a list index
    // doubles as the panel number that request() sends.
    buildControls(OpenCardSelectionDialog(*this, ctx_, QStringLiteral("frmTransfer"), kTitle,
                                          QStringLiteral("Transfer Form Load")));
    // With a card open the dialog starts at "One Card" with All ZelCards disabled, so only that
    // card can be sent.
    if (ctx_.card.CardRef > 0) {
        // A card is open: the transfer is of that card.
        optSelection_->setChecked(true);
        cboTranspanel_->setCurrentIndex(0);
        optAllRecs_->setEnabled(false);
    }
    // Called directly because setChecked emits no clicked signal, so the preset would otherwise
    // not change what is enabled.
    modeChosen();
    // The dialog resizes to its content as the progress bar, the label and the destination list
    // are shown or hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmTransfer::buildControls(const QStringList& panels) {
    auto* frame = new QGroupBox(QStringLiteral("Transfer"), this);
    frame->setObjectName(QStringLiteral("fraTrans"));

    optAllRecs_ = new QRadioButton(QStringLiteral("All ZelCards"), frame);
    optAllRecs_->setObjectName(QStringLiteral("optAllRecs"));
    optAllRecs_->setChecked(true);
    optSelection_ = new QRadioButton(QStringLiteral("Selected ZelCards"), frame);
    optSelection_->setObjectName(QStringLiteral("optSelection"));
    connect(optAllRecs_, &QRadioButton::clicked, this, &frmTransfer::modeChosen);
    connect(optSelection_, &QRadioButton::clicked, this, &frmTransfer::modeChosen);
    // The destination's panels are offered from the moment a selection is asked for.
    connect(optSelection_, &QRadioButton::clicked, this, [this] { cboDest_->show(); });

    Check1_ = new QCheckBox(QStringLiteral("Complete the card"), frame);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check2_ = new QCheckBox(QStringLiteral("Remove the card"), frame);
    Check2_->setObjectName(QStringLiteral("Check2"));
    cmdDest_ = new QPushButton(QStringLiteral("Destination"), frame);
    cmdDest_->setObjectName(QStringLiteral("cmdDest"));
    // Not auto-default, so Enter pressed while one of these buttons has focus does not press it in
    // place of OK.
    cmdDest_->setAutoDefault(false);
    connect(cmdDest_, &QPushButton::clicked, this, &frmTransfer::destinationClicked);
    cmdDestServer_ = new QPushButton(QStringLiteral("Server Destination..."), frame);
    cmdDestServer_->setObjectName(QStringLiteral("cmdDestServer"));
    cmdDestServer_->setAutoDefault(false);
    connect(cmdDestServer_, &QPushButton::clicked, this, &frmTransfer::serverDestinationClicked);

    auto* lblPanel = new QLabel(QStringLiteral("Panel"), frame);
    lblPanel->setObjectName(QStringLiteral("lblPanel"));
    // Index 0 is "One Card"; request() reads any other index as a panel number.
    cboTranspanel_ = MakePanelChoice(frame, QStringLiteral("cboTranspanel"),
                                     QStringList{QStringLiteral("One Card")} + panels);
    const DateRangePickers dates = MakeDateRangePickers(frame, ctx_, kTitle);
    DTPickerFrom_ = dates.from;
    DTPickerTo_ = dates.to;

    cboDest_ = new QComboBox(frame);
    cboDest_->setObjectName(QStringLiteral("cboDest"));
    cboDest_->view()->setMinimumWidth(130);
    // Stays hidden until Selected ZelCards is clicked or a destination is set.
    cboDest_->hide();
    lblTransferTo_ = new QLabel(frame);
    lblTransferTo_->setObjectName(QStringLiteral("lblTransferTo"));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(optAllRecs_, 0, 0);
    grid->addWidget(optSelection_, 0, 1);
    grid->addWidget(cmdDestServer_, 0, 2);
    grid->addWidget(Check1_, 1, 0);
    grid->addWidget(Check2_, 1, 1);
    grid->addWidget(cmdDest_, 1, 2);
    grid->addWidget(lblPanel, 2, 0);
    grid->addWidget(dates.lblFrom, 2, 1);
    grid->addWidget(dates.lblTo, 2, 2);
    grid->addWidget(cboTranspanel_, 3, 0);
    grid->addWidget(DTPickerFrom_, 3, 1);
    grid->addWidget(DTPickerTo_, 3, 2);
    grid->addWidget(cboDest_, 4, 2);
    // Spans all three columns and shows the destination's project name.
    grid->addWidget(lblTransferTo_, 5, 0, 1, 3);

    pbrMain_ = new QProgressBar(this);
    pbrMain_->setObjectName(QStringLiteral("pbrMain"));
    pbrMain_->setRange(0, 100);
    // Visible only while RunTransfer copies, between the started and copied hooks.
    pbrMain_->hide();

    const OkCancelRow buttons = MakeOkCancelRow(this);
    cmdOK_ = buttons.ok;
    cmdCancel_ = buttons.cancel;
    connect(cmdOK_, &QPushButton::clicked, this, &frmTransfer::onOk);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmTransfer::reject);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addWidget(pbrMain_);
    outer->addLayout(buttons.layout);

    // The tab order runs row by row through the grid, then OK and Cancel; cmdDestServer_ follows
    // cmdDest_ even though it sits in the row above.
    setTabOrder(optAllRecs_, optSelection_);
    setTabOrder(optSelection_, Check1_);
    setTabOrder(Check1_, Check2_);
    setTabOrder(Check2_, cmdDest_);
    setTabOrder(cmdDest_, cmdDestServer_);
    setTabOrder(cmdDestServer_, cboTranspanel_);
    setTabOrder(cboTranspanel_, DTPickerFrom_);
    setTabOrder(DTPickerFrom_, DTPickerTo_);
    setTabOrder(DTPickerTo_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    // Only now: filling the list chose entries before the pickers were made.
    connect(cboTranspanel_, &QComboBox::currentIndexChanged, this, &frmTransfer::modeChosen);
}

// The panel list and the dates count only for a selection; the dates not for one card.
void frmTransfer::modeChosen() {
    const bool selecting = optSelection_->isChecked();
    const bool oneCard = cboTranspanel_->currentIndex() == 0;
    cboTranspanel_->setEnabled(selecting);
    DTPickerFrom_->setEnabled(selecting && !oneCard);
    DTPickerTo_->setEnabled(selecting && !oneCard);
    // The destination's panel only counts for a selection; request() sends none for an all-cards
    // transfer.
    cboDest_->setEnabled(selecting);
}

void frmTransfer::destinationClicked() {
    // A DbError from the chooser is reported, and any earlier destination stays in place.
    try {
        if (const std::optional<TransferDestination> chosen = ChooseTransferDestination(ctx_))
            setDestination(*chosen);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Transfer ZelCards"));
    }
}

// A project on a database server, named as Open Server Project names one; the window stays
// for another try while the destination is refused.
void frmTransfer::serverDestinationClicked() {
    frmServerProject window(
        [this](const QString& name, const QString& password) {
            // A non-empty password is remembered before the project is checked, even when the
            // check then refuses the destination.
            if (!password.isEmpty()) RememberServerPassword(name, password);
            try {
                const std::optional<TransferDestination> chosen =
                    CheckTransferDestination(ctx_, name);
                if (chosen) setDestination(*chosen);
                return chosen.has_value();
            } catch (const DbError& e) {
                ReportError(ctx_, e, QStringLiteral("Transfer ZelCards"));
                return false;
            }
        },
        this);
    // Blocks until the server window closes; an accepted destination has already been set by the
    // callback.
    window.exec();
}

void frmTransfer::setDestination(const TransferDestination& chosen) {
    destination_ = chosen.path;
    // The path itself is what request() sends; the label shows it through ShownProjectName.
    lblTransferTo_->setText(ShownProjectName(destination_));
    cboDest_->clear();
    cboDest_->addItems(chosen.panels);
    // Index -1 leaves no destination panel chosen, so request() sends destinationPanel 0 until one
    // is picked; picking the second entry gives index 1 and panel 2.
    cboDest_->setCurrentIndex(-1);
    cboDest_->show();
}

TransferRequest frmTransfer::request() const {
    TransferRequest r;
    r.destination = destination_;
    // The count of panels that setDestination loaded, 0 before any destination.
    r.destinationPanels = cboDest_->count();
    r.complete = Check1_->isChecked();
    r.remove = Check2_->isChecked();
    TransferSelection& s = r.selection;
    if (optSelection_->isChecked()) {
        const int entry = cboTranspanel_->currentIndex();
        s.kind = entry == 0 ? TransferSelection::Kind::OneCard : TransferSelection::Kind::Range;
        // An index of -1 (nothing chosen) is not 0, so it gives kind Range, and std::max turns it
        // into panel 0 instead of -1.
        s.panel = std::max(entry, 0);
        // The dates are sent for One Card as well, although the pickers are disabled then.
        s.from = DTPickerFrom_->date();
        s.to = DTPickerTo_->date();
        r.destinationPanel = cboDest_->currentIndex() + 1;
    }
    return r;
}

void frmTransfer::onOk() {
    // Lets normal() pop the override cursor at most once, although it runs from the copied hook
    // and again after RunTransfer returns or throws.
    bool working = false; // the hourglass is up
    TransferHooks hooks;
    hooks.started = [&] {
        lblTransferTo_->hide();
        pbrMain_->setValue(0);
        pbrMain_->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        working = true;
    };
    hooks.progress = [&](int percent) { pbrMain_->setValue(percent); };
    auto normal = [&] {
        if (working) QApplication::restoreOverrideCursor();
        working = false;
        pbrMain_->hide();
        lblTransferTo_->show();
    };
    // The form comes back as soon as copying ends, before RunTransfer returns.
    hooks.copied = normal;
    try {
        outcome_ = RunTransfer(ctx_, request(), hooks);
        normal();
        // When not done the dialog stays open with its settings, so the user can change them and
        // try again.
        if (!outcome_.done) return;
        accept();
        // The controller refreshes only when no card is open.
        if (ctx_.card.CardRef <= 0) ctx_.controller.refresh();
    } catch (const DbError& e) {
        // The cursor and the progress bar are restored before the error is shown.
        normal();
        ReportError(ctx_, e, QStringLiteral("OK Transfer ZelCards"));
    }
}

} // namespace zel
