/*
 * Tests the program's "board" command, run as a separate process against a fixture project, with
 * no display. initTestCase adds two cards and a card display heading to the project, then closes
 * it so the program can open it. Each test runs the program with options and checks the exit code.
 * It may also check the JSON or PNG output, or that the project file, its folder and its users
 * table are unchanged. The zelcards helper makes the process call, and board reads back the JSON
 * it writes.
 */
#include "ProjectFixture.h"
#include "RunProgram.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zel;

// The board drawn by the program itself, without a display.
class TestHeadless : public QObject {
    Q_OBJECT

    ProjectFixture board_;

    // Puts "board" and the project path before the options and keeps only the exit code; nothing
    // the process prints is looked at.
    int zelcards(const QStringList& args) {
        return RunZelcards(QStringList{QStringLiteral("board"), board_.path} + args).exitCode;
    }
    QJsonObject board(const QStringList& args) {
        const QString out = board_.dir.filePath(QStringLiteral("board.json"));
        // Removing the previous output first means a run that exits with 0 but writes nothing
        // gives an empty object, not a stale board.
        QFile::remove(out);
        // On a nonzero exit or an unreadable file the result is an empty object, so its arrays are
        // empty and the first size comparison fails.
        if (zelcards(args + QStringList{QStringLiteral("--json"), out}) != 0) return {};
        QFile file(out);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void initTestCase() {
        QVERIFY(board_.dir.isValid());
        // Two cards in panel 2 on Wednesday 14 March 2007, and a heading naming no field.
        for (const char* caption : {"Boiler service", "Gas check"})
            board_.insertCard({{"Owning_Panel", 2},
                               {"Completed", false},
                               {"Removed", false},
                               {"Colour", 65535},
                               {"Zel3", caption},
                               {"Zel_Start", QDate(2007, 3, 14)},
                               {"Zel_End", QDate(2007, 3, 14)}});
        // Card_Disp names no field; this is what json() later expects to see reported as a "Card
        // Display Heading Error" message.
        board_.db().execute(
            QStringLiteral("UPDATE tblOrg SET Use_Date = True, Card_Disp = 'Nowhere'"));
        board_.close(); // the program is to find the project as nobody else has it open
    }

    void json() {
        const QJsonObject b = board({"--date", "2007-03-14", "--period", "w"});
        const QJsonArray panels = b[u"panels"].toArray();
        QCOMPARE(panels.size(), 8);
        QCOMPARE(panels[1][u"frameCaption"].toString(), QStringLiteral("2"));
        // Named panels keep their names in a week view.
        QCOMPARE(panels[2][u"caption"].toString(), QStringLiteral("Panel 3"));

        const QJsonArray cards = b[u"cards"].toArray();
        QCOMPARE(cards.size(), 2);
        // The index is checked with the panel, top, caption and colour to pin the second card,
        // "Gas check", in the output.
        QCOMPARE(cards[1][u"index"].toInt(), 202);
        QCOMPARE(cards[1][u"panel"].toInt(), 2);
        QCOMPARE(cards[1][u"top"].toInt(), 660 + 350);
        QCOMPARE(cards[1][u"caption"].toArray(), QJsonArray{QStringLiteral("Gas check")});
        QCOMPARE(cards[1][u"colour"].toInt(), 65535);

        const QJsonArray messages = b[u"messages"].toArray();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][u"title"].toString(), QStringLiteral("Card Display Heading Error"));

