/*
 * Checks how server projects are named, opened, refused and copied, and how the window that asks
 * for a server address builds that address. The addresses test feeds rows of host, port, database
 * and user into ServerProjectName and compares the result with the expected name. Tests that need
 * a live server call ZEL_REQUIRE_TEST_SERVER first. They then build one ProjectFixture on the
 * server and a second, ordinary fixture whose context receives the opened project. The window test
 * drives frmServerProject with a lambda that records each name and password pair and returns a
 * flag the test flips to make opening succeed.
 */
#include "ProjectFixture.h"
#include "db/ProjectName.h"
#include "session/DailyBackup.h"
#include "session/ProjectCompact.h"
#include "session/ProjectFileOps.h"
#include "session/ProjectFiles.h"
#include "session/ui/frmServerProject.h"
#include "store/ProjectCopy.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zel;

class TestServerProject : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the pieces with the expected address. A port of 0 leaves the port out, and an
    // empty user leaves the user part out. A host starting with a slash moves into host and port
    // query values. An IPv6 host is wrapped in brackets unless it already has them. An at sign or
    // blank in the user or database is percent-escaped.
    void addresses_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("host") << "db.example" << 5432 << "plans"
                              << "ann"
                              << "postgresql://ann@db.example:5432/plans";
        QTest::newRow("no user, usual port") << "db.example" << 0 << "plans"
                                             << ""
                                             << "postgresql://db.example/plans";
        QTest::newRow("socket folder")
            << "/run/postgresql" << 5433 << "plans"
            << "ann"
            << "postgresql://ann@/plans?host=%2Frun%2Fpostgresql&port=5433";
        QTest::newRow("IPv6 address") << "fe80::1" << 5432 << "plans"
                                      << "ann"
                                      << "postgresql://ann@[fe80::1]:5432/plans";
        QTest::newRow("IPv6 address in brackets") << "[::1]" << 0 << "plans"
                                                  << ""
                                                  << "postgresql://[::1]/plans";
        QTest::newRow("characters that need escaping")
            << "db.example" << 0 << "north plans"
            << "ann@depot"
            << "postgresql://ann%40depot@db.example/north%20plans";
    }
    void addresses() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        // QTEST compares the built address with the row's "name" column.
        QTEST(ServerProjectName(host, port, database, user), "name");
    }

    // A local path counts as a project file and a server address does not. A missing local file is
    // reported missing, while a server address is not. ShownProjectName drops the password from
    // the address.
    void namesOfFilesAndServers() {
        QVERIFY(IsProjectFile(QStringLiteral("/srv/Week.mdb")));
        QVERIFY(!IsProjectFile(QStringLiteral("postgres://db/plans")));
        QVERIFY(ProjectFileMissing(QStringLiteral("/nowhere/Week.mdb")));
        QVERIFY(!ProjectFileMissing(QStringLiteral("postgresql://db/plans")));
        QCOMPARE(ShownProjectName(QStringLiteral("postgresql://ann:secret@db/plans")),
                 QStringLiteral("postgresql://ann@db/plans"));
    }

    // Opened from the menu: the board reloads on it, and the recent list keeps its address
    // without the password typed.
    void openingAServerProject() {
        ZEL_REQUIRE_TEST_SERVER();
        ProjectFixture server(ProjectOptions().onServer());
        ProjectFixture f;
        // A password is passed even though the fixture's server does not ask for one.
        QVERIFY(OpenServerProject(f.ctx, server.path, QStringLiteral("not asked for")));
        QCOMPARE(f.ctx.session.ProjectPath, server.path);
        // The opened address lands in the first recent-list slot.
        QCOMPARE(f.ctx.session.RecentProjects[0], server.path);
        QCOMPARE(f.requested("reload"), 1);
        // A successful open shows no prompt at all.
        QVERIFY(f.prompter.messages().isEmpty());

        // Backups and compaction are the server's: none is planned, and Compact says so.
        QVERIFY(!PlanDailyBackup(f.ctx));
        // An empty string from BackupBeforeBulkChange means no backup was made.
        QCOMPARE(BackupBeforeBulkChange(f.ctx), QString());
        CompactProject(f.ctx);
        // Compact explains itself through the prompter instead of compacting.
        QVERIFY(f.prompter.messages().first().contains(QLatin1String("server's business")));
    }

    // Save As from a server project writes the whole project into a file, in place of one
    // there, and leaves nothing else behind.
    void savedAsAFile() {
        ZEL_REQUIRE_TEST_SERVER();
        ProjectFixture server(ProjectOptions().onServer());
        // The inserted card gives ProjectDifference real content to compare, not just an empty
        // project.
        server.insertCard({{"Zel3", "Pemberton"}, {"Zel_memo", "blue door"}});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Copy.mdb"));
        // An older project is first copied to the target name, so CopyProjectFile has to replace
        // an existing file rather than create a new one.
        ProjectFixture older(ProjectOptions().at(QDateTime(QDate(2001, 1, 1), QTime(9, 0))));
        older.close();
        QVERIFY(QFile::copy(older.path, file));

        CopyProjectFile(server.path, file);
        Connection original, copy;
        original.open(server.path, Connection::Access::ReadOnly);
        copy.open(file, Connection::Access::ReadOnly);
        // An empty difference string means both projects hold the same content.
        QCOMPARE(ProjectDifference(original, copy), QString());
        // No file beginning with a tilde, hidden or not, is left in the folder after the copy.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void aServerThatCannotBeReachedLeavesTheProjectAlone() {
        ProjectFixture f;
        const QString before = f.ctx.session.ProjectPath;
        // A socket folder that does not exist makes the connection fail with no server at all, so
        // this test skips ZEL_REQUIRE_TEST_SERVER.
        QVERIFY(!OpenServerProject(
            f.ctx, QStringLiteral("postgresql:///plans?host=/nonexistent-folder"), QString()));
        // The failed attempt keeps the previous project, requests no reload and shows exactly one
        // message.
        QCOMPARE(f.ctx.session.ProjectPath, before);
        QCOMPARE(f.requested("reload"), 0);
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY(f.prompter.messages().first().contains(QLatin1String("cannot be opened")));
    }

    // The window hands over the address its fields make and stays for another try when the
    // opening fails.
    void theWindowOpensWhatItsFieldsName() {
        QStringList tried;
        bool opens = false;
        // The callback stands in for the real opener. It records "name|password" and returns
        // opens, so the test decides whether opening succeeds.
        frmServerProject w([&](const QString& name, const QString& password) {
            tried << name + QLatin1Char('|') + password;
            return opens;
        });
        w.show();
        w.findChild<QLineEdit*>(QStringLiteral("txtHost"))->setText(QStringLiteral("db.example"));
        w.findChild<QSpinBox*>(QStringLiteral("spnPort"))->setValue(5433);
        w.findChild<QLineEdit*>(QStringLiteral("txtUser"))->setText(QStringLiteral("ann"));
        w.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("pw"));
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ok->click(); // no database named: nothing to try
        QVERIFY(tried.isEmpty());
        w.findChild<QLineEdit*>(QStringLiteral("txtDatabase"))->setText(QStringLiteral("plans"));
        ok->click();
        // Port 5433 appears in the address, while the password travels beside the name rather than
        // inside it.
        QCOMPARE(tried, QStringList{"postgresql://ann@db.example:5433/plans|pw"});
        // A failed open leaves the window showing for another try.
        QVERIFY(w.isVisible());
        opens = true;
        // With opens set, the same click opens the project, hides the window and accepts it.
        ok->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestServerProject)
#include "tst_serverproject.moc"
