// Building the settings dialog's tabs and controls; frmSettings.cpp holds what they do.
#include "frmSettings.h"

#include "core/Locale.h"
#include "core/Twips.h"
#include "settings/SettingsChecks.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace zel {

namespace {

// Rows are 315 twips apart from the top of a frame; labels stand at its left.
constexpr int kRowHeight = 315;
// Positions in twips: frame rows start 240 from the top, labels at 120, inputs at 3000, each
// control 285 high.
constexpr int kTop = 240;
constexpr int kLabelLeft = 120;
constexpr int kInputLeft = 3000;
constexpr int kControlHeight = 285;
constexpr int kFrameWidth = 9300, kFrameHeight = 4800;

// x and width are twips and row counts from kTop, all converted to pixels; row 2, for example,
// stands at 240 + 2 x 315 = 870 twips.
QRect at(int x, int row, int width, int height = kControlHeight) {
    return Twips::toPixels(QRect(x, kTop + row * kRowHeight, width, height));
}

} // namespace

// Each control is registered in its hash under its index and named after it, as the dialog's
// accessors and form code look them up.
QLabel* frmSettings::addLabel(QFrame* frame, int index, const QString& text, int x, int row,
                              int width) {
    auto* label = new QLabel(text, frame);
    label->setObjectName(QStringLiteral("lblMain_%1").arg(index));
    label->setGeometry(at(x, row, width));
    lbl_.insert(index, label);
    return label;
}

QLineEdit* frmSettings::addBox(QFrame* frame, int index, int x, int row, int width) {
    auto* box = new QLineEdit(frame);
    box->setObjectName(QStringLiteral("txtMain_%1").arg(index));
    box->setGeometry(at(x, row, width));
    // The dialog's filter sees the box's focus, key and press events.
    box->installEventFilter(this);
    txt_.insert(index, box);
    return box;
}

QCheckBox* frmSettings::addCheck(QFrame* frame, int index, const QString& text, int x, int row,
                                 int width) {
    auto* check = new QCheckBox(text, frame);
    check->setObjectName(QStringLiteral("chkMain_%1").arg(index));
    check->setGeometry(at(x, row, width));
    // The filter is installed so leaving a check box queues checkBoxLeft.
    check->installEventFilter(this);
    chk_.insert(index, check);
    return check;
}

QComboBox* frmSettings::addCombo(QFrame* frame, int index, int x, int row, int width) {
    auto* combo = new QComboBox(frame);
    combo->setObjectName(QStringLiteral("cboMain_%1").arg(index));
    combo->setGeometry(at(x, row, width));
    // activated fires only on a user pick, not on setCurrentIndex, so load calls comboClicked
    // itself for the panel size it opens with.
    connect(combo, &QComboBox::activated, this,
            [this, index](int entry) { comboClicked(index, entry); });
    cbo_.insert(index, combo);
    return combo;
}

void frmSettings::build() {
    const QString& language = ctx_.session.LanguageAbbrev;
    // "ENG" selects the British spellings of the captions.
    const bool british = language == QLatin1String("ENG");
    tbsMain_ = new QTabBar(this);
    tbsMain_->setObjectName(QStringLiteral("tbsMain"));
    for (const QString& caption :
         {QStringLiteral("Panels"), ColourWord(language, true), QStringLiteral("Time Banding + "),
          QStringLiteral("Sort Order"), QStringLiteral("Alias"),
          british ? QStringLiteral("Organisation") : QStringLiteral("Organization")})
        tbsMain_->addTab(caption);

    // The vertical layout made here is the one buildButtons adds its row to.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsMain_);
    auto* frames = new QWidget(this);
    frames->setFixedSize(Twips::toPixels(kFrameWidth), Twips::toPixels(kFrameHeight));
    layout->addWidget(frames);
    // The six frames are stacked at one size in a fixed container, and showTab makes one of them
    // visible at a time.
    for (int tab = 0; tab < 6; ++tab) {
        auto* frame = new QFrame(frames);
        frame->setObjectName(QStringLiteral("fraMain_%1").arg(tab));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setGeometry(frames->rect());
        fra_.insert(tab, frame);
    }
    buildPanels(fra_[0]);
    buildColours(fra_[1]);
    buildTimeBanding(fra_[2]);
    buildSortOrder(fra_[3]);
    buildAliases(fra_[4]);
    buildOrganisation(fra_[5]);
    buildButtons();
    // Connected after all the builders have run, with the first tab shown to start.
    connect(tbsMain_, &QTabBar::currentChanged, this, &frmSettings::showTab);
    showTab(0);
}

