#pragma once

#include "bulk/Reanalyse.h"
#include "core/AppContext.h"

#include <QDialog>
#include <chrono>

class QComboBox;
class QPushButton;

namespace zel {

// "Re Analyse the Data": the choice of the field the board is regrouped by. Modeless; it
// holds the refresh off from its loading, and OK gives it back once the board is regrouped.
class frmFlip : public QDialog {
    Q_OBJECT
public:
    explicit frmFlip(AppContext& ctx, QWidget* parent = nullptr);

    // The pause of the first re-analysis since the project was opened.
    void setFirstUsePause(std::chrono::milliseconds pause) { firstUsePause_ = pause; }

    QComboBox* cboFlip() const { return cboFlip_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void onOk();

    AppContext& ctx_;
    std::vector<FastCreateField> fields_;
    std::chrono::milliseconds firstUsePause_{2000};
    bool working_ = false; // the pause lets events run: the window stays until OK is done
    QComboBox* cboFlip_ = nullptr;
    QPushButton *cmdOK_ = nullptr, *cmdCancel_ = nullptr;
};

} // namespace zel
