#pragma once

#include "core/AppContext.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zel {

// The insert, delete and move dialog of the panels. Modeless: the board stays usable behind
// it. A refused choice leaves it open; a completed one closes it once the board reload has
// been asked for.
class frmPanelIDM : public QDialog {
    Q_OBJECT
public:
    // `panel` is the panel whose label was right-clicked, the number first offered.
    frmPanelIDM(AppContext& ctx, int panel, QWidget* parent = nullptr);

    // Offers `panel` again, after a right-click on another label while the dialog is open.
    void offerPanel(int panel);

    QGroupBox* fraIDM() const { return fraIDM_; }
    // 0 insert before, 1 delete, 2 move to before.
    QRadioButton* optMain(int index) const { return optMain_[size_t(index)]; }
    QLineEdit* txtMain() const { return txtMain_; }
    QLineEdit* txtPan() const { return txtPan_; }
    QLabel* lblMain() const { return lblMain_; }
    // 1 OK, 0 Exit.
    QPushButton* cmdMain(int index) const { return cmdMain_[size_t(index)]; }

private:
    void choiceClicked(int index);
    void okClicked();

    AppContext& ctx_;
    QGroupBox* fraIDM_;
    std::array<QRadioButton*, 3> optMain_{};
    QLineEdit* txtMain_;
    QLineEdit* txtPan_;
    QLabel* lblMain_;
    std::array<QPushButton*, 2> cmdMain_{};
};

} // namespace zel
