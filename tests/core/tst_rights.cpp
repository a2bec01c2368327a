/*
 * Checks how Rights turns a stored level text into four yes-or-no permissions, formats it back,
 * upgrades the old levels 2 and 3, and how IsSuperuser matches one login name. Each `_data` slot
 * builds a table of named rows, and QTest runs the slot of the same name once per row, with QFETCH
 * pulling that row's columns.
 */
#include "core/Rights.h"

#include <QTest>

using namespace zel;

class TestRights : public QObject {
    Q_OBJECT

private slots:
    // Each stored text against every question; a text the program cannot read is read only.
    void questionsByStoredLevel_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("answers"); // read only, recolour, create, full user
        // In the rows shown, only level 1 is read only, 2 and 3 grant nothing, 4 and 7 may
        // recolour, 8 adds creating projects, and only 9 is a full user.
        QTest::newRow("1") << "1" << "1" << "RO ---- ------ ----";
        QTest::newRow("2") << "2" << "2" << "-- ---- ------ ----";
        QTest::newRow("3") << "3" << "3" << "-- ---- ------ ----";
        QTest::newRow("4") << "4" << "4" << "-- COLR ------ ----";
        QTest::newRow("7") << "7" << "7" << "-- COLR ------ ----";
        QTest::newRow("8") << "8" << "8" << "-- COLR CREATE ----";
        QTest::newRow("9") << "9" << "9" << "-- COLR CREATE FULL";
        // Blanks around the digit are ignored, so " 9 " reads as level 9 and formats as plain "9".
        QTest::newRow("blanks around") << " 9 " << "9" << "-- COLR CREATE FULL";
        // Every row from here on is empty, out of range, multi-digit, a letter, signed or a
        // non-ASCII digit, and each falls back to level 1.
        QTest::newRow("nothing stored") << "" << "1" << "RO ---- ------ ----";
        QTest::newRow("0") << "0" << "1" << "RO ---- ------ ----";
        QTest::newRow("two digits") << "10" << "1" << "RO ---- ------ ----";
        QTest::newRow("99") << "99" << "1" << "RO ---- ------ ----";
        QTest::newRow("a letter") << "a" << "1" << "RO ---- ------ ----";
        QTest::newRow("a sign") << "-9" << "1" << "RO ---- ------ ----";
        QTest::newRow("another script's nine") << QString(QChar(0x0669)) << "1"
                                               << "RO ---- ------ ----";
    }
    void questionsByStoredLevel() {
        QFETCH(QString, stored);
        QFETCH(QString, level);
        QFETCH(QString, answers);
        const Rights r = Rights::parse(stored);
        // All four answers go into one string, so a failing row shows every permission at once.
        const QString got = QStringLiteral("%1 %2 %3 %4")
                                .arg(r.readOnly() ? "RO" : "--")
                                .arg(r.canRecolourCards() ? "COLR" : "----")
                                .arg(r.canCreateProjects() ? "CREATE" : "------")
                                .arg(r.isFullUser() ? "FULL" : "----");
        QCOMPARE(got, answers);
        // format() gives the level's canonical text rather than echoing the stored input.
        QCOMPARE(r.format(), level);
    }

    void namedLevelsAndDefault() {
        // A default-constructed Rights must equal the named read-only level.
        QCOMPARE(Rights(), Rights::readOnlyUser());
        QCOMPARE(Rights::readOnlyUser().format(), QStringLiteral("1"));
        QCOMPARE(Rights::fullUser().format(), QStringLiteral("9"));
        QVERIFY(Rights::parse("9") == Rights::fullUser());
        QVERIFY(Rights::parse("8") != Rights::fullUser());
    }

    void upgradedConvertsOnlyTheOldLevels_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("now");
        // Only 2 and 3 change, with 3 becoming 9 and 2 becoming 4; the loop's rows check that 1
        // and 4 through 9 pass through unchanged.
        QTest::newRow("3 is full") << "3" << "9";
        QTest::newRow("2 is 4") << "2" << "4";
        for (const char* same : {"1", "4", "5", "6", "7", "8", "9"})
            QTest::newRow(same) << same << same;
    }
    void upgradedConvertsOnlyTheOldLevels() {
        QFETCH(QString, stored);
        QFETCH(QString, now);
        QCOMPARE(Rights::parse(stored).upgraded().format(), now);
    }

    void superuserIsALoginInAnyCase() {
        // The match ignores case but nothing else, so blanks, suffixes and the empty login are all
        // rejected.
        QVERIFY(IsSuperuser("superuser"));
        QVERIFY(IsSuperuser("SuperUser"));
        QVERIFY(!IsSuperuser("superuser2"));
        QVERIFY(!IsSuperuser(" superuser"));
        QVERIFY(!IsSuperuser(""));
    }
};

// No QApplication is created, since these checks need no event loop.
QTEST_APPLESS_MAIN(TestRights)
#include "tst_rights.moc"
