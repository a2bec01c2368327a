#pragma once

#include "core/Prompter.h"

#include <QList>

namespace zel {

// For runs with nobody to answer (the headless board, benchmarks): every message is kept
// and gets its first button; inputs and dialogs are cancelled.
class UnattendedPrompter : public Prompter {
public:
    struct Shown {
        QString title;
        QString text;
    };
    QList<Shown> shown;

    int message(const QString& text, const QString& title, Icon, int buttons) override {
        shown.append({title, text});
        for (int b : {Ok, Yes, Retry, Abort, No, Cancel, Ignore})
            if (buttons & b)
                return b;
        return Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<long> chooseColour(long, const QString&) override { return std::nullopt; }
    std::optional<PrinterSetup> setUpPrinter(const PrinterSetup&, const QString&) override {
        return std::nullopt;
    }
    void beep() override {}
};

} // namespace zel
