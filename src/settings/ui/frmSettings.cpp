/*
 * Runs the settings dialog: the constructor builds the controls, then loads the project's settings
 * into form_. fill copies form_ to the controls and collect copies them back, so every check, pick
 * and save works on a freshly collected form_. The event filter watches each box and check box: a
 * press on a swatch opens a colour chooser, Escape restores the text a box had when it got the
 * focus, and leaving a box or check box queues its check for the next turn of the event loop.
 * checking_ holds off further checks while a message is open, and cancelling_ holds them off once
 * Cancel is pressed or the dialog is rejected. OK runs CheckSettingsForSave, then SaveSettings,
 * both answered through the prompter; on a save it ends the history, accepts and reloads the
 * board.
 */
#include "frmSettings.h"
#include "ui/VisualTabOrder.h"

#include "core/ReportError.h"
#include "core/WinColour.h"
#include "db/DbError.h"
#include "settings/SettingsChecks.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsOk.h"
#include "settings/SettingsSave.h"
#include "undo/History.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace zel {

namespace {

// Keys into cbo_ and chk_ in the tab x 100 + row scheme; kSortList and kUseDate are both 301 but
// key different hashes, the list in cbo_ and the check box in chk_.
constexpr int kHeadingList = 1, kPanelSizeList = 2, kSortList = 301;
constexpr int kUseTimeBanding = 201, kUseSticky = 202, kUseDate = 301, kCustomSort = 302;
// Shown in the sort words label whenever custom sort is off.
const QString kDefaultsInUse = QStringLiteral("Currently Using Defaults");

} // namespace

// build must run before load, since fill writes into the controls it makes.
frmSettings::frmSettings(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmSettings"));
    setModal(true);
    // With no parent the title comes out as "ZelCards Settings".
    const QString owner = parent ? parent->window()->windowTitle() : QStringLiteral("ZelCards");
    setWindowTitle(owner + QStringLiteral(" Settings"));
    build();
    load();
}

// The board's refresh is held from here on; a save reloads the board in okClicked.
void frmSettings::load() {
    ctx_.controller.suspendRefresh();
    try {
        Connection& db = EnsureConnectionOpen(ctx_);
        form_ = LoadSettingsForm(db, ctx_.board);
        fields_ = LoadSettingsFields(db);
        fill();
        // loaded_ is set only once fill has run, so any DbError leaves it false and the caller can
        // tell the dialog has already reported the failure.
        loaded_ = true;
        // The panel size the dialog opens with is taken as a pick of the list.
        comboClicked(kPanelSizeList, cbo_[kPanelSizeList]->currentIndex());
    } catch (const DbError& e) {
        // A missing field gets its own message with the error's description, number and source;
        // any other DbError goes to ReportError.
        if (e.number() == DbError::kNoSuchField)
            ctx_.prompter.message(
                QStringLiteral("A field name from the database can not be located\n"
                               "Has a new database been issued or has it been tampered with?\n\n") +
                    e.description() + QStringLiteral(", ") + QString::number(e.number()) +
                    QStringLiteral(", ") + e.source(),
                QStringLiteral("Settings Form Load"));
        else
            ReportError(ctx_, e, QStringLiteral("Settings Form Load"));
    }
}

