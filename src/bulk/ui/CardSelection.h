#pragma once

#include "core/AppContext.h"

#include <QDate>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QDialog;
class QLabel;
class QWidget;

namespace zel {

// What the dialogs that select cards by panel and by a range of start dates share.

// Names and titles `dialog` as a fixed-size modal dialog, holds the board's refresh off
// while it is open and returns the panels to choose from; a failure to read them is
// reported under `loadContext` and leaves the list empty.
QStringList OpenCardSelectionDialog(QDialog& dialog, AppContext& ctx, const QString& name,
                                    const QString& title, const QString& loadContext);

// The panel choice: `entries` with "All" shown while none is chosen.
QComboBox* MakePanelChoice(QWidget* parent, const QString& name, const QStringList& entries);

// The "From" and "To" start-date pickers, both on the board's date. Leaving "To" before
// "From" warns under the dialog's `title`.
struct DateRangePickers {
    QLabel *lblFrom = nullptr, *lblTo = nullptr;
    QDateEdit *from = nullptr, *to = nullptr;
};
DateRangePickers MakeDateRangePickers(QWidget* parent, AppContext& ctx, const QString& title);

} // namespace zel
