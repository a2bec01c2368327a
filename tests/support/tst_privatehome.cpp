/*
 * Checks that the test's home, and each settings and data path the program writes, lie under the
 * temporary folder and outside the user's real home.
 */
#include "TestDataFolder.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

// A test's data and settings files lie in a home of its own, never in the user's.
class TestPrivateHome : public QObject {
    Q_OBJECT

    static QString usersHome() {
        // Reads the password database rather than HOME, so it still finds the real home after HOME
        // is redirected.
        const passwd* user = getpwuid(getuid());
        return user ? QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir)) : QString();
    }
    // The added slash keeps /tmp/ab from counting as inside /tmp/a.
    static bool inside(const QString& path, const QString& folder) {
        return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
    }

private slots:
    void filesStayInTheTestsOwnHome() {
        const QString home = QDir::homePath();
        QVERIFY2(QDir::cleanPath(home) != usersHome(), qPrintable(home));
        QVERIFY2(inside(home, QDir::tempPath()), qPrintable(home));
        // Elements initialise in order, so the first AppDataLocation is read before test mode is
        // on and the later ones after.
        const QString paths[] = {
            zel::IniSettingsStore().filePath(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            UseEmptyTestDataFolder(),
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
        };
        for (const QString& path : paths) {
            QVERIFY2(inside(path, home), qPrintable(path));
            if (!usersHome().isEmpty()) QVERIFY2(!inside(path, usersHome()), qPrintable(path));
        }
    }
};

QTEST_GUILESS_MAIN(TestPrivateHome)
#include "tst_privatehome.moc"
