#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace zel {

class Prompter;

// The one way the program hands an address, a mail address, a file or a folder to the
// desktop, which opens it with the program set up for it. Nothing is ever passed to a shell
// or a command line. Tests replace what it does to see the addresses without opening them.
class UrlOpener {
public:
    using Open = std::function<bool(const QUrl&)>;

    UrlOpener(); // the desktop's services
    bool open(const QUrl& url) const { return open_(url); }
    // Returns what it did before, for a test to put back.
    Open replace(Open open);

private:
    Open open_;
};

// The program's opener: like the desktop it stands for, there is one for the whole run.
UrlOpener& DesktopOpener();

// Opens `url`; when nothing on the desktop can, tells the user so, naming it as `what`.
void OpenOrSay(Prompter& prompter, const QUrl& url, const QString& what);

} // namespace zel
