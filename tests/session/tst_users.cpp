/*
 * Tests user accounts: the legacy text scrambler, Argon2id hashing and stored-password reading,
 * and the logic classes behind sign-on, first-time set-up and password change. Each logic object
 * takes a TestContext's context and reports through its prompter, so tests compare recorded
 * message texts and titles in order. ok() returns an outcome such as Stay, and after() gives the
 * box to focus and whether to clear the passwords. init gives every test function a fresh empty
 * data folder, and dataFolder_ keeps its path for checking where first-time set-up puts the
 * project.
 */
#include "ProjectFixture.h"
#include "TestDataFolder.h"
#include "session/ChangePasswordLogic.h"
#include "session/FirstTimeLogic.h"
#include "session/LegacyScrambler.h"
#include "session/Passwords.h"
#include "session/SignOnLogic.h"
#include "db/Recordset.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace zel;

namespace {

// The key passed to every ScrambleText call here, except where a different key is tested.
const QString kKey = QStringLiteral("tcardpeg");

// Stores a hashed password and a level for the login. The default of "9" is the level
// signOnConvertsOldLevels shows a full user ends up with.
void addUser(TestContext& t, const QString& login, const QString& password,
             const QString& strength = "9") {
    StorePassword(t.settings, login, password);
    t.settings.write(login, QStringLiteral("Strength"), strength);
}

// Opens the project and reads System_name from the first row of tblOrg.
QString projectName(const QString& path) {
    Connection c;
    c.open(path);
    Recordset rs(c, QStringLiteral("SELECT System_name FROM tblOrg"));
    return rs.value(0).toString();
}

// Overwrites System_name in all rows of tblOrg, so a copied project can be told apart from its
// source.
void nameProject(const QString& path, const QString& name) {
    Connection c;
    c.open(path);
    c.execute(QStringLiteral("UPDATE tblOrg SET System_name = '%1'").arg(name));
}

} // namespace

class TestUsers : public QObject {
    Q_OBJECT

    QString dataFolder_;

private slots:
    // init runs before every test function, so each one starts with no users and no copied
    // project.
    void init() { dataFolder_ = UseEmptyTestDataFolder(); }
    void cleanupTestCase() { UseEmptyTestDataFolder(); }

    void scrambleRoundTripsForEverySeed() {
        // Codes 1 and 254 at the ends: the old form loses 0, and 255 after a running value of 255.
        const QString text = QStringLiteral("s Zoë~\x01\xfe") + QChar(0xe9) + QStringLiteral("9");
        // A group is either two upper-case hex digits or a blank followed by one digit, the form
        // used for values below 16.
        const QRegularExpression groupForm(QStringLiteral("^( [0-9A-F]|[0-9A-F]{2})$"));
        for (int seed = 1; seed <= 255; ++seed) {
            const QString scrambled = ScrambleText("E", kKey, text, seed);
            // The seed takes two characters and each character of text takes two more, so ten
            // characters give 22.
            QCOMPARE(scrambled.size(), 2 + 2 * text.size());
            // Seed 10 gives " A" and seed 16 gives "10".
            const QString seedGroup = seed < 16 ? " " + QString::number(seed, 16).toUpper()
                                                : QString::number(seed, 16).toUpper();
            QCOMPARE(scrambled.left(2), seedGroup);
            for (qsizetype at = 0; at < scrambled.size(); at += 2)
                QVERIFY2(groupForm.match(scrambled.mid(at, 2)).hasMatch(), qPrintable(scrambled));
            // Decoding reads the seed back from the first group, so no seed is passed.
            QCOMPARE(ScrambleText("D", kKey, scrambled), text);
        }
    }

    void scrambleKnownValues() {
        // (65 + 1) xor 't' = 0x36; (115 + 1) xor 't' = 0, written as a blank and one digit.
        QCOMPARE(ScrambleText("E", kKey, "A", 1), QStringLiteral(" 136"));
        QCOMPARE(ScrambleText("E", kKey, "s", 1), QStringLiteral(" 1 0"));
        QCOMPARE(ScrambleText("D", kKey, " 1 0"), QStringLiteral("s"));
        QCOMPARE(ScrambleText("D", kKey, ScrambleText("E", kKey, "secret12")),
                 QStringLiteral("secret12"));
        // A mode other than E or D yields an empty string.
        QCOMPARE(ScrambleText("X", kKey, "secret12"), QString());
        // Decoding with a different key does not give the text back.
        QCOMPARE(ScrambleText("D", "otherkey", ScrambleText("E", kKey, "secret12")) == "secret12",
                 false);
    }

