#pragma once

#include "core/AppContext.h"
#include "settings/SettingsForm.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace zel {

// The project settings dialog: panels, colours, time banding, sort order, aliases and the
// organisation, one tab each. Its controls are named as their arrays and indexes (tab x 100 +
// row): "txtMain_0", "chkMain_201", "cboMain_301", "lblMain_7", "cmdMain_1". Each box is
// checked as it is left; OK checks the whole, stores it and reloads the board; Cancel stores
// nothing. Shown modal; a dialog whose load failed (loaded() false) has said so already.
class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(AppContext& ctx, QWidget* parent = nullptr);

    bool loaded() const { return loaded_; }

    QLineEdit* txtMain(int index) const { return txt_.value(index); }
    QCheckBox* chkMain(int index) const { return chk_.value(index); }
    QComboBox* cboMain(int index) const { return cbo_.value(index); }
    QLabel* lblMain(int index) const { return lbl_.value(index); }
    QPushButton* cmdMain(int index) const { return cmd_.value(index); }
    QFrame* fraMain(int index) const { return fra_.value(index); }
    QTabBar* tbsMain() const { return tbsMain_; }

    // The dialog's values as the controls hold them now.
    const SettingsForm& form();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override; // Cancel, Escape outside a box, or the window closed

private:
    void build();
    void buildPanels(QFrame* frame);
    void buildColours(QFrame* frame);
    void buildTimeBanding(QFrame* frame);
    void buildSortOrder(QFrame* frame);
    void buildAliases(QFrame* frame);
    void buildOrganisation(QFrame* frame);
    void buildButtons();
    QLabel* addLabel(QFrame* frame, int index, const QString& text, int x, int row, int width);
    QLineEdit* addBox(QFrame* frame, int index, int x, int row, int width);
    QCheckBox* addCheck(QFrame* frame, int index, const QString& text, int x, int row, int width);
    QComboBox* addCombo(QFrame* frame, int index, int x, int row, int width);

    void load();
    void fill();
    void collect();
    void showSwatch(int index);
    void showTab(int tab);
    // Shows the tab of a control and gives it the focus.
    void focusControl(QWidget* control);

    bool keyPressed(int box, QLineEdit* edit, QKeyEvent* event); // true when dealt with
    void checkBox(int box);
    void checkBoxLeft(int index);
    void comboClicked(int index, int entry);
    void colourClicked(int index);
    void okClicked();
    void clearClicked();

    AppContext& ctx_;
    SettingsForm form_;
    SettingsFields fields_;
    bool loaded_ = false;
    QString remembered_; // the text of the box that last got the focus, for Escape
    bool cancelling_ = false;
    bool checking_ = false; // a message of a box's check is open
    QTabBar* tbsMain_ = nullptr;
    QHash<int, QLineEdit*> txt_;
    QHash<int, QCheckBox*> chk_;
    QHash<int, QComboBox*> cbo_;
    QHash<int, QLabel*> lbl_;
    QHash<int, QPushButton*> cmd_;
    QHash<int, QFrame*> fra_;
};

} // namespace zel
