#include "frmMain.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QVBoxLayout>

namespace zel {

namespace {

QColor windowsColour(long value) {
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

} // namespace

frmMain::frmMain(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The title with its shadow: the shadow label sits behind, offset down and right.
    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("picTitle"));
    title->setMinimumHeight(34);
    lblSystemShadow_ = new QLabel(title);
    lblSystemShadow_->setObjectName(QStringLiteral("lblSystemShadow"));
    lblSystem_ = new QLabel(title);
    lblSystem_->setObjectName(QStringLiteral("lblSystem"));
    QFont f = font();
    f.setPointSize(14);
    f.setBold(true);
    for (QLabel* l : {lblSystemShadow_, lblSystem_}) {
        l->setFont(f);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    lblSystemShadow_->setStyleSheet(QStringLiteral("color: #808080"));
    lblSystemShadow_->move(12, 6);
    lblSystem_->move(10, 4);
    layout->addWidget(title);

    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("picBoard"));
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(view_, 1);
    applyTexts();
}

void frmMain::applyTexts() {
    setWindowTitle(ctx_.texts.BoardCaption.isEmpty() ? ctx_.session.ProjectPath : ctx_.texts.BoardCaption);
    for (QLabel* l : {lblSystemShadow_, lblSystem_}) {
        l->setText(ctx_.texts.SystemTitle);
        l->adjustSize();
    }
    const QColor back = windowsColour(ctx_.board.BackColour);
    view_->setBackgroundBrush(back);
}

} // namespace zel
