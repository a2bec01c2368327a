/*
 * Tests Print Screen. ConnectScreenPrint wires the main window's screenPrintRequested signal to a
 * question: file or printer. It then shows either a save dialog or a printer dialog, renders the
 * whole board scene, and finally requests resumeWhenIdle. The Shell fixture builds a board window
 * too small for its panels, scrolls it, and records the paths handed to the open callback. The
 * tests check the saved picture, the on-screen board left unchanged, cancellation, a failed write,
 * a landscape PDF read with the poppler tools, and ScenePicture scaling a huge scene down.
 */
#include "ProjectFixture.h"
#include "app/ScreenPrintWiring.h"
#include "board/ui/BoardScene.h"
#include "board/ui/frmMain.h"
#include "core/ReportError.h"
#include "core/Twips.h"
#include "reports/ScreenPrint.h"
#include "reports/ui/ScenePicture.h"
#include "store/BoardSettingsLoad.h"
#include "ui/frmMDIMain.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

using namespace zel;

namespace {

const QString kQuestion =
    QStringLiteral("Print to File [Recommended] Yes \n\nClick No to send selection to a Printer");
const QString kAbandoned = QStringLiteral("Print Screen abandoned on users request");

// A board window too narrow for its panels, scrolled part way, in a main window whose print
// request is wired; a red card in the last panel, out of view.
struct Shell : ProjectFixture {
    std::unique_ptr<frmMDIMain> main;
    std::unique_ptr<frmMain> board;
    QStringList opened;
    int lastPanel = 0;

    Shell() {
        // Use_Date is set both before and after LoadBoardSettings, so the date is on whatever the
        // load reads.
        ctx.board.Use_Date = true;
        LoadBoardSettings(ctx);
        ctx.board.Use_Date = true;
        // The card goes in the last panel. Colour 255 is the value later read back as pure red in
        // the picture.
        lastPanel = ctx.board.PanelCount;
        insertCard({{"Owning_Panel", lastPanel},
                    {"Zel_Start", QDate(2007, 3, 14)},
                    {"Zel3", "Far right"},
                    {"Colour", 255},
                    {"Removed", false}});
        main = std::make_unique<frmMDIMain>(ctx);
        board = std::make_unique<frmMain>(ctx);
        // At 400 x 300 and scrolled 20 pixels across, the window cannot show the last panel.
        board->resize(400, 300);
        board->show();
        board->buildBoard();
        board->view()->horizontalScrollBar()->setValue(20);
        // The first callback supplies the board window to print. The second records the path
        // instead of opening the file.
        ConnectScreenPrint(
            ctx, *main, [this] { return board.get(); },
            [this](const QString& path) { opened << path; });
        // Clearing here means later checks see only the requests made by printing.
        requests.clear();
    }
    BoardScene* scene() const { return board->boardScene(); }
    QGraphicsItem* farCard() const { return scene()->cardItem(lastPanel * 100 + 1); }
    void print() { emit main->screenPrintRequested(); }
};

} // namespace

