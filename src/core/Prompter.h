#pragma once

#include "core/PrinterSetup.h"

#include <QString>
#include <optional>

namespace zel {

struct PromptCall;

// Every message box, question, input box and file, colour or printer dialog goes through this
// seam with its exact text, title, icon and buttons, so tests can script the answers.
class Prompter {
public:
    enum Icon { NoIcon, Information, Warning, Critical, Question };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Retry = 0x10, Abort = 0x20, Ignore = 0x40 };

    virtual ~Prompter() = default;

    // Returns the button pressed. An empty title shows the program's name, as a message
    // box without a title of its own does.
    virtual int message(const QString& text, const QString& title = {}, Icon icon = NoIcon,
                        int buttons = Ok) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText = {}) = 0;
    // File dialogs: the chosen path, or empty when cancelled. `filter` is in Qt's form
    // ("Projects (*.mdb)").
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& filter) = 0;
    // A colour as a Windows colour number, the dialog showing `initial`; nullopt when cancelled.
    virtual std::optional<long> chooseColour(long initial, const QString& title) = 0;
    // The printer dialog, opening on `initial`: the printer, orientation and paper chosen, or
    // nullopt when cancelled.
    virtual std::optional<PrinterSetup> setUpPrinter(const PrinterSetup& initial,
                                                     const QString& title) = 0;
    virtual void beep() = 0;

    // Shows a message that plain code handed back as a value; returns the button pressed.
    int show(const PromptCall& call);
};

// A message box as plain code asks for it: the caller shows it through the Prompter.
struct PromptCall {
    QString text, title;
    Prompter::Icon icon = Prompter::NoIcon;
    int buttons = Prompter::Ok;

    bool operator==(const PromptCall&) const = default;
};

inline int Prompter::show(const PromptCall& call) {
    return message(call.text, call.title, call.icon, call.buttons);
}

} // namespace zel