    void hashesVerify() {
        const QString hash = HashPassword("Secret 1");
        QVERIFY(hash.startsWith("$argon2id$"));
        // Two hashes of the same password differ, so checking has to go through matches(), not
        // string comparison.
        QVERIFY(HashPassword("Secret 1") != hash); // salted
        TestContext t;
        t.settings.write("bob", "Password", hash);
        // read takes the Password value from the user's section, and exists() is false for a user
        // without one.
        const StoredPassword stored = StoredPassword::read(t.settings, "bob");
        QVERIFY(stored.exists());
        QVERIFY(!stored.isLegacy());
        QVERIFY(stored.matches("Secret 1"));
        // Matching is case sensitive.
        QVERIFY(!stored.matches("secret 1"));
        QVERIFY(!StoredPassword::read(t.settings, "nobody").exists());
    }

    void legacyPasswordIsUpgradedAtSignOn() {
        TestContext t;
        // The shared scramblekey is the key the old value was scrambled with, and a value without
        // the Argon2 prefix is read as legacy.
        t.settings.write(UserSettings::kSection, "scramblekey", "abcdefgh");
        t.settings.write("old", "Password", ScrambleText("E", "abcdefgh", "oldpass1"));
        t.settings.write("old", "Strength", "9");
        QVERIFY(StoredPassword::read(t.settings, "old").isLegacy());

        SignOnLogic wrong(t.ctx);
        // A wrong-case password is refused and the legacy value stays as it was.
        QCOMPARE(wrong.ok("old", "OLDPASS1", false), SignOnLogic::Stay);
        QVERIFY(!t.settings.read("old", "Password").startsWith("$argon2"));

        SignOnLogic logic(t.ctx);
        // The right password signs on and replaces the value with an Argon2id hash. A fresh
        // SignOnLogic then signs on against the hash.
        QCOMPARE(logic.ok("old", "oldpass1", false), SignOnLogic::Succeeded);
        QVERIFY(t.settings.read("old", "Password").startsWith("$argon2id$"));
        SignOnLogic again(t.ctx);
        QCOMPARE(again.ok("old", "oldpass1", false), SignOnLogic::Succeeded);
    }

    void signOnThreeWrongPasswords() {
        TestContext t;
        addUser(t, "bob", "secret1");
        SignOnLogic logic(t.ctx);
        // Each wrong password stays, puts focus back in the password box and clears the boxes. The
        // third one abandons startup.
        QCOMPARE(logic.ok("bob", "secret2", false), SignOnLogic::Stay);
        QCOMPARE(logic.after().focus, Box::Password);
        QVERIFY(logic.after().clearPasswords);
        QCOMPARE(logic.ok("bob", "Secret1", false), SignOnLogic::Stay);
        QVERIFY(!t.ctx.session.StartupAbandoned);
        QCOMPARE(logic.ok("bob", "secret11", false), SignOnLogic::Abandoned);
        // The plural messages have two blanks before "attempts", while the singular one has one.
        const QString sorry = "Sorry this password seems to be incorrect. You have ";
        QCOMPARE(
            t.prompter.messages(),
            QStringList({sorry + "2  attempts remaining", sorry + "1 attempt remaining",
                         sorry + "0  attempts remaining", "Please contact your Administrator"}));
        QCOMPARE(t.prompter.titles(),
                 QStringList({"Invalid Password Supplied", "Invalid Password Supplied",
                              "Invalid Password Supplied", "More than 3 attempts at Sign On"}));
        QVERIFY(t.ctx.session.StartupAbandoned);
    }

