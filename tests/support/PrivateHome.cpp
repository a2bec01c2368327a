// Every test program runs in a home folder of its own, made before main() and removed after
// it. Two test programs running at once (ctest -j) would otherwise share the user's data and
// settings files and change them under each other, and a test could read or change the files
// of the user who runs it. The programs a test starts inherit the folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

class PrivateHome {
public:
    PrivateHome() {
        if (!dir_.isValid())
            qFatal("cannot make a home folder for the test: %s", qPrintable(dir_.errorString()));
        const QByteArray home = QFile::encodeName(dir_.path());
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
    }

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/zelcards-test-home-XXXXXX")};
};

// Made during static initialisation, before any QApplication reads the environment.
const PrivateHome home;

} // namespace