void frmSettings::buildPanels(QFrame* f) {
    addLabel(f, 0, QStringLiteral("Number of Panels Required"), kLabelLeft, 0, 2800);
    addBox(f, 0, kInputLeft, 0, 700);
    QComboBox* size = addCombo(f, 2, kInputLeft + 900, 0, 2400);
    size->setToolTip(QStringLiteral("Determines Panel Width and the maximum number of Panels"));
    for (const PanelSize& s : kPanelSizes)
        size->addItem(QLatin1String(s.caption));

    addLabel(f, 1, QStringLiteral("Card Display Heading"), kLabelLeft, 1, 2800);
    // The disabled box lies under the heading list at the same place; raise keeps the list on top.
    QLineEdit* under = addBox(f, 1, kInputLeft, 1, 3300);
    under->setEnabled(false);
    QComboBox* heading = addCombo(f, 1, kInputLeft, 1, 3300);
    heading->setToolTip(QStringLiteral("Use me to pick the fields on a closed card"));
    heading->raise();

    addLabel(f, 2, QStringLiteral("Number of Slots Required"), kLabelLeft, 2, 2800);
    addBox(f, 2, kInputLeft, 2, 700);
    const char* const checks[] = {"Allow Retro Posting", "Warn if No Cards for the Day",
                                  "Stop Ripple of Cards"};
    // Rows 3 to 5 use one index for the label and its check box, matching chk_[3] to [5] in fill
    // and collect.
    for (int row = 3; row <= 5; ++row) {
        addLabel(f, row, QLatin1String(checks[row - 3]), kLabelLeft, row, 2800);
        addCheck(f, row, QString(), kInputLeft, row, 400);
    }
    addLabel(f, 6,
             QStringLiteral("The Names at the Top of the Panels") +
                 QStringLiteral(" can be changed simply by clicking them."),
             kLabelLeft, 7, 8800);
    // Row 6 is left empty; the sunken label 7 shows the card face words.
    QLabel* face = addLabel(f, 7, QString(), kLabelLeft, 8, 8800);
    face->setFrameShape(QFrame::Panel);
    face->setFrameShadow(QFrame::Sunken);
}

void frmSettings::buildColours(QFrame* f) {
    const QString colour = ColourWord(ctx_.session.LanguageAbbrev);
    const QString captions[] = {QStringLiteral("Back "),  QStringLiteral("Default Card "),
                                QStringLiteral("Panel "), QStringLiteral("Panel Label "),
                                QStringLiteral("Slot "),  QStringLiteral("Completed Card ")};
    for (int row = 1; row <= SwatchCount; ++row) {
        addLabel(f, 100 + row, captions[row - 1] + colour, kLabelLeft, row, 2800);
        QLineEdit* swatch = addBox(f, 100 + row, kInputLeft, row, 2400);
        // Swatches take no focus, so only the filter's press handling applies to them, opening the
        // colour chooser.
        swatch->setReadOnly(true);
        swatch->setFocusPolicy(Qt::NoFocus);
        swatch->setCursor(Qt::ArrowCursor);
        swatch->setAutoFillBackground(true);
    }
    // Only the first swatch carries the hint text.
    txt_[101]->setText(QStringLiteral("Click to Change"));
}

void frmSettings::buildTimeBanding(QFrame* f) {
    const char* const labels[] = {"Use Time Banding", "Start Time",   "End Time",
                                  "Slot Interval",    "Slot Spacing", "Use Sticky Positioning"};
    for (int row = 1; row <= 6; ++row)
        addLabel(f, 200 + row, QLatin1String(labels[row - 1]), kLabelLeft, row, 2800);
    // Check 201 stands on row 1, boxes 202 to 205 on rows 2 to 5 and check 202 on row 6, beside
    // labels 201 to 206.
    QCheckBox* banding = addCheck(f, 201, QString(), kInputLeft, 1, 400);
    for (int row = 2; row <= 5; ++row)
        addBox(f, 200 + row, kInputLeft, row, 1200);
    addCheck(f, 202, QString(), kInputLeft, 6, 400);
    connect(banding, &QCheckBox::toggled, this, [this](bool on) {
        // Switching banding off disables the start, end and interval boxes but leaves the spacing
        // box as it was; switching on enables all four.
        for (int box = SettingsBox::StartTime; box <= SettingsBox::Interval; ++box)
            txt_[box]->setEnabled(on);
        if (on) txt_[SettingsBox::Spacing]->setEnabled(true);
    });
}

