/*
 * Checks startup: parsing the command line into project, login and password, the three-letter
 * language code and colour word, RunStartup reading the stored project and rights, and
 * ReportError's handling of each error number. RunStartup takes the context, a command line and a
 * sign-on callback. The tests pass lambdas that set LoginId and return whether sign-on succeeded,
 * so no real window is shown. Project-backed tests use ProjectFixture, and the rest use a bare
 * TestContext whose prompter records every message.
 */
#include "ProjectFixture.h"
#include "session/CommandLine.h"
#include "core/Locale.h"
#include "core/ReportError.h"
#include "session/Startup.h"

#include <QtTest>

using namespace zel;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // A star splits the path from the login, and an ampersand after the star splits login from
    // password. Ampersands inside a server address before the star stay in the path. A doubled
    // leading slash becomes one. Blanks are kept. A line that is neither an absolute path nor a
    // server address gives three empty fields.
    void commandLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("path alone") << "/home/ann/plans/Week.mdb" << "/home/ann/plans/Week.mdb" << "" << "";
        QTest::newRow("marker before an absolute path") << "//home/ann/Week.mdb" << "/home/ann/Week.mdb" << "" << "";
        QTest::newRow("login") << "/srv/Week.mdb*ann" << "/srv/Week.mdb" << "ann" << "";
        QTest::newRow("login and password") << "/srv/Week.mdb*ann&secret99" << "/srv/Week.mdb" << "ann"
                                            << "secret99";
        QTest::newRow("path with blanks") << "/srv/my plans/Week.mdb*ann&pw pw" << "/srv/my plans/Week.mdb"
                                          << "ann" << "pw pw";
        QTest::newRow("server address")
            << "postgresql://db.example/plans?sslmode=require&port=5433*ann&pw"
            << "postgresql://db.example/plans?sslmode=require&port=5433"
            << "ann"
            << "pw";
        QTest::newRow("server address alone") << "postgres:///plans?host=/run/pg&user=ann"
                                              << "postgres:///plans?host=/run/pg&user=ann"
                                              << ""
                                              << "";
        QTest::newRow("nothing") << "" << "" << "" << "";
        QTest::newRow("not a command line") << "Week.mdb" << "" << "" << "";
    }
    void commandLine() {
        QFETCH(QString, line);
        const CommandLine cl = ParseCommandLine(line);
        QTEST(cl.projectPath, "path");
        QTEST(cl.login, "login");
        QTEST(cl.password, "password");
    }

    // Each code joins two language letters with a region letter, as in en_US giving ENU and de_DE
    // giving DED. Guam gives the same code as the United States.
    void languageAbbrev_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("abbrev");
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "ENG";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "ENU";
        QTest::newRow("en_AU") << QLocale(QLocale::English, QLocale::Australia) << "ENA";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "DED";
        // Only British English spells "Colour": other regions whose codes start with G don't.
        QTest::newRow("en_GH") << QLocale(QLocale::English, QLocale::Ghana) << "ENH";
        QTest::newRow("en_GU") << QLocale(QLocale::English, QLocale::Guam) << "ENU";
        QTest::newRow("en_IE") << QLocale(QLocale::English, QLocale::Ireland) << "ENI";
    }
    void languageAbbrev() {
        QFETCH(QLocale, locale);
        QTEST(LanguageAbbrev(locale), "abbrev");
        // ColourWord with ENG and true gives the plural British spelling, while ENU with the
        // default gives the singular American one.
        QCOMPARE(ColourWord(QStringLiteral("ENG"), true), QStringLiteral("Colours"));
        QCOMPARE(ColourWord(QStringLiteral("ENU")), QStringLiteral("Color"));
    }

    void startupReadsProjectAndRights() {
        // notOpened makes the file but leaves the context without a project, so RunStartup has to
        // find it in settings.
        ProjectFixture t(ProjectOptions().file(QStringLiteral("Week.mdb")).notOpened());
        const QString project = t.path;
        // iconpath points at the fixture folder with a trailing slash. A and B are recent-list
        // slots, and A names the project to open.
        t.settings.write(QStringLiteral("ZelCardSettings"), QStringLiteral("iconpath"),
                         t.dir.path() + QLatin1Char('/'));
        t.settings.write(QStringLiteral("ZelCardSettings"), QStringLiteral("A"), project);
        t.settings.write(QStringLiteral("ZelCardSettings"), QStringLiteral("B"), QStringLiteral("/old.mdb"));
        bool signedOn = false;
        QVERIFY(RunStartup(t.ctx, QString(), [&](AppContext& c) {
            signedOn = true;
            c.session.LoginId = QStringLiteral("ann");
            return true;
        }));
        QVERIFY(signedOn);
        QCOMPARE(t.ctx.session.ProjectPath, project);
        // Slot B becomes the second recent entry.
        QCOMPARE(t.ctx.session.RecentProjects[1], QStringLiteral("/old.mdb"));
        QCOMPARE(t.ctx.session.Strength, Rights::readOnlyUser()); // no stored level: read only
        QVERIFY(t.prompter.calls.isEmpty());
    }

    void startupWithMissingProjectOffersOpen() {
        TestContext t;
        int opened = 0;
        // Counting openProjectRequested shows whether startup asked the board to offer Open.
        QObject::connect(&t.ctx.controller, &zel::BoardController::openProjectRequested,
                         [&] { ++opened; });
        // The level is stored in the user's own section, and 9 reads back as a full user.
        t.settings.write(QStringLiteral("ann"), QStringLiteral("Strength"), QStringLiteral("9"));
        QString login, password;
        // The command line names a missing file plus a login and password, and the callback sees
        // both copied into the session before sign-on.
        QVERIFY(RunStartup(t.ctx, QStringLiteral("/nowhere/Gone.mdb*ann&secret99"), [&](AppContext& c) {
            login = c.session.CommandLineLogin;
            password = c.session.CommandLinePassword;
            c.session.LoginId = QStringLiteral("ann");
            return true;
        }));
        QCOMPARE(login, QStringLiteral("ann"));
        QCOMPARE(password, QStringLiteral("secret99"));
        QCOMPARE(t.ctx.session.Strength, Rights::fullUser());
        QVERIFY(t.ctx.session.CommandLinePassword.isEmpty()); // not kept after sign-on
        QCOMPARE(t.prompter.messages(),
                 QStringList{"You are trying to start with a file called \n/nowhere/Gone.mdb\nwhich is missing, "
                             "if you cant find your file\ncontact your administrator"});
        // The missing-file message is followed by exactly one request to open another project.
        QCOMPARE(opened, 1);
    }

    void abandonedSignOnEndsStartup() {
        TestContext t;
        // A callback returning false makes RunStartup return false and mark startup abandoned.
        QVERIFY(!RunStartup(t.ctx, QString(), [](AppContext&) { return false; }));
        QVERIFY(t.ctx.session.StartupAbandoned);
    }

    // Each row gives the message count, whether the same connection object survives and how many
    // open requests follow. Permission denied shows one message, keeps the connection and asks
    // once to open. Unspecified shows two messages and replaces the connection. Any other error
    // shows one message and replaces it.
    void reportError_data() {
        QTest::addColumn<long>("number");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("connectionKept");
        QTest::addColumn<int>("opens");
        QTest::newRow("70") << long(DbError::kPermissionDenied) << 1 << true << 1;
        QTest::newRow("80004005") << long(DbError::kUnspecified) << 2 << false << 0;
        QTest::newRow("other") << long(DbError::kObjectNotFound) << 1 << false << 0;
    }
    void reportError() {
        QFETCH(long, number);
        TestContext t;
        int opens = 0;
        QObject::connect(&t.ctx.controller, &zel::BoardController::openProjectRequested,
                         [&] { ++opens; });
        t.ctx.session.ProjectPath = QStringLiteral("/srv/Week.mdb");
        // The address of the current connection is captured to tell whether ReportError replaced
        // it.
        Connection* before = &t.ctx.connection.get();
        ReportError(t.ctx, DbError(number, QStringLiteral("Broken"), QStringLiteral("Engine")), QStringLiteral("Test Click"));
        QTEST(int(t.prompter.messages().size()), "messages");
        QTEST(&t.ctx.connection.get() == before, "connectionKept");
        QTEST(opens, "opens");
        // Apart from permission denied, the last message carries the description, number and
        // module name, and its title is the error's source.
        if (number != DbError::kPermissionDenied) {
            QCOMPARE(t.prompter.messages().last(),
                     QStringLiteral("An unexpected error has occurred.\nIf the problem persists contact the On Site "
                                    "Administrator.\n\nBroken, %1\n\nError found during module Test Click")
                         .arg(number));
            QCOMPARE(t.prompter.titles().last(), QStringLiteral("Engine"));
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
