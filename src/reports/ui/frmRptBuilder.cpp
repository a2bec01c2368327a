/*
 * Builds the report designer dialog and wires its controls to the builder functions. The
 * constructor holds off the board refresh, loads the fields and saved reports through
 * StartBuilder, and sizes the window; closeEvent resumes the refresh once. The user's choice lives
 * in start_.choice. Picking a field or a saved report changes it, and showChoice copies it into
 * the two labels. OK reads the check boxes through boxes(), passes everything to RunBuilder, then
 * opens a preview or launches the CSV file it returns.
 */
#include "frmRptBuilder.h"
#include "ui/VisualTabOrder.h"

#include "card/LaunchTarget.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "reports/ui/frmReportPreview.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace zel {

namespace {

// Creates a check box owned by its parent, with the object name given so it can be found by name
// later.
QCheckBox* box(QWidget* parent, const char* name, const QString& text, const QString& tip = {}) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(tip);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& tip = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // With auto-default off, Enter does not press whichever button has focus; only OK is made the
    // default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmRptBuilder::frmRptBuilder(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmRptBuilder"));
    setWindowTitle(QStringLiteral("ZelCards Report Designer"));
    // Held from here until closeEvent, which makes the one matching resumeRefresh call.
    ctx_.controller.suspendRefresh();
    buildControls();
    try {
        // If loading fails, the error is reported and start_ stays default-constructed, so the
        // dialog opens with no fields and no saved reports.
        start_ = StartBuilder(ctx_);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Report Builder Load"));
    }
    for (const BuilderField& f : start_.fields)
        cboRptB_->addItem(f.caption);
    // Both lists start with nothing selected, so the combo shows blank until the user picks.
    cboRptB_->setCurrentIndex(-1);
    cboReports_->addItems(start_.savedReports);
    cboReports_->setCurrentIndex(-1);
    chkSaveQry_->setChecked(start_.kept);
    showChoice();
    adjustSize();
    // The size is fixed once the layout has settled.
    setFixedSize(size());
    // Centred on the available area of the screen the dialog is on, when there is one.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void frmRptBuilder::buildControls() {
    auto* frame = new QGroupBox(QStringLiteral("Report Builder"), this);
    frame->setObjectName(QStringLiteral("fraRptB"));
    auto* lblRptB = new QLabel(
        QStringLiteral("Use this form to create your own reports, simply select as many fields "
                       "as you like from the drop down list.\n The report will be produced in "
                       "your selection order this will also be dependent on the Date and "
                       "Removed check boxes.\n Reports can be saved and then reloaded from the "
                       "drop down"),
        frame);
    lblRptB->setObjectName(QStringLiteral("lblRptB"));
    lblRptB->setWordWrap(true);
    // The wrapped label's fixed width sets the width of the whole frame.
    lblRptB->setFixedWidth(460);

    chkDate_ = box(frame, "chkDate", QStringLiteral("Use Date Criteria"));
    chkDate_->setChecked(true);
    cboDate_ = new QComboBox(frame);
    cboDate_->setObjectName(QStringLiteral("cboDate"));
    cboDate_->addItems(DateCriteria());
    cboDate_->setCurrentIndex(0);
    dtpStart_ = new QDateEdit(frame);
    dtpStart_->setObjectName(QStringLiteral("dtpStart"));
    dtpEnd_ = new QDateEdit(frame);
    dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
    // The date edits stay hidden until the range entry of cboDate is chosen (see onDateCriterion).
    for (QDateEdit* d : {dtpStart_, dtpEnd_}) {
        d->setCalendarPopup(true);
        d->hide();
    }
    chkRem_ = box(frame, "chkRem", QStringLiteral("Include Removed Cards"));
    cboRptB_ = new QComboBox(frame);
    cboRptB_->setObjectName(QStringLiteral("cboRptB"));
    chkSaveQry_ = box(frame, "chkSaveQry", QStringLiteral("Save Query"));
    chkGroup_ = box(frame, "chkGroup", QStringLiteral("Group The Report"),
                    QStringLiteral("Cause a page throw on change of first column"));
    chkGroup_->setChecked(true);
    chkSupress_ = box(frame, "chkSupress", QStringLiteral("Supress Col 1"),
                      QStringLiteral("Use in conjunction with Group to hide column 1"));
    chkSupress_->setChecked(true);
    chkCSV_ = box(frame, "chkCSV", QStringLiteral("Output to csv"),
                  QStringLiteral("Creates a csv file which will open with another tool"));
    lblUsrView_ = new QLabel(frame);
    lblUsrView_->setObjectName(QStringLiteral("lblUsrView"));
    lblUsrView_->setWordWrap(true);
    lblUsrView_->setFrameShape(QFrame::StyledPanel);
    lblUsrView_->setMinimumHeight(60);
    lblUsrView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSysview_ = new QLabel(frame);
    lblSysview_->setObjectName(QStringLiteral("lblSysview"));
    // The hidden label holds the columns text of the choice; the visible label holds its captions.
    lblSysview_->hide();
    cboReports_ = new QComboBox(frame);
    cboReports_->setObjectName(QStringLiteral("cboReports"));
    cboReports_->setToolTip(QStringLiteral("Load a Saved Report"));
    cboReports_->view()->setMinimumWidth(200);