// The heading and sort lists get their items here with no current entry (-1), so nothing counts as
// picked until the user activates an entry.
void frmSettings::fill() {
    const SettingsForm& f = form_;
    txt_[0]->setText(f.panels);
    txt_[2]->setText(f.slotCount);
    chk_[3]->setChecked(f.allowRetro);
    chk_[4]->setChecked(f.warnNoCards);
    chk_[5]->setChecked(f.stopRipple);
    cbo_[kPanelSizeList]->setCurrentIndex(PanelSizeEntry(f.panelSizeCode));
    cbo_[kHeadingList]->addItems(HeadingCaptions(fields_));
    cbo_[kHeadingList]->setCurrentIndex(-1);
    lbl_[7]->setText(CardFaceWords(fields_, ctx_.board.DisplayFields));

    // Swatches are boxes 101 to 100 + SwatchCount, each painted from form_.colours.
    for (int i = 0; i < SwatchCount; ++i)
        showSwatch(101 + i);

    chk_[kUseTimeBanding]->setChecked(f.timeBanding);
    txt_[SettingsBox::StartTime]->setText(f.startTime);
    txt_[SettingsBox::EndTime]->setText(f.endTime);
    txt_[SettingsBox::Interval]->setText(f.interval);
    txt_[SettingsBox::Spacing]->setText(f.spacing);
    // Only the start, end and interval boxes follow time banding here; the spacing box keeps its
    // enabled state.
    for (int box = SettingsBox::StartTime; box <= SettingsBox::Interval; ++box)
        txt_[box]->setEnabled(f.timeBanding);
    chk_[kUseSticky]->setChecked(f.sticky);

    chk_[kUseDate]->setChecked(f.useDate);
    chk_[kCustomSort]->setChecked(f.customSort);
    cbo_[kSortList]->addItems(SortCaptions(fields_, ctx_.session.LanguageAbbrev));
    cbo_[kSortList]->setCurrentIndex(-1);
    lbl_[302]->setText(f.customSort ? f.sortWords : kDefaultsInUse);
    lbl_[303]->setText(f.sortSql);
    cmd_[2]->setVisible(f.customSort);

    // Alias rows 1 to 25 map onto form_.aliases[0] to [24]; a row's box is enabled only while its
    // alias is shown. Rows below kFirstDropDownRow have no drop-down check, so chk_.value gives
    // null and they are skipped.
    for (int r = 1; r <= 25; ++r) {
        const AliasEntry& a = f.aliases[size_t(r - 1)];
        txt_[400 + r]->setText(a.alias);
        chk_[400 + r]->setChecked(a.shown);
        txt_[400 + r]->setEnabled(a.shown);
        if (QCheckBox* list = chk_.value(450 + r)) list->setChecked(a.dropDown);
    }
    for (int row = 1; row <= 11; ++row)
        txt_[500 + row]->setText(f.organisation[size_t(row - 1)]);
}

// Collects first, so the caller sees what the controls hold now rather than what was loaded.
const SettingsForm& frmSettings::form() {
    collect();
    return form_;
}

// Colours, heading, panel size and sort words and SQL are not read back here: colourClicked and
// the list picks write them into form_ directly.
void frmSettings::collect() {
    SettingsForm& f = form_;
    f.panels = txt_[0]->text();
    f.slotCount = txt_[2]->text();
    f.allowRetro = chk_[3]->isChecked();
    f.warnNoCards = chk_[4]->isChecked();
    f.stopRipple = chk_[5]->isChecked();
    f.timeBanding = chk_[kUseTimeBanding]->isChecked();
    f.startTime = txt_[SettingsBox::StartTime]->text();
    f.endTime = txt_[SettingsBox::EndTime]->text();
    f.interval = txt_[SettingsBox::Interval]->text();
    f.spacing = txt_[SettingsBox::Spacing]->text();
    f.sticky = chk_[kUseSticky]->isChecked();
    f.useDate = chk_[kUseDate]->isChecked();
    f.customSort = chk_[kCustomSort]->isChecked();
    for (int r = 1; r <= 25; ++r) {
        AliasEntry& a = f.aliases[size_t(r - 1)];
        a.alias = txt_[400 + r]->text();
        a.shown = chk_[400 + r]->isChecked();
        if (QCheckBox* list = chk_.value(450 + r)) a.dropDown = list->isChecked();
    }
    for (int row = 1; row <= 11; ++row)
        f.organisation[size_t(row - 1)] = txt_[500 + row]->text();
}

