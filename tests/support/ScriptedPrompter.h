#pragma once

#include "core/Prompter.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

// Records every prompt and answers from a queue; with the queue empty a message gets its
// first button (OK or Yes), an input or dialog is cancelled. `whileNextMessage` runs once, as
// the next message comes up: what another user does while this one reads it.
class ScriptedPrompter : public zel::Prompter {
public:
    struct Call {
        QString kind; // "message", "input", "open", "save", "colour", "printer", "beep"
        QString text;
        QString title;
        int icon = 0;
        int buttons = 0;
    };

    QList<Call> calls;
    QQueue<QVariant> answers;
    std::function<void()> whileNextMessage;

    int message(const QString& text, const QString& title, Icon icon, int buttons) override {
        if (whileNextMessage) std::exchange(whileNextMessage, nullptr)();
        calls.append({QStringLiteral("message"), text, title, icon, buttons});
        if (!answers.isEmpty())
            return answers.dequeue().toInt();
        for (int b : {Ok, Yes, Retry, Abort, No, Cancel, Ignore})
            if (buttons & b)
                return b;
        return Ok;
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString&) override {
        calls.append({QStringLiteral("input"), prompt, title});
        if (answers.isEmpty() || answers.head().isNull()) {
            if (!answers.isEmpty())
                answers.dequeue();
            return std::nullopt;
        }
        return answers.dequeue().toString();
    }
    QString openFile(const QString& title, const QString& folder, const QString& filter) override {
        calls.append({QStringLiteral("open"), folder + QLatin1Char('|') + filter, title});
        return answers.isEmpty() ? QString() : answers.dequeue().toString();
    }
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override {
        calls.append({QStringLiteral("save"), folder + QLatin1Char('|') + filter, title});
        return answers.isEmpty() ? QString() : answers.dequeue().toString();
    }
    std::optional<long> chooseColour(long initial, const QString& title) override {
        calls.append({QStringLiteral("colour"), QString::number(initial), title});
        if (answers.isEmpty())
            return std::nullopt;
        return long(answers.dequeue().toLongLong());
    }
    // Answered by a queued PrinterSetup (QVariant::fromValue); anything else cancels.
    std::optional<zel::PrinterSetup> setUpPrinter(const zel::PrinterSetup& initial,
                                                  const QString& title) override {
        calls.append({QStringLiteral("printer"), initial.printerName, title});
        if (answers.isEmpty())
            return std::nullopt;
        const QVariant answer = answers.dequeue();
        if (!answer.canConvert<zel::PrinterSetup>())
            return std::nullopt;
        return answer.value<zel::PrinterSetup>();
    }
    void beep() override { calls.append({QStringLiteral("beep"), {}, {}}); }

    // The texts of the messages shown, in order.
    QStringList messages() const {
        QStringList out;
        for (const Call& c : calls)
            if (c.kind == QLatin1String("message"))
                out << c.text;
        return out;
    }
    QStringList titles() const {
        QStringList out;
        for (const Call& c : calls)
            if (c.kind == QLatin1String("message"))
                out << c.title;
        return out;
    }
};