    auto* grid = new QGridLayout(frame);
    // Rows are added out of order. The row numbers alone set the visual order: check boxes in row
    // 3, the choice in row 4, the field picker in row 5.
    grid->addWidget(lblRptB, 0, 0, 1, 3);
    grid->addWidget(chkDate_, 1, 0);
    grid->addWidget(cboDate_, 1, 1);
    auto* range = new QHBoxLayout;
    range->addWidget(dtpStart_);
    range->addWidget(dtpEnd_);
    grid->addLayout(range, 1, 2);
    grid->addWidget(chkRem_, 2, 0);
    grid->addWidget(chkSaveQry_, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Add a field"), frame), 5, 0);
    grid->addWidget(cboRptB_, 5, 1, 1, 2);
    grid->addWidget(chkGroup_, 3, 0);
    grid->addWidget(chkSupress_, 3, 1);
    grid->addWidget(chkCSV_, 3, 2);
    grid->addWidget(lblUsrView_, 4, 0, 1, 3);
    grid->addWidget(lblSysview_, 6, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Saved reports"), frame), 7, 0);
    grid->addWidget(cboReports_, 7, 1, 1, 2);

    cmdOK_ = button(this, "cmdMain_1", QStringLiteral("OK"));
    cmdOK_->setDefault(true);
    cmdExit_ = button(this, "cmdMain_0", QStringLiteral("Exit"));
    cmdClear_ = button(this, "cmdMain_2", QStringLiteral("Clear"),
                       QStringLiteral("Use this button to Clear the Custom Report"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClear_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdExit_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addLayout(buttons);
    // The buttons tab from OK to Exit to Clear.
    setTabOrder(cmdOK_, cmdExit_);
    setTabOrder(cmdExit_, cmdClear_);

    // This toggles only the criterion combo; the date edits keep whatever visibility
    // onDateCriterion gave them.
    connect(chkDate_, &QCheckBox::toggled, cboDate_, &QWidget::setVisible);
    connect(cboDate_, &QComboBox::activated, this, &frmRptBuilder::onDateCriterion);
    connect(cboRptB_, &QComboBox::activated, this, &frmRptBuilder::onPickField);
    connect(cboReports_, &QComboBox::activated, this, &frmRptBuilder::onPickReport);
    connect(cmdClear_, &QPushButton::clicked, this, &frmRptBuilder::onClear);
    connect(cmdOK_, &QPushButton::clicked, this, &frmRptBuilder::onOk);
    connect(cmdExit_, &QPushButton::clicked, this, &frmRptBuilder::onExit);
}

void frmRptBuilder::showChoice() {
    lblUsrView_->setText(choice_.captions);
    lblSysview_->setText(choice_.columns);
}

void frmRptBuilder::showBoxes(const BuilderBoxes& b) {
    chkGroup_->setChecked(b.group);
    chkSupress_->setChecked(b.suppress);
    chkDate_->setChecked(b.useDate);
    chkRem_->setChecked(b.includeRemoved);
    chkSaveQry_->setChecked(b.keep);
}

BuilderBoxes frmRptBuilder::boxes() const {
    BuilderBoxes b;
    b.group = chkGroup_->isChecked();
    b.suppress = chkSupress_->isChecked();
    b.csv = chkCSV_->isChecked();
    b.useDate = chkDate_->isChecked();
    b.includeRemoved = chkRem_->isChecked();
    b.keep = chkSaveQry_->isChecked();
    return b;
}

void frmRptBuilder::onPickField(int index) {
    // An index outside the loaded fields is ignored, which includes -1 when nothing is selected.
    if (index < 0 || index >= int(start_.fields.size())) return;
    if (!EnsureColours(ctx_)) return;
    // add returns refusal text when the field cannot be added. The text is shown, the choice is
    // left unchanged, and focus goes back to the picker.
    if (const auto refusal = choice_.add(start_.fields[size_t(index)])) {
        ctx_.prompter.show(*refusal);
        cboRptB_->setFocus();
        return;
    }
    showChoice();
}

void frmRptBuilder::onPickReport(int index) {
    if (index < 0) return;
    const QString name = cboReports_->itemText(index);
    BuilderBoxes b = boxes();
    // PickSavedReport may refill choice_ and b. On Loaded the check boxes and labels are redrawn
    // from them. On Deleted the entry at the same index is removed from the combo.
    switch (PickSavedReport(ctx_, name, start_.fields, choice_, b)) {
    case SavedReportAction::Loaded:
        showBoxes(b);
        showChoice();
        break;
    case SavedReportAction::Deleted:
        cboReports_->removeItem(index);
        break;
    case SavedReportAction::None:
        break;
    }
}

void frmRptBuilder::onDateCriterion(int index) {
    // Only the last entry of DateCriteria is the custom range. Choosing it resets both dates to
    // today each time.
    const bool range = index == int(DateCriteria().size()) - 1;
    dtpStart_->setVisible(range);
    dtpEnd_->setVisible(range);
    if (range) {
        dtpStart_->setDate(ctx_.clock.today());
        dtpEnd_->setDate(ctx_.clock.today());
    }
}

void frmRptBuilder::onClear() {
    choice_.clear();
    showChoice();
    cboRptB_->setFocus();
}

void frmRptBuilder::onOk() {
    // CSV output turns grouping and suppression off on the form itself, before boxes() reads them,
    // so the user sees them cleared.
    if (chkCSV_->isChecked()) {
        chkGroup_->setChecked(false);
        chkSupress_->setChecked(false);
    }
    BuilderCriteria criteria;
    criteria.dateIndex = cboDate_->currentIndex();
    criteria.from = dtpStart_->date();
    criteria.to = dtpEnd_->date();
    setCursor(Qt::WaitCursor);
    BuilderOutcome out = RunBuilder(ctx_, choice_, criteria, boxes(), start_.fields);
    unsetCursor();
    // An empty choice sends focus back to the field picker for the next pick.
    if (choice_.columns.isEmpty()) cboRptB_->setFocus();
    if (out.report) {
        // The preview gets the laid-out pages moved into it and deletes itself on close. It is
        // shown modeless, so the designer stays usable.
        auto* preview = new frmReportPreview(std::move(*out.report), this);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->show();
    }
    if (!out.csvFile.isEmpty()) Launch(ctx_, out.csvFile);
}

void frmRptBuilder::onExit() {
    // The dialog closes only when KeepChoiceOnExit returns true.
    if (KeepChoiceOnExit(ctx_, choice_, boxes(), cboReports_->currentText())) close();
}

void frmRptBuilder::closeEvent(QCloseEvent* event) {
    // The flag keeps resumeRefresh to one call, matching the single suspendRefresh in the
    // constructor.
    if (!resumed_) {
        resumed_ = true;
        ctx_.controller.resumeRefresh();
    }
    QDialog::closeEvent(event);
}

} // namespace zel
