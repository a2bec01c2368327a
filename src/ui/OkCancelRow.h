#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel {

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

struct OkCancelRow {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* layout; // the buttons at its right; room at its left for more
};

// OK, the default, with Cancel at its right, named as the window names them. The caller
// places the row and connects the buttons.
inline OkCancelRow MakeOkCancelRow(QWidget* window, const char* okName = "cmdOK",
                                   const char* cancelName = "cmdCancel") {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), window);
    ok->setObjectName(QString::fromLatin1(okName));
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

// The user windows' layout: their frame above, and OK (cmdMain_1, the default) with Cancel
// (cmdMain_0) at its right, at the bottom right of the window.
inline OkCancelButtons LayOutWithOkCancel(QWidget* window, QWidget* frame) {
    const OkCancelRow row = MakeOkCancelRow(window, "cmdMain_1", "cmdMain_0");
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(frame);
    layout->addLayout(row.layout);
    return {row.ok, row.cancel};
}

} // namespace zel
