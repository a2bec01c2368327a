#pragma once

#include "bulk/FindCriteria.h"
#include "core/AppContext.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zel {

class FoundCardsModel;

// The Find window: words joined with And and Or, searched among the board date's cards or
// all cards, the matches listed in a grid whose rows open their card. The board and the main
// window stay disabled while it is open, the cards opened from it usable; it searches again
// when such a card closes.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    // `board` gives the board window as it is when asked; a reload replaces it.
    frmSearch(AppContext& ctx, QWidget* mainWindow, std::function<QWidget*()> board);
    ~frmSearch() override;

    // Runs the search with the criteria built so far: origin 1 (Find) tells the count,
    // origin 2 (a card window closed) only refreshes the grid.
    void letsSearch(int origin);
    // A card opened from the grid has closed: the window comes back and searches again.
    void cardClosed();

    QLabel* lblMain() const { return lblMain_; }
    QRadioButton* optThis() const { return optThis_; }
    QRadioButton* optAll() const { return optAll_; }
    QCheckBox* Check1() const { return Check1_; }
    QLineEdit* txtMain() const { return txtMain_; }
    QPushButton* cmdAnd() const { return cmdAnd_; }
    QPushButton* cmdOr() const { return cmdOr_; }
    QPushButton* cmdClear() const { return cmdClear_; }
    QPushButton* cmdMain() const { return cmdMain_; }
    QLabel* lblCriteria() const { return lblCriteria_; }
    QTableView* grid() const { return grid_; }
    const FindCriteria& criteria() const { return criteria_; }

signals:
    // A row was clicked: the card `ref` is to be opened in `colour`.
    void cardOpenRequested(int ref, long colour);

protected:
    void changeEvent(QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void buildControls();
    FindScope scope() const;
    // Shows a refusal of the criteria, or hides the grid after a word was added.
    void afterWord(const std::optional<PromptCall>& refusal);
    void andClicked();
    void orClicked();
    void findClicked();
    void clearClicked();
    void rowClicked(const QModelIndex& index);
    void disableOwners();
    void enableOwners();
    void focusWord();

    AppContext& ctx_;
    QPointer<QWidget> main_;
    std::function<QWidget*()> board_;
    std::vector<QPointer<QWidget>> disabled_;
    FindCriteria criteria_;
    FoundCardsModel* model_;
    bool closed_ = false;

    QLabel *lblMain_, *lblCriteria_;
    QRadioButton *optThis_, *optAll_;
    QCheckBox* Check1_;
    QLineEdit* txtMain_;
    QPushButton *cmdAnd_, *cmdOr_, *cmdClear_, *cmdMain_;
    QTableView* grid_;
};

} // namespace zel
