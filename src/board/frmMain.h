#pragma once

#include "app/AppContext.h"
#include "board/BoardLayout.h"

#include <QWidget>

class QGraphicsScene;
class QGraphicsView;

namespace zel {

class BoardScene;

// The board window, the one child of the main window: the viewport picOutside over the
// board scene, with its scroll bars hsbmain and vsbmain. Its load reads the settings and
// builds the board; a reload replaces the whole window.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(AppContext& ctx, QWidget* parent = nullptr);

    // Builds the panels, lines and labels of the loaded settings, arranges them for the
    // window's size and fills them with cards. Part of the board load; throws DbError.
    void buildBoard();
    // Shows the texts and titles the last load produced.
    void applyTexts();

    BoardScene* boardScene() const { return scene_; }
    QGraphicsScene* scene() const;
    QGraphicsView* view() const { return view_; }
    const ScrollRanges& scrollRanges() const { return bars_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeBoard();
    void applyScrollRanges();

    AppContext& ctx_;
    BoardScene* scene_;
    QGraphicsView* view_;
    ScrollRanges bars_;
};

} // namespace zel
