/*
 * Carries out the program's prompts with Qt's standard dialogs, each parented to the active
 * window. Message boxes translate between the Prompter's button flags and Qt's standard buttons in
 * both directions through one table. Every dialog has its own way of saying it was cancelled: a
 * null optional, an empty file name, or a fallback button from message.
 */
#include "QtPrompter.h"

#include "core/WinColour.h"
#include "ui/Printers.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace zel {

namespace {

const QString kProgramName = QStringLiteral("ZelCards");

// An empty title shows the program's name instead.
QString titleOr(const QString& title) { return title.isEmpty() ? kProgramName : title; }

} // namespace

// Null when no window of the application is active; the dialogs then open with no parent.
QWidget* QtPrompter::parent() const { return QApplication::activeWindow(); }

int QtPrompter::message(const QString& text, const QString& title, Icon icon, int buttons) {
    static const struct {
        int ours;
        QMessageBox::StandardButton qt;
    } map[] = {{Ok, QMessageBox::Ok},       {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes},
               {No, QMessageBox::No},       {Retry, QMessageBox::Retry},   {Abort, QMessageBox::Abort},
               {Ignore, QMessageBox::Ignore}};
    QMessageBox box(parent());
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    switch (icon) {
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        break;
    default:
        break;
    }
    // Only flags listed in the map carry over; when none does, the box shows OK alone.
    QMessageBox::StandardButtons qtButtons;
    for (const auto& m : map)
        if (buttons & m.ours)
            qtButtons |= m.qt;
    box.setStandardButtons(qtButtons ? qtButtons : QMessageBox::StandardButtons(QMessageBox::Ok));
    const int pressed = box.exec();
    for (const auto& m : map)
        if (pressed == m.qt)
            return m.ours;
    // Reached when the result matches no mapped button. Cancel is returned when the caller offered
    // it, then No, and otherwise Ok.
    return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent(), titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
    // A dismissed dialog gives no value, which is distinct from an empty string that was accepted.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompter::openFile(const QString& title, const QString& folder, const QString& filter) {
    // An empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent(), title, folder, filter);
}

QString QtPrompter::saveFile(const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getSaveFileName(parent(), title, folder, filter);
}

std::optional<long> QtPrompter::chooseColour(long initial, const QString& title) {
    const QColor start = WinColour(initial).toQColor();
    const QColor c = QColorDialog::getColor(start, parent(), title);
    // Qt returns an invalid colour on cancel; otherwise the colour is converted back to the
    // Windows colour value.
    if (!c.isValid())
        return std::nullopt;
    return WinColour::fromQColor(c).value();
}

std::optional<PrinterSetup> QtPrompter::setUpPrinter(const PrinterSetup& initial,
                                                     const QString& title) {
    // The initial set-up is applied before the dialog so the user starts from it. The printer is
    // read back only on acceptance.
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSetup(initial, printer);
    QPrintDialog dialog(&printer, parent());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PrinterSetupOf(printer);
}

void QtPrompter::beep() { QApplication::beep(); }

} // namespace zel
