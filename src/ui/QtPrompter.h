/*
 * Declares the Prompter that puts up the desktop's own message boxes, input, file, colour and
 * printer dialogs, each parented to whichever window is active.
 */
#pragma once

#include "core/Prompter.h"

class QWidget;

namespace zel {

// The desktop's own message boxes and dialogs.
class QtPrompter : public Prompter {
public:
    // Returns the Prompter's flag for the button pressed, or a fallback among the offered ones.
    int message(const QString& text, const QString& title, Icon icon, int buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<long> chooseColour(long initial, const QString& title) override;
    std::optional<PrinterSetup> setUpPrinter(const PrinterSetup& initial,
                                             const QString& title) override;
    void beep() override;

private:
    // The window that owns each dialog.
    QWidget* parent() const;
};

} // namespace zel
