#pragma once

#include "core/AppContext.h"
#include "board/BoardLayout.h"

#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QLineEdit;

namespace zel {

class BoardScene;

// The board window, the one child of the main window: the viewport picOutside over the
// board scene, with its scroll bars hsbmain and vsbmain. Its load reads the settings and
// builds the board; a reload replaces the whole window.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(AppContext& ctx, QWidget* parent = nullptr);
    ~frmMain() override;

    // Builds the panels, lines and labels of the loaded settings, arranges them for the
    // window's size and fills them with cards. Part of the board load; throws DbError.
    void buildBoard();
    // Shows the texts and titles the last load produced.
    void applyTexts();

    BoardScene* boardScene() const { return scene_; }
    QGraphicsScene* scene() const;
    QGraphicsView* view() const { return view_; }
    const ScrollRanges& scrollRanges() const { return bars_; }

    // The focus sink the card windows give the focus to when they close; it releases the
    // refresh.
    QLineEdit* txtDummy() const { return txtDummy_; }
    // Scrolls the board for a wheel turn of `rotation` (120 a notch, positive away from
    // the user); `keys`, `x` and `y` are the wheel message's other values.
    void mousewheel(int keys, int rotation, int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeBoard();
    void applyScrollRanges();
    // With Ignore Panel 1, panel 1 follows the horizontal scroll so it stays at the left.
    void keepPanelOneInView();

    AppContext& ctx_;
    BoardScene* scene_;
    QGraphicsView* view_;
    QLineEdit* txtDummy_;
    ScrollRanges bars_;
};

} // namespace zel
