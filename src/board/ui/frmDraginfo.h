#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace zel {

// The small borderless window that names the panel under a dragged card while the board
// is scrolled down, so the panel's own name label may be out of sight.
class frmDraginfo : public QWidget {
    Q_OBJECT
public:
    explicit frmDraginfo(QWidget* parent = nullptr);

    // Shows `name` on `colour` with the window's top left at `globalPos` (pixels).
    void showPanel(const QString& name, const QColor& colour, const QPoint& globalPos);
    QString text() const;

private:
    QLabel* draglabel_;
};

} // namespace zel
