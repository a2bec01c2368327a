#pragma once

#include "card/CardSave.h"
#include "card/Replicate.h"
#include "core/AppContext.h"

#include <QDialog>
#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zel {

// "Replicate a ZelCard": adds copies of the open card on a schedule of dates. Modal over the
// card windows, which it reads when it opens and does not save.
class frmReplicate : public QDialog {
    Q_OBJECT
public:
    frmReplicate(AppContext& ctx, const CardForm& card, QWidget* parent = nullptr);

    // After a run that added copies of a completed card: the colour the card windows take.
    std::optional<long> cardColour() const { return cardColour_; }
    // The request as the controls hold it.
    ReplicateRequest request() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    // Places every control at its place in twips, moved on where its text is wider.
    void layOut();
    void optionChosen(int index);
    bool countKey(QKeyEvent* event); // true when the key was dealt with
    void countLeft();
    void onOk();

    AppContext& ctx_;
    CardForm card_;
    std::optional<long> cardColour_;
    std::array<QRadioButton*, kRepeatOptions> optRep_{};
    QButtonGroup* options_ = nullptr;
    QLineEdit *txtDays_ = nullptr, *txtOccs_ = nullptr;
    QDateEdit* DTPickerRep_ = nullptr;
    QLabel *lblDate_ = nullptr, *lblOccs_ = nullptr;
    QCheckBox *chkRep_ = nullptr, *chkRep2_ = nullptr;
    QPushButton *cmdOk_ = nullptr, *cmdCancel_ = nullptr;
    bool checkingCount_ = false; // the count box's message is open
    bool optionClicked_ = false;
};

} // namespace zel
