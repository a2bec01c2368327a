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

enum class ButtonOrder { OkFirst, CancelFirst };

// OK, the default, and Cancel at the right of a row, named as the window names them; OK
// first unless the window tabs to Cancel first. The caller places the row and connects the
// buttons.
inline OkCancelRow MakeOkCancelRow(QWidget* window, const char* okName = "cmdOK",
                                   const char* cancelName = "cmdCancel",
                                   ButtonOrder order = ButtonOrder::OkFirst) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), window);
    ok->setObjectName(QString::fromLatin1(okName));
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    const bool okFirst = order == ButtonOrder::OkFirst;
    row->addWidget(okFirst ? ok : cancel);
    row->addWidget(okFirst ? cancel : ok);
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
