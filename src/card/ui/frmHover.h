#pragma once

#include "card/HoverList.h"
#include "core/AppContext.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace zel {

// Set Hover Text: the user picks up to six fields, one at a time, for the cards' tooltips.
// OK stores the list in the user's options and loads the board again; Cancel leaves the
// list as it was.
class frmHover : public QDialog {
    Q_OBJECT
public:
    frmHover(AppContext& ctx, QWidget* parent);

    QComboBox* cboHover() const { return cboHover_; }
    QLabel* lblChoice() const { return lblChoice_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdClear() const { return cmdClear_; }

private:
    void picked(int index);
    void clear();
    void ok();

    AppContext& ctx_;
    std::vector<HoverChoice> choices_;
    HoverPicks picks_;
    QLabel* lblInst_;
    QLabel* lblChoice_;
    QComboBox* cboHover_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdClear_;
};

} // namespace zel
