/*
 * Sends addresses to the desktop through one replaceable function, and warns the user when that
 * function reports it could not open one.
 */
#include "core/UrlOpener.h"

#include "core/Prompter.h"

#include <QDesktopServices>

namespace zel {

UrlOpener::UrlOpener() : open_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

UrlOpener::Open UrlOpener::replace(Open open) {
    // After the swap the parameter holds the previous function, which is returned so a test can
    // put it back.
    std::swap(open_, open);
    return open;
}

UrlOpener& DesktopOpener() {
    static UrlOpener opener;
    return opener;
}

void OpenOrSay(Prompter& prompter, const QUrl& url, const QString& what) {
    if (DesktopOpener().open(url)) return;
    prompter.message(QStringLiteral("Nothing on this computer could open ") + what +
                         QStringLiteral("\nSet up a program for it on your desktop, or open it "
                                        "yourself."),
                     QStringLiteral("ZelCards"), Prompter::Warning);
}

} // namespace zel
