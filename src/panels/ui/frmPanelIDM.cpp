/*
 * Builds the modeless panel dialog: three radio choices, the panel box, a Before box shown only
 * for a move, a warning, and OK and Exit. OK turns the checked choice and the two boxes' texts
 * into a PanelCommand for RunPanelCommand. The dialog closes only when the command is Done; a
 * refused or failed command leaves it open with its entries.
 */
#include "frmPanelIDM.h"
#include "ui/VisualTabOrder.h"

#include "panels/PanelCommands.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace zel {

frmPanelIDM::frmPanelIDM(AppContext& ctx, int panel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmPanelIDM"));
    setWindowTitle(QStringLiteral("Panel Insert Delete and Move"));
    setModal(false);

    fraIDM_ = new QGroupBox(QStringLiteral("Panels"), this);
    fraIDM_->setObjectName(QStringLiteral("fraIDM"));
    const char* const choices[] = {"Insert Panel Before", "Delete Panel Number",
                                   "Move Panel Number to Before"};
    auto* group = new QButtonGroup(this);
    // The button group ids equal the indices of optMain_, which choiceClicked relies on: 0 insert,
    // 1 delete, 2 move.
    for (int i = 0; i < 3; ++i) {
        optMain_[size_t(i)] = new QRadioButton(QString::fromLatin1(choices[i]), fraIDM_);
        optMain_[size_t(i)]->setObjectName(QStringLiteral("optMain_%1").arg(i));
        group->addButton(optMain_[size_t(i)], i);
    }
    connect(group, &QButtonGroup::idClicked, this, &frmPanelIDM::choiceClicked);

    txtMain_ = new QLineEdit(fraIDM_);
    txtMain_->setObjectName(QStringLiteral("txtMain"));
    txtMain_->setToolTip(QStringLiteral("Enter the appropriate panel number here"));
    txtPan_ = new QLineEdit(fraIDM_);
    txtPan_->setObjectName(QStringLiteral("txtPan"));
    txtPan_->setToolTip(QStringLiteral("Enter the Before Panel number here"));
    txtPan_->hide();
    // Both boxes fit five digits plus 12 pixels of frame.
    const int boxWidth = txtMain_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
    txtMain_->setFixedWidth(boxWidth);
    txtPan_->setFixedWidth(boxWidth);
    lblMain_ = new QLabel(QStringLiteral("WARNING: In all cases you should ensure that you have a "
                                         "recent copy of the board.\nAll other Users should exit. "
                                         "These are serious changes!"),
                          fraIDM_);
    lblMain_->setObjectName(QStringLiteral("lblMain"));
    lblMain_->setWordWrap(true);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(txtMain_);
    numbers->addWidget(txtPan_);
    numbers->addStretch();
    auto* frame = new QVBoxLayout(fraIDM_);
    for (QRadioButton* choice : optMain_)
        frame->addWidget(choice);
    frame->addLayout(numbers);
    frame->addWidget(lblMain_);

    cmdMain_[1] = new QPushButton(QStringLiteral("OK"), this);
    cmdMain_[1]->setObjectName(QStringLiteral("cmdMain_1"));
    cmdMain_[1]->setDefault(true);
    cmdMain_[0] = new QPushButton(QStringLiteral("Exit"), this);
    cmdMain_[0]->setObjectName(QStringLiteral("cmdMain_0"));
    // Exit is not auto-default, so Enter in a box presses OK.
    cmdMain_[0]->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdMain_[1]);
    buttons->addWidget(cmdMain_[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraIDM_);
    layout->addLayout(buttons);
    // Room for the warning on two lines, and no more: the dialog keeps its size.
    lblMain_->setMinimumWidth(lblMain_->fontMetrics().horizontalAdvance(
        QStringLiteral("WARNING: In all cases you should ensure that you have a recent copy")));
    // The fixed size is taken after the label's minimum width is set, so the wrapped warning
    // decides the width.
    setFixedSize(sizeHint());

    connect(cmdMain_[1], &QPushButton::clicked, this, &frmPanelIDM::okClicked);
    connect(cmdMain_[0], &QPushButton::clicked, this, &frmPanelIDM::reject);

    // The box starts with the right-clicked panel. No choice is checked yet, so OK does nothing
    // until one is.
    offerPanel(panel);
    // Centred on the primary screen's available area; without a screen, the dialog stays where Qt
    // places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void frmPanelIDM::offerPanel(int panel) {
    txtMain_->setText(QString::number(panel));
}

void frmPanelIDM::choiceClicked(int index) {
    // Only the move choice shows the Before box. Hiding the box keeps its text, which okClicked
    // still passes on.
    txtPan_->setVisible(index == 2);
    if (index == 2) txtMain_->setToolTip(QStringLiteral("Enter the Moving Panel number here"));
}

void frmPanelIDM::okClicked() {
    PanelCommand command;
    if (optMain_[0]->isChecked())
        command.kind = PanelCommand::Insert;
    else if (optMain_[1]->isChecked())
        command.kind = PanelCommand::Delete;
    else if (optMain_[2]->isChecked())
        command.kind = PanelCommand::Move;
    else
        return;
    command.panel = txtMain_->text();
    // The Before text is passed for every choice; only a move reads it.
    command.before = txtPan_->text();
    // Refused and Failed both keep the dialog open, and RunPanelCommand has already shown their
    // message.
    if (RunPanelCommand(ctx_, command) == PanelCommandOutcome::Done) accept();
}

} // namespace zel