    void signOnRefusals_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // The refusals are: no login, a password under six characters, an unknown login, and the
        // built-in service phrase when no phrase is stored.
        QTest::newRow("no login") << ""
                                  << "secret1"
                                  << "You must provide a Login"
                                  << "Login Missing";
        QTest::newRow("five characters")
            << "bob"
            << "secre"
            << "You must provide a password with a minimum of 6 characters"
            << "Password not Present or Invalid";
        QTest::newRow("unknown login") << "alice"
                                       << "secret1"
                                       << "Your logon appears to be incorrect, please check it"
                                       << "ZelCards Sign On";
        // Off unless set: the built-in default is only written by first-time set-up.
        QTest::newRow("no service phrase")
            << "" << UserSettings::kDefaultServicePhrase << "You must provide a Login"
            << "Login Missing";
    }
    void signOnRefusals() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, title);
        TestContext t;
        addUser(t, "bob", "secret1");
        SignOnLogic logic(t.ctx);
        // However often it is tried, a refusal is not a wrong password.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(logic.ok(login, password, false), SignOnLogic::Stay);
        // There is one identical message per try, attempts() stays 0 and startup is not abandoned.
        QCOMPARE(t.prompter.messages(), QStringList(4, text));
        QCOMPARE(t.prompter.titles().constFirst(), title);
        QCOMPARE(logic.attempts(), 0);
        QVERIFY(!t.ctx.session.StartupAbandoned);
    }

    void servicePhraseOpensFirstTimeSetUp() {
        TestContext t;
        t.settings.write(UserSettings::kSection, "servicephrase", "mending");
        SignOnLogic logic(t.ctx);
        // Blanks in the typed phrase are ignored, but letter case is not.
        QCOMPARE(logic.ok("", "mending", false), SignOnLogic::ShowFirstTimer);
        QCOMPARE(logic.ok("", "men di ng", false), SignOnLogic::ShowFirstTimer);
        QCOMPARE(logic.ok("", "Mending", false), SignOnLogic::Stay);
        // The wrong-case try is handled as an ordinary empty login, so its message is the only one
        // shown.
        QCOMPARE(t.prompter.messages(), QStringList{"You must provide a Login"});

        // Stored as three words, it is still taken as one.
        t.settings.write(UserSettings::kSection, "servicephrase", "men di ng");
        QCOMPARE(logic.ok("", "mending", false), SignOnLogic::ShowFirstTimer);
        QCOMPARE(logic.ok("", "men di ng", false), SignOnLogic::ShowFirstTimer);
    }

    void signOnConvertsOldLevels_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("now");
        // Stored levels 3 and 2 are rewritten to 9 and 4, while 6 and 1 are kept.
        QTest::newRow("3 is full") << "3"
                                   << "9";
        QTest::newRow("2 is 4") << "2"
                                << "4";
        QTest::newRow("6 stays") << "6"
                                 << "6";
        QTest::newRow("1 stays") << "1"
                                 << "1";
    }
    void signOnConvertsOldLevels() {
        QFETCH(QString, stored);
        QFETCH(QString, now);
        TestContext t;
        addUser(t, "bob", "secret1", stored);
        SignOnLogic logic(t.ctx);
        // Another letter case reaches the same user.
        QCOMPARE(logic.ok("BoB", "secret1", true), SignOnLogic::Succeeded);
        QVERIFY(t.prompter.calls.isEmpty());
        // LoginId keeps the letters as typed, while the settings stay under the lower-case
        // section.
        QCOMPARE(t.ctx.session.LoginId, QStringLiteral("BoB"));
        QCOMPARE(t.ctx.session.Strength.format(), now);
        // The converted level is written back to settings, and the true argument sets AssistMode.
        QCOMPARE(t.settings.read("bob", "Strength"), now);
        QVERIFY(t.ctx.session.AssistMode);
    }

    void signOnCancel() {
        TestContext t;
        // cancel alone warns once, with the sign-on title, and marks startup abandoned.
        SignOnLogic(t.ctx).cancel();
        QCOMPARE(t.prompter.calls.size(), 1);
        QCOMPARE(t.prompter.calls[0].text,
                 "You must supply a logon and password for the system to work");
        QCOMPARE(t.prompter.calls[0].title, "ZelCards Sign On");
        QCOMPARE(t.prompter.calls[0].icon, int(Prompter::Warning));
        QVERIFY(t.ctx.session.StartupAbandoned);
    }

    void firstTimePasswordLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        // Lengths 6 and 24 are accepted, while 5 and 25 are refused.
        QTest::newRow("5") << 5 << false;
        QTest::newRow("6") << 6 << true;
        QTest::newRow("24") << 24 << true;
        QTest::newRow("25") << 25 << false;
    }
    void firstTimePasswordLength() {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        TestContext t;
        const QString password(length, QLatin1Char('p'));
        FirstTimeLogic logic(t.ctx);
        QCOMPARE(logic.ok("ann", password, password, true),
                 accepted ? FirstTimeLogic::Done : FirstTimeLogic::Stay);
        if (accepted) {
            QVERIFY(t.prompter.calls.isEmpty());
            QVERIFY(StoredPassword::read(t.settings, "ann").matches(password));
        } else {
            QCOMPARE(t.prompter.messages(),
                     QStringList{"You must provide a password between 6 and 24 characters"});
            QCOMPARE(logic.after().focus, Box::Password);
            // A refused length writes no Password value.
            QVERIFY(t.settings.read("ann", "Password").isEmpty());
        }
    }

    void firstTimeWritesUserAndProgramValues() {
        TestContext t;
        SessionState& s = t.ctx.session;
        s.ProgramFolder = "/opt/zel";
        // The third slot is empty, yet MRUList still lists four letters.
        s.RecentProjects = {"/p/a.mdb", "/p/b.mdb", "", "/p/d.mdb"};
        t.settings.write(UserSettings::kSection, "servicephrase",
                         "mending"); // an administrator's own
        FirstTimeLogic logic(t.ctx);

        // An empty login puts focus in the login box. Mismatched passwords put focus in the
        // password box and clear both.
        QCOMPARE(logic.ok("", "secret1", "secret1", true), FirstTimeLogic::Stay);
        QCOMPARE(logic.after().focus, Box::Login);
        QCOMPARE(logic.ok("ann", "secret1", "secret2", true), FirstTimeLogic::Stay);
        QCOMPARE(logic.after().focus, Box::Password);
        QVERIFY(logic.after().clearPasswords);
        QCOMPARE(t.prompter.messages(),
                 QStringList(
                     {"You must provide a Login", "The passwords do not match please re enter"}));
        QCOMPARE(t.prompter.titles(), QStringList({"Login Missing", "Passwords Do Not Match"}));
        // Refusals write nothing beyond the shared section already present.
        QCOMPARE(t.settings.sections(), QStringList{UserSettings::kSection});

        QCOMPARE(logic.ok("ann", "secret1", "secret1", false), FirstTimeLogic::Done);
        const QString sec = UserSettings::kSection;
        QVERIFY(t.settings.read("ann", "Password").startsWith("$argon2id$"));
        QCOMPARE(t.settings.names("ann"),
                 QStringList({"Password", "qryByPeriod", "showcount", "Strength", "Moveicon"}));
        QCOMPARE(t.settings.read("ann", "showcount"), "N");
        // New users start at level 1, read only.
        QCOMPARE(t.settings.read("ann", "Strength"), "1");
        QCOMPARE(t.settings.read("ann", "Moveicon"), "/opt/zel/zeltray.ico");
        QCOMPARE(t.settings.read(sec, "iconpath"), "/opt/zel/");
        QCOMPARE(t.settings.read(sec, "MaxMRU"), "4");
        // MaxMRU is 4. Slot A is replaced by the new project, and B and D are carried over from
        // RecentProjects.
        QCOMPARE(t.settings.read(sec, "MRUList"), "ABCD");
        const QString project = dataFolder_ + "/Data/ZelCards.mdb";
        QCOMPARE(t.settings.read(sec, "A"), project);
        QCOMPARE(t.settings.read(sec, "B"), "/p/b.mdb");
        QCOMPARE(t.settings.read(sec, "D"), "/p/d.mdb");
        // scramblekey takes the built-in default, while the stored service phrase is kept.
        QCOMPARE(t.settings.read(sec, "scramblekey"),
                 QString::fromLatin1(UserSettings::kDefaultScrambleKey));
        QCOMPARE(t.settings.read(sec, "servicephrase"), "mending");
        QCOMPARE(s.IconPath, "/opt/zel/");
        QCOMPARE(s.LoginId, "ann");
        QCOMPARE(s.Strength, Rights::readOnlyUser());
        QCOMPARE(s.ProjectPath, project);
        QCOMPARE(projectName(project), "ZelCard System"); // nothing shipped: an empty project
        // Only the two refusals prompted, and success added no prompt.
        QCOMPARE(t.prompter.calls.size(), 2);

        // The new user signs on at once.
        SignOnLogic signOn(t.ctx);
        // The new user is found under another letter case.
        QCOMPARE(signOn.ok("ANN", "secret1", false), SignOnLogic::Succeeded);
    }

    void firstTimeStartsInTheUsersOwnCopyOfTheShippedProject() {
        // The program's folder, with the project it ships.
        ProjectFixture t(ProjectOptions().file("Data/ZelCards.mdb").notOpened());
        const QString program = t.dir.path();
        const QString shipped = t.path;
        nameProject(shipped, "Shipped");
        // The shipped bytes are kept so the test can later prove the copy never wrote to the
        // original.
        const QByteArray shippedBytes = [&] {
            QFile f(shipped);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString copy = dataFolder_ + "/Data/ZelCards.mdb";

        // Where the copy would go is blocked: said so, and no user is made.
        QVERIFY(QDir().mkpath(dataFolder_));
        {
            // A plain file named Data stops the Data folder from being created.
            QFile blocker(dataFolder_ + "/Data");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        t.ctx.session.ProgramFolder = program;
        FirstTimeLogic blocked(t.ctx);
        QCOMPARE(blocked.ok("ann", "secret1", "secret1", true), FirstTimeLogic::Stay);
        // One message names the folder that cannot be created.
        QCOMPARE(t.prompter.messages(),
                 QStringList{"An unexpected error has occurred\n"
                             "If the problem persists contact the administrator\n"
                             "The folder '" +
                             dataFolder_ + "/Data' cannot be created., 70, ZelCards"});
        QCOMPARE(t.prompter.titles(), QStringList{"First Time Set Up"});
        // The failure writes no settings section at all.
        QVERIFY(t.settings.sections().isEmpty());
        QVERIFY(QFile::remove(dataFolder_ + "/Data"));

        // The same logic object succeeds once the blocker is gone.
        QCOMPARE(blocked.ok("ann", "secret1", "secret1", true), FirstTimeLogic::Done);
        QCOMPARE(t.ctx.session.ProjectPath, copy);
        QCOMPARE(t.settings.read(UserSettings::kSection, "A"), copy);
        QCOMPARE(projectName(copy), "Shipped");
        QFile shippedAfter(shipped);
        QVERIFY(shippedAfter.open(QIODevice::ReadOnly));
        QCOMPARE(shippedAfter.readAll(), shippedBytes);
        // The program's Data folder holds only the shipped project, with no leftovers.
        QCOMPARE(QDir(program + "/Data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"ZelCards.mdb"});

        // The copy is the user's from now on: set-up run again keeps it.
        nameProject(copy, "Mine");
        // A new context with no users runs set-up for another user and keeps the existing copy,
        // name and all.
        TestContext again;
        again.ctx.session.ProgramFolder = program;
        QCOMPARE(FirstTimeLogic(again.ctx).ok("bob", "secret2", "secret2", true),
                 FirstTimeLogic::Done);
        QCOMPARE(again.ctx.session.ProjectPath, copy);
        QCOMPARE(projectName(copy), "Mine");
    }

    void changePasswordStages() {
        TestContext t;
        addUser(t, "bob", "secret1");
        ChangePasswordLogic logic(t.ctx);
        // activate starts at stage 0.
        logic.activate();
        // Stage 0 checks the login and current password, and stage 1 asks for the new password
        // with focus in that box.
        QCOMPARE(logic.ok("bob", "secret1", ""), ChangePasswordLogic::Stay);
        QCOMPARE(logic.stage(), 1);
        QCOMPARE(logic.after().focus, Box::NewPassword);
        QCOMPARE(logic.ok("bob", "secret1", "secret1"), ChangePasswordLogic::Stay);
        // A new password equal to the old is refused with one prompt, staying in stage 1.
        QCOMPARE(t.prompter.messages(), QStringList{"New Password is the same as the old"});
        QCOMPARE(t.prompter.titles(), QStringList{"Same Password used"});
        QCOMPARE(logic.ok("bob", "secret1", "short"), ChangePasswordLogic::Stay); // ignored
        QCOMPARE(logic.stage(), 1);
        QCOMPARE(t.prompter.calls.size(), 1);
        // An acceptable new password moves to stage 2 and clears the boxes for confirmation.
        QCOMPARE(logic.ok("bob", "secret1", "newpass"), ChangePasswordLogic::Stay);
        QCOMPARE(logic.stage(), 2);
        QVERIFY(logic.after().clearPasswords);

        // Activation starts over and forgets the new password.
        logic.activate();
        QCOMPARE(logic.stage(), 0);
        QCOMPARE(logic.ok("bob", "secret1", ""), ChangePasswordLogic::Stay);
        QCOMPARE(logic.ok("bob", "secret1", "better1"), ChangePasswordLogic::Stay);
        // A matching confirmation stores the password, prompts once and closes, leaving the level
        // untouched.
        QCOMPARE(logic.ok("bob", "secret1", "better1"), ChangePasswordLogic::Closed);
        QCOMPARE(t.prompter.messages().constLast(), "Password Changed Successfully");
        QCOMPARE(t.prompter.titles().constLast(), "Change Passwords");
        const StoredPassword stored = StoredPassword::read(t.settings, "bob");
        QVERIFY(stored.matches("better1"));
        QVERIFY(!stored.matches("secret1"));
        QCOMPARE(t.settings.read("bob", "Strength"), "9");
    }

    void changePasswordMismatchCloses() {
        TestContext t;
        addUser(t, "bob", "secret1");
        ChangePasswordLogic logic(t.ctx);
        // ok is called without activate, and the stages run as they do after it.
        logic.ok("bob", "secret1", "");
        logic.ok("bob", "secret1", "newpass");
        // A confirmation that differs only in letter case closes without changing the password.
        QCOMPARE(logic.ok("bob", "secret1", "newpasS"), ChangePasswordLogic::Closed);
        QCOMPARE(
            t.prompter.messages(),
            QStringList{"Passwords have not been changed\nYou are the weakest link Goodbye!!!"});
        QCOMPARE(t.prompter.titles(), QStringList{"Passwords do not agree"});
        QVERIFY(StoredPassword::read(t.settings, "bob").matches("secret1"));
    }

    void changePasswordWrongCurrent() {
        TestContext t;
        addUser(t, "bob", "secret1");
        ChangePasswordLogic logic(t.ctx);
        // An unknown login is refused without counting as an attempt, and three wrong passwords
        // then close the window.
        QCOMPARE(logic.ok("alice", "secret1", ""), ChangePasswordLogic::Stay);
        QCOMPARE(logic.ok("bob", "wrong11", ""), ChangePasswordLogic::Stay);
        QCOMPARE(logic.ok("bob", "wrong11", ""), ChangePasswordLogic::Stay);
        QCOMPARE(logic.ok("bob", "wrong11", ""), ChangePasswordLogic::Closed);
        const QString sorry = "Sorry this password seems to be incorrect. You have ";
        QCOMPARE(
            t.prompter.messages(),
            QStringList({"Your logon appears to be incorrect, please check it",
                         sorry + "2  attempts remaining", sorry + "1 attempt remaining",
                         sorry + "0  attempts remaining", "Please contact your administrator"}));
        // Closing after wrong passwords leaves the logic at stage 0.
        QCOMPARE(logic.stage(), 0);
        QVERIFY(!t.ctx.session.StartupAbandoned); // the program goes on
    }
};

// QTEST_GUILESS_MAIN runs these tests without a widget application, since they use no windows.
QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