void frmSettings::buildSortOrder(QFrame* f) {
    addCheck(f, 301, QStringLiteral("Use date in the Selection"), kLabelLeft, 0, 4000);
    QLabel* note = addLabel(f, 301,
                            QStringLiteral("Date is fundamental to the selection criteria") +
                                QStringLiteral(" in this system.\r") +
                                QStringLiteral("By choosing no date all cards will be displayed") +
                                QStringLiteral(" whatever the day.\r") +
                                QStringLiteral("Of course with no date selection Time banding "
                                               "will not be allowed\r"),
                            kLabelLeft, 1, 8800);
    // The lines are joined with carriage returns, turned into newlines, and the trailing one
    // trimmed, before the label is made three rows tall.
    note->setText(note->text().replace(QLatin1Char('\r'), QLatin1Char('\n')).trimmed());
    note->setGeometry(at(kLabelLeft, 1, 8800, 3 * kRowHeight));
    addCheck(f, 302, QStringLiteral("Use Custom Sort Order"), kLabelLeft, 5, 2800);
    addCombo(f, 301, kInputLeft, 5, 3000);
    QLabel* words = addLabel(f, 302, QString(), kLabelLeft, 6, 8800);
    words->setGeometry(at(kLabelLeft, 6, 8800, 2 * kRowHeight));
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Label 303 holds the sort SQL that fill and the sort pick write, and is never shown.
    addLabel(f, 303, QString(), kLabelLeft, 8, 8800)->hide();
}

void frmSettings::buildAliases(QFrame* f) {
    for (int r = 1; r <= 25; ++r) {
        // Aliases 1 to 13 fill the left column on rows 0 to 12, and 14 to 25 the right column at
        // 4700 on rows 0 to 11; alias 14, for example, goes on row 0 at the right.
        const bool left = r <= 13;
        const int x = left ? kLabelLeft : 4700;
        const int row = left ? r - 1 : r - 14;
        const QString column = QLatin1String(kAliasColumns[size_t(r - 1)]);
        addLabel(f, 400 + r, r == 5 ? QStringLiteral("Owning Panel") : column, x, row, 1400);
        addBox(f, 400 + r, x + 1450, row, 1500);
        QCheckBox* shown = addCheck(f, 400 + r, QString(), x + 3050, row, 350);
        shown->setToolTip(QStringLiteral("Use me to switch on Label Name"));
        // The shown check enables or disables its own alias box as it toggles.
        connect(shown, &QCheckBox::toggled, txt_[400 + r], &QLineEdit::setEnabled);
        // Drop-down checks take index 450 + r and exist only from kFirstDropDownRow on.
        if (r >= kFirstDropDownRow)
            addCheck(f, 450 + r, QString(), x + 3450, row, 350)
                ->setToolTip(QStringLiteral("Use me to switch on my Drop Down List"));
    }
}

void frmSettings::buildOrganisation(QFrame* f) {
    const bool british = ctx_.session.LanguageAbbrev == QLatin1String("ENG");
    const QString labels[] = {QStringLiteral("Project Name"),
                              QStringLiteral("Project Owner"),
                              british ? QStringLiteral("Organisation")
                                      : QStringLiteral("Organization"),
                              QStringLiteral("Address 1"),
                              QStringLiteral("Address 2"),
                              QStringLiteral("Address 3"),
                              QStringLiteral("Address 4"),
                              british ? QStringLiteral("Post Code") : QStringLiteral("Zip Code"),
                              QStringLiteral("Telephone No."),
                              QStringLiteral("Fax No."),
                              QStringLiteral("email address")};
    for (int row = 1; row <= 11; ++row) {
        addLabel(f, 500 + row, labels[row - 1], kLabelLeft, row - 1, 2000);
        // Organisation rows 501 to 511 sit on rows 0 to 10, with wider boxes from 2200.
        addBox(f, 500 + row, 2200, row - 1, 6800);
    }
}

void frmSettings::buildButtons() {
    const char* const captions[] = {"Cancel", "OK", "Clear"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QLatin1String(captions[i]), this);
        button->setObjectName(QStringLiteral("cmdMain_%1").arg(i));
        // With auto-default off on every button, only OK is the default, taking any Enter a box
        // leaves unconsumed.
        button->setAutoDefault(false);
        cmd_.insert(i, button);
    }
    cmd_[1]->setDefault(true);
    cmd_[2]->setToolTip(QStringLiteral("Use this button to Clear Custom Sort Order"));
    cmd_[2]->hide();
    // The filter on Cancel sees its press first, so the press can set cancelling_ before the
    // queued check of the box being left runs.
    cmd_[0]->installEventFilter(this);
    auto* row = new QHBoxLayout;
    // The stretch pushes Clear, OK and Cancel, in that order, to the right.
    row->addStretch();
    row->addWidget(cmd_[2]);
    row->addWidget(cmd_[1]);
    row->addWidget(cmd_[0]);
    static_cast<QBoxLayout*>(layout())->addLayout(row);
    connect(cmd_[0], &QPushButton::clicked, this, &frmSettings::reject);
    connect(cmd_[1], &QPushButton::clicked, this, &frmSettings::okClicked);
    connect(cmd_[2], &QPushButton::clicked, this, &frmSettings::clearClicked);
}

} // namespace zel
