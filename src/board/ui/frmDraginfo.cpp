/*
 * A small frameless tool window, 1500 by 500 twips, that shows a panel's name on that panel's
 * colour at a global screen position. It never takes focus or activation, and mouse events pass
 * through it to the windows beneath. Repeated showPanel calls recolour, rename and move it, and
 * show it only the first time.
 */
#include "frmDraginfo.h"

#include "core/Twips.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zel {

namespace {
const QSize kSize(Twips::toPixels(1500), Twips::toPixels(500));
} // namespace

frmDraginfo::frmDraginfo(QWidget* parent)
    // A tool window stays out of the task bar and above the board it describes.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmDraginfo"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Mouse events pass through to the board underneath, so the window does not catch the drag it
    // labels.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kSize);
    draglabel_ = new QLabel(this);
    draglabel_->setObjectName(QStringLiteral("draglabel"));
    draglabel_->setAlignment(Qt::AlignCenter);
    draglabel_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(draglabel_);
}

void frmDraginfo::showPanel(const QString& name, const QColor& colour, const QPoint& globalPos) {
    QPalette p = draglabel_->palette();
    p.setColor(QPalette::Window, colour);
    draglabel_->setPalette(p);
    draglabel_->setText(name);
    move(globalPos);
    // Once the window is visible, later calls only update it in place.
    if (!isVisible()) show();
}

QString frmDraginfo::text() const {
    return draglabel_->text();
}

} // namespace zel