        // Another day shows nothing; the zoom narrows the panels.
        const QJsonObject later = board({"--date", "2007-03-15", "--zoom", "50"});
        // The cards are dated 14 March only, so the 15th lists none.
        QCOMPARE(later[u"cards"].toArray().size(), 0);
        QCOMPARE(later[u"panels"].toArray()[0][u"width"].toInt(), 875);
    }

    void aPictureOfTheBoardChangesNothing() {
        // The project's folder holds only the project: the outputs go elsewhere.
        QTemporaryDir out;
        const auto files = [&] {
            return QDir(board_.dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const auto bytes = [&] {
            QFile f(board_.path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto users = [&] {
            Connection db;
            // The users table is read read-only, so that taking the snapshot does not itself
            // change it.
            db.open(board_.path, Connection::Access::ReadOnly);
            Recordset rs(db, QStringLiteral("SELECT userId, userdate FROM tblUsers"));
            QStringList rows;
            for (; !rs.eof(); rs.moveNext())
                rows << rs.value(0).toString() + QLatin1Char(' ') + rs.value(1).toString();
            return rows;
        };
        const QStringList usersBefore = users();
        const QStringList filesBefore = files();
        const QByteArray bytesBefore = bytes();
        const QDateTime modifiedBefore = QFileInfo(board_.path).lastModified();

        const QString json = out.filePath(QStringLiteral("board.json"));
        // A login and a far date are given to show that neither one writes a user row nor changes
        // the file.
        QCOMPARE(zelcards({"--date", "2030-01-02", "--login", "ann", "--json", json}), 0);
        QCOMPARE(zelcards({"--png", out.filePath(QStringLiteral("board.png"))}), 0);
        QVERIFY(QFile::exists(json));

        // The folder listing includes hidden entries, so a leftover lock or backup file would show
        // up here.
        QCOMPARE(files(), filesBefore); // no lock file left, no AutoBackup
        QCOMPARE(bytes(), bytesBefore);
        // The modification time is checked as well as the bytes, so rewriting identical content is
        // also caught.
        QCOMPARE(QFileInfo(board_.path).lastModified(), modifiedBefore);
        QCOMPARE(users(), usersBefore);
    }

    // Neither output may land on a project: it would be gone, replaced by a picture.
    void anOutputIsNeverAProject_data() {
        QTest::addColumn<QString>("name"); // in the project's folder
        QTest::addColumn<QString>("option");
        QTest::newRow("the project") << "Board.mdb"
                                     << "--json";
        // This is the same file reached through the parent folder, so the program must compare
        // resolved paths and not the text of the path.
        QTest::newRow("the project spelt another way")
            << "./../" + QFileInfo(board_.dir.path()).fileName() + "/Board.mdb"
            << "--png";
        QTest::newRow("another project") << "Other.mdb"
                                         << "--png";
        QTest::newRow("a database under another name") << "Other.dat"
                                                       << "--json";
        QTest::newRow("a new project's name") << "New.MDB"
                                              << "--json";
    }
    void anOutputIsNeverAProject() {
        QFETCH(QString, name);
        QFETCH(QString, option);
        const QString path = board_.dir.filePath(name);
        // Only the "Other" rows create a file. "Board.mdb" is the fixture's own project, and
        // "New.MDB" does not exist yet.
        if (name.startsWith(u"Other")) CreateProject(path);
        const auto bytes = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        // Every row must be refused with exit code 1 and leave the file's bytes as they were.
        QCOMPARE(zelcards({option, path}), 1);
        QCOMPARE(bytes(), before);
        // A file that existed must still exist, and a path that had no file must not gain one.
        QCOMPARE(QFile::exists(path), !before.isEmpty());
        // Removing the created project leaves the folder as the later tests expect it.
        if (name.startsWith(u"Other")) QFile::remove(path);
    }

    void picture() {
        const QString png = board_.dir.filePath(QStringLiteral("board.png"));
        QCOMPARE(zelcards({"--date", "2007-03-14", "--png", png}), 0);
        const QImage image(png);
        QVERIFY(!image.isNull());
        // 1920 pixels of window; 8 panels of 30 slots: (30 * 350 + 1320 + 2400) / 15 high.
        QCOMPARE(image.size(), QSize(1920, 948));

        // Every call here must be refused with 1: one without any output option, one with a zoom
        // together with a picture, and one with an empty login.
        QCOMPARE(zelcards({"--date", "2007-03-14"}), 1); // neither --json nor --png
        QCOMPARE(zelcards({"--zoom", "80", "--png", png}), 1);
        QCOMPARE(zelcards({"--login", "", "--png", png}), 1);
    }
};

// The GUI-less main is enough here because the drawing happens in the program's own process, and
// the test only loads the resulting PNG.
QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