class TestScreenPrint : public QObject {
    Q_OBJECT
private slots:
    void suggestedName_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("picture");
        // The last three characters become "bmp", whatever their case: "Board.MDB" gives
        // "Board.bmp", and "ab" gives just "bmp".
        QTest::newRow("mdb") << "/data/board.mdb"
                             << "/data/board.bmp";
        QTest::newRow("capitals") << "/data/Board.MDB"
                                  << "/data/Board.bmp";
        QTest::newRow("shorter than three") << "ab"
                                            << "bmp";
    }
    void suggestedName() {
        QFETCH(QString, project);
        QFETCH(QString, picture);
        QCOMPARE(SuggestedBitmapName(project), picture);
    }

    // The picture holds the whole board, the panels scrolled out of view included, and the
    // board on screen is left exactly as it was.
    void savesTheWholeBoardAndOpensIt() {
        Shell s;
        QGraphicsItem* card = s.farCard();
        QVERIFY(card);
        const QRectF canvas = s.scene()->sceneRect();
        // The card's left edge, in pixels, lies beyond the window's width, so it is out of view.
        QVERIFY(Twips::toPixels(card->sceneBoundingRect().left()) > s.board->width());
        const QImage before = s.board->grab().toImage();
        const QBrush background = s.scene()->backgroundBrush();

        // Yes chooses a file. The save dialog answer "shot" is written as shot.bmp in the
        // fixture's folder.
        s.prompter.answers << Prompter::Yes << s.file(QStringLiteral("shot"));
        s.print();

        QCOMPARE(s.prompter.calls.size(), 2);
        const auto& question = s.prompter.calls[0];
        QCOMPARE(question.text, kQuestion);
        QCOMPARE(question.title, QStringLiteral("Create File or Print Direct"));
        QCOMPARE(question.buttons, Prompter::Yes | Prompter::No);
        const auto& save = s.prompter.calls[1];
        QCOMPARE(save.kind, QStringLiteral("save"));
        QCOMPARE(save.title, QStringLiteral("Save BMP file"));
        // The save dialog proposes a name built from the project file, as in suggestedName,
        // followed by the BMP filter.
        QCOMPARE(save.text,
                 s.file(QStringLiteral("Board.bmp")) + QStringLiteral("|bmp Files (*.bmp)"));
        const QString written = s.file(QStringLiteral("shot.bmp"));
        QCOMPARE(s.opened, QStringList{written});
        QCOMPARE(s.requests, QStringList{"resumeWhenIdle"});

        QImage picture;
        QVERIFY(picture.load(written, "BMP"));
        // The picture is the scene rect converted to pixels, so it covers the whole canvas and not
        // just the viewport.
        QCOMPARE(picture.size(),
                 QSize(Twips::toPixels(canvas.width()), Twips::toPixels(canvas.height())));
        // Dividing by 15 turns the card's centre from twips into pixels in the picture.
        const QPoint inCard = (card->sceneBoundingRect().center() / 15).toPoint();
        QCOMPARE(picture.pixelColor(inCard), QColor(255, 0, 0));
        // White where the board's own colour shows between and below the panels.
        QCOMPARE(picture.pixelColor(picture.width() - 1, picture.height() - 1), QColor(Qt::white));

        // Background, scroll position and on-screen pixels must all match what was there before
        // printing.
        QCOMPARE(s.scene()->backgroundBrush(), background);
        QCOMPARE(s.board->view()->horizontalScrollBar()->value(), 20);
        QCOMPARE(s.board->grab().toImage(), before);
    }

    void cancellingEitherDialogAbandons_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("save") << int(Prompter::Yes) << "save";
        QTest::newRow("printer") << int(Prompter::No) << "printer";
    }
    void cancellingEitherDialogAbandons() {
        QFETCH(int, answer);
        QFETCH(QString, dialog);
        Shell s;
        const QImage before = s.board->grab().toImage();
        // The first answer picks the dialog; the null answer then cancels it.
        s.prompter.answers << answer << QVariant();
        s.print();
        QCOMPARE(s.prompter.messages(), (QStringList{kQuestion, kAbandoned}));
        QCOMPARE(s.prompter.calls[1].kind, dialog);
        if (dialog == QLatin1String("printer"))
            QCOMPARE(s.prompter.calls[1].title, QStringLiteral("Printer"));
        QVERIFY(s.opened.isEmpty());
        // Neither cancellation leaves a BMP file in the folder.
        QVERIFY(QDir(s.dir.path()).entryList({"*.bmp"}).isEmpty());
        QCOMPARE(s.requests, QStringList{"resumeWhenIdle"});
        QCOMPARE(s.board->grab().toImage(), before);
    }

    void aPictureThatCannotBeWrittenIsReported() {
        Shell s;
        const QString name = s.file(QStringLiteral("no such folder/shot.bmp"));
        s.prompter.answers << Prompter::Yes << name;
        s.print();
        // The error shown is the text UnexpectedErrorMessage builds for this DbError, under the
        // title "Print Whole Screen Error".
        const DbError expected(75, QStringLiteral("The picture could not be saved as ") + name,
                               QStringLiteral("ZelCards"));
        QCOMPARE(s.prompter.messages().last(),
                 UnexpectedErrorMessage(expected, QStringLiteral("Print Whole Screen Error")).text);
        QCOMPARE(s.prompter.titles().last(), QStringLiteral("ZelCards"));
        QVERIFY(s.opened.isEmpty());
    }

    // Landscape chosen in the printer dialog: one landscape page, the board across it, its
    // last panel at the right less half a panel's width.
    void printsOneLandscapePage() {
        // Skips rather than fails when the poppler tools are not installed.
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdfinfo.isEmpty() || pdftoppm.isEmpty())
            QSKIP("pdfinfo and pdftoppm are needed to read the page");
        Shell s;
        PrinterSetup landscape;
        landscape.outputFile = s.file(QStringLiteral("board.pdf"));
        landscape.orientation = QPageLayout::Landscape;
        // No picks the printer. The PrinterSetup value answers the printer dialog, sending
        // landscape output to a PDF file.
        s.prompter.answers << Prompter::No << QVariant::fromValue(landscape);
        s.print();
        QCOMPARE(s.prompter.messages(), QStringList{kQuestion});
        QCOMPARE(s.requests, QStringList{"resumeWhenIdle"});

        QProcess info;
        info.start(pdfinfo, {landscape.outputFile});
        QVERIFY(info.waitForFinished());
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(text));
        // A4 in landscape is 842 x 595 points.
        QVERIFY2(text.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(text));

        // At 72 dots an inch the page is 842 x 595; the printed area is inside the margins.
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), landscape.outputFile,
                                s.file(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished());
        QImage page;
        QVERIFY(page.load(s.file(QStringLiteral("page.png"))));
        QCOMPARE(page.size(), QSize(842, 595));
        // reddest ends up holding the rightmost column containing a pure red pixel, or -1 if there
        // is none.
        int reddest = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y) == QColor(255, 0, 0)) reddest = std::max(reddest, x);
        // The red card sits in the last panel: right of the middle of the page.
        QVERIFY2(reddest > page.width() / 2, qPrintable(QString::number(reddest)));
    }

    // A board too big for a sensible picture is scaled down whole, keeping its proportions.
    void aHugeBoardIsScaledDownWhole() {
        QGraphicsScene scene;
        // At 15 twips a pixel the scene is 40000 x 10000 pixels, a 4:1 ratio.
        scene.setSceneRect(0, 0, 15 * 40000, 15 * 10000);
        // A red square fills the scene's bottom-right 1000-pixel corner.
        scene.addRect(QRectF(15 * 39000, 15 * 9000, 15 * 1000, 15 * 1000), Qt::NoPen, Qt::red);
        ScenePicture picture(scene);
        const QImage image = picture.image();
        QVERIFY(qint64(image.width()) * image.height() <= ScenePicture::kMaxPixels);
        QVERIFY(image.width() <= ScenePicture::kMaxSide);
        // 4.00 times 100 rounds to 400, so the width-to-height ratio survives the scaling.
        QCOMPARE(qRound(double(image.width()) / image.height() * 100), 400);
        // A red pixel near the bottom-right corner shows the far corner stays in the picture.
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::red));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    }
};

QTEST_MAIN(TestScreenPrint)
#include "tst_screenprint.moc"
