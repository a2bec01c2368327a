#pragma once

#include "app/AppContext.h"

#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QLabel;

namespace zel {

// The board window, the one child of the main window. Its load reads the settings and
// builds the board; a reload replaces the whole window.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the texts and titles the last load produced.
    void applyTexts();
    QGraphicsView* view() const { return view_; }
    QGraphicsScene* scene() const { return scene_; }

private:
    AppContext& ctx_;
    QGraphicsScene* scene_;
    QGraphicsView* view_;
    QLabel* lblSystem_;
    QLabel* lblSystemShadow_;
};

} // namespace zel