// index runs from 101 to 100 + SwatchCount; the stored colour at index - 101 is converted by
// WinColour and set as the box's Base colour, its background.
void frmSettings::showSwatch(int index) {
    QLineEdit* swatch = txt_[index];
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Base, WinColour(form_.colours[size_t(index - 101)]).toQColor());
    swatch->setPalette(palette);
}

// All frames share one geometry, so showing only the frame of `tab` is what switches the page.
void frmSettings::showTab(int tab) {
    for (int i = 0; i < fra_.size(); ++i)
        fra_[i]->setVisible(i == tab);
}

void frmSettings::focusControl(QWidget* control) {
    if (!control) return;
    // Selecting the tab fires currentChanged, which shows the matching frame through showTab.
    for (int tab = 0; tab < fra_.size(); ++tab)
        if (fra_[tab]->isAncestorOf(control)) tbsMain_->setCurrentIndex(tab);
    control->setFocus();
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event) {
    // The press reaches Cancel before the queued check of the box being left runs, so setting
    // cancelling_ here makes that check skip.
    if (watched == cmd_.value(0) && event->type() == QEvent::MouseButtonPress) cancelling_ = true;
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        // -1 for a line edit not kept in txt_; swatches consume a press to open the chooser and
        // get none of the focus or key handling below.
        const int box = txt_.key(edit, -1);
        if (box > 100 && box <= 100 + SwatchCount) {
            if (event->type() == QEvent::MouseButtonPress) {
                colourClicked(box);
                return true;
            }
            return QDialog::eventFilter(watched, event);
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            remembered_ = edit->text();
            // Selecting is put off to the next turn of the event loop, after the event that
            // brought the focus has been handled.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
            break;
        case QEvent::KeyPress:
            // Returning true consumes the key, so it reaches neither the box nor the dialog.
            if (keyPressed(box, edit, static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window taking the activation, a message box included, is not leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !checking_)
                // Checked once the press that took the focus has arrived: a press on Cancel
                // leaves without the check.
                QTimer::singleShot(0, this, [this, box] { checkBox(box); });
            // checking_ keeps a message's own focus changes from queuing another check.
            break;
        }
        default:
            break;
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(watched)) {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !checking_) {
                const int index = chk_.key(check, -1);
                // Check boxes go through the same deferral as boxes, with checkBoxLeft taking the
                // chk_ index.
                QTimer::singleShot(0, this, [this, index] { checkBoxLeft(index); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmSettings::keyPressed(int box, QLineEdit* edit, QKeyEvent* event) {
    // Enter moves on only from boxes EnterMovesOn allows; from the others it passes on, where the
    // default OK button can take it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && EnterMovesOn(box)) {
        focusNextChild();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        // Consuming Escape here keeps it from reaching the dialog's reject.
        edit->setText(remembered_);
        return true;
    }
    const QString typed = event->text();
    // Keys with no text, such as arrows, are left to the box; only the first character of a key's
    // text is checked.
    if (typed.isEmpty()) return false;
    if (const auto refused = RefusedKey(box, typed.at(0))) {
        ctx_.prompter.beep();
        ctx_.prompter.show(*refused);
        return true;
    }
    return false;
}

void frmSettings::checkBox(int box) {
    // Hidden covers a dialog already accepted or rejected by the time the queued check runs.
    if (cancelling_ || checking_ || !isVisible()) return;
    QLineEdit* edit = txt_[box];
    // Collected first, since CheckLeavingBox judges the box against the whole form.
    collect();
    const auto refusal = CheckLeavingBox(box, edit->text(), form_);
    if (!refusal) return;
    checking_ = true;
    ctx_.prompter.show(refusal->message);
    checking_ = false;
    if (refusal->replacement) edit->setText(*refusal->replacement);
    // A refused box gets the focus back, with the replacement text when the check offers one.
    focusControl(edit);
}

void frmSettings::checkBoxLeft(int index) {
    if (cancelling_ || checking_ || !isVisible()) return;
    collect();
    // Any check box that is left asks the sticky question of the whole form; an answer other than
    // Yes ends here.
    if (const auto question = StickyQuestion(form_, windowTitle())) {
        checking_ = true;
        const int answer = ctx_.prompter.show(*question);
        checking_ = false;
        if (answer != Prompter::Yes) return;
    }
    // Ticking custom sort shows the Clear button.
    if (index == kCustomSort && chk_[kCustomSort]->isChecked()) cmd_[2]->setVisible(true);
}

// Any list other than the sort and panel-size lists is taken as the heading list.
void frmSettings::comboClicked(int index, int entry) {
    collect();
    ComboPick pick;
    if (index == kSortList) {
        pick = PickSortField(form_, fields_, entry, ctx_.session.LanguageAbbrev);
        if (!pick.refused) {
            lbl_[302]->setText(form_.sortWords);
            lbl_[303]->setText(form_.sortSql);
        }
    } else if (index == kPanelSizeList) {
        pick = PickPanelSize(form_, entry);
    } else {
        pick = PickHeadingField(form_, fields_, entry);
        if (!pick.refused) {
            lbl_[7]->setText(form_.headingWords);
            lbl_[7]->setProperty("tag", form_.headingCode);
        }
    }
    for (const PromptCall& message : pick.messages)
        ctx_.prompter.show(message);
    // A refused pick puts the focus back on its list; the labels above change only on an accepted
    // pick.
    if (pick.refused) cbo_[index]->setFocus();
}

void frmSettings::colourClicked(int index) {
    const size_t i = size_t(index - 101);
    // The swatch's label text is passed as the chooser's caption; no choice leaves the colour as
    // it was.
    const auto chosen = ctx_.prompter.chooseColour(form_.colours[i], lbl_[index]->text());
    if (!chosen) return;
    form_.colours[i] = *chosen;
    showSwatch(index);
}

void frmSettings::okClicked() {
    cmd_[1]->setFocus();
    // Letting the queued check of the box just left run before OK goes on: a refusal moves the
    // focus back to that box.
    QCoreApplication::processEvents();
    if (!cmd_[1]->hasFocus()) return; // the check of the box just left took it back
    collect();
    SettingsOkContext who{ctx_.session.Strength, ctx_.session.ReanalyseMode, ctx_.options.BlockTime,
                          windowTitle()};
    const SettingsOkDecision decision = AskThrough(ctx_.prompter, CheckSettingsForSave(form_, who));
    if (!decision.save) {
        // focusBox wins when both are set; with neither, chk_.value(-1) is null and focusControl
        // does nothing.
        focusControl(decision.focusBox >= 0 ? static_cast<QWidget*>(txt_.value(decision.focusBox))
                                            : chk_.value(decision.focusCheck));
        return;
    }
    try {
        Connection& db = EnsureConnectionOpen(ctx_);
        // False means nothing was stored and the message has been shown; the dialog stays open. A
        // DbError from opening or saving is reported and the dialog stays open too.
        if (!AskThrough(ctx_.prompter,
                        SaveSettings(db, form_, decision.slotSpacing, ctx_.session.LoginId)))
            return;
        EndHistory(ctx_);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Save Settings"));
        return;
    }
    // ctx_ is read into a local before accept, so the reload after it does not go through the
    // dialog's members.
    AppContext& ctx = ctx_;
    accept();
    ctx.controller.reload();
}

// Only the custom sort text is cleared; the custom sort check box keeps its state.
void frmSettings::clearClicked() {
    form_.sortWords.clear();
    form_.sortSql.clear();
    lbl_[302]->clear();
    lbl_[303]->clear();
}

void frmSettings::reject() {
    // The refresh stays held: the board takes it up again when it is next used.
    cancelling_ = true;
    QDialog::reject();
}

} // namespace zel
