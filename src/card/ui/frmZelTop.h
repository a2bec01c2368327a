#pragma once

#include "core/AppContext.h"
#include "card/CardSave.h"
#include "card/CardLoad.h"
#include "card/PostcodeLookup.h"
#include "bulk/Transfer.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFocusEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace zel {

class BoardScene;
class CardFace;
class CardFieldEntry;
class CardShadow;
class frmMain;
class frmZelBase;

// The board window the card windows work with, as it is when asked: a reload replaces it.
// Null, or empty, when there is none.
using BoardWindowSource = std::function<frmMain*()>;

// The top window of a card, the head of the T: dates, times, panel, Zel3 .. Zel12, the
// Complete and Removed flags and the buttons. It loads the card, owns the base window and
// both shadows, and is what the save works on.
class frmZelTop : public QWidget {
    Q_OBJECT
public:
    // `owner` is any widget of the main window; its menus are disabled while the card is
    // open, and so is the board window `board` gives, which gets the focus back when the card
    // closes. Without an owner the windows stand alone.
    frmZelTop(AppContext& ctx, QWidget* owner, BoardWindowSource board = {});
    ~frmZelTop() override;

    // Suspends the refresh, disables the board and main window, reads the card or sets a new
    // card's defaults, then fills the panel list, aliases and drop-down flags. Errors are
    // reported and leave the window as far as it got.
    void load();
    void setCardColour(long colour);
    long cardColour() const;
    // Places the four windows over the main window, shows them and puts the focus on "X".
    void placeAndShow();
    // The open card as the save takes it.
    CardForm form() const;
    // "X": clears the open-card mark and closes without saving. False when the mark could
    // not be cleared (the error is reported and the card stays open).
    bool exitNoChange();
    // The program is closing: a card with changes asks whether to save them (Yes saves, No
    // discards, Cancel keeps the card and the program open). True when the card is closed.
    bool closeForExit();
    // Closed, and waiting to be deleted.
    bool closing() const { return closing_; }

    // The work of "R" and "P"; without it a button is disabled and says it is not available
    // yet. Set before load(). "R" opens the replicate window unless replaced.
    std::function<void()> replicate, printCard;
    // A right click on "P": the card's stored details as a text file. Set before load().
    std::function<void()> writeCardDetails;
    // "Find" beside the postcode: the address found for it, after any message was shown.
    std::function<std::optional<PostcodeAddress>(const QString& postcode)> findPostcode;
    // A right click on "R" by a user who may: the Transfer window for this card. Set before
    // load().
    std::function<void()> transfer;
    // A transfer that marked this card complete or removed: the boxes show it.
    void markTransferred(const TransferOutcome& transfer);

    frmZelBase* base() const;
    QWidget* topShadow() const;
    QWidget* baseShadow() const;
    BoardScene* boardScene() const;
    int cardHeight() const { return cardHeight_; }

    void hideWindows();  // all four windows, shadows too
    void showWindows();  // the shadows, the top and the base window again
    void closeWindows(); // unload all four; shows the hidden card button again

signals:
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    // Sizes and places every control from its font and text, and the base window with it;
    // again whenever the captions or the panel names change.
    void layOut();
    void disableOwner();
    void apply(const CardLoad& v);
    void fillLists();
    void applyLabelColours();
    void placeFollowers();
    bool countsAsLeave(QFocusEvent* event) const;
    bool isNewCard() const;
    bool exitPressed() const;
    void leaveZel12();
    void focusBase();
    void onFindPostcode();
    void startDateDone();
    void onDone();
    // Saves the card, asking the save's questions and doing what it asks of the windows.
    SaveOutcome save();
    void act(CardWindowsAction action, const CardForm& form);
    void onPictureDoubleClick();
    void openReplicate();
    // Runs one of "P"'s outputs with the four buttons hidden, as the printed card has none.
    void printWith(const std::function<void()>& output);
    void unload();

    AppContext& ctx_;
    QPointer<QWidget> owner_;
    BoardWindowSource board_;
    QPointer<BoardScene> scene_;
    std::vector<QPointer<QWidget>> disabled_;
    QPointer<frmZelBase> base_;
    QPointer<CardShadow> topShadow_, baseShadow_;
    CardFieldEntry* topEntry_ = nullptr;
    CardFieldEntry* baseEntry_ = nullptr;

    CardFace* picZelTop_ = nullptr;
    QDateEdit *dtpStartDate_ = nullptr, *dtpEndDate_ = nullptr;
    QTimeEdit *dtpStartTime_ = nullptr, *dtpEndTime_ = nullptr;
    QComboBox* cboPanel_ = nullptr;
    QComboBox* cboTop_ = nullptr;
    QLabel* lblZel12_ = nullptr;
    QCheckBox *Check1_ = nullptr, *Check2_ = nullptr;
    QPushButton *btnExit_ = nullptr, *btnReplicate_ = nullptr, *btnPrint_ = nullptr,
                *btnDone_ = nullptr, *cmdPca_ = nullptr;
    QLineEdit *txtZelRef_ = nullptr, *txtOwning_Panel_ = nullptr, *txtZel_Start_ = nullptr,
              *txtZel_End_ = nullptr, *txtStart_time_ = nullptr, *txtEnd_Time_ = nullptr,
              *txtYcoord_ = nullptr;
    std::array<QLineEdit*, kLastTopField - kFirstField + 1> fields_{};
    std::array<bool, kFieldCount> dropDowns_{};

    bool completedAtOpen_ = false, removedAtOpen_ = false;
    int cardHeight_ = 0;
    QString rowStamp_;
    CardForm formAtOpen_;
    bool moveHooked_ = false;
    bool closing_ = false;
};

} // namespace zel
