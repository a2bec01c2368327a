#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel {

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// The user windows' layout: their frame above, and OK (cmdMain_1, the default) with Cancel
// (cmdMain_0) at its right, at the bottom right of the window.
inline OkCancelButtons LayOutWithOkCancel(QWidget* window, QWidget* frame) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QStringLiteral("cmdMain_0"));
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), window);
    ok->setObjectName(QStringLiteral("cmdMain_1"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    return {ok, cancel};
}

} // namespace zel
