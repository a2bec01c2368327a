/*
 * Drives the frmTransfer dialog and the windows that open it, against a board with two cards on
 * panel 2 and an empty destination project beside it. Tests click the dialog's controls directly,
 * queue prompter answers for file choices and questions, and read the destination back through
 * destCards. When a click opens a modal window, a zero-delay timer set before the click runs
 * inside that window's event loop, finds it as the active modal widget, and fills it in or closes
 * it. The fixture's request list records the suspend asked for when the dialog opens and the
 * refresh after a transfer.
 */
#include "ProjectFixture.h"
#include "app/OpenCard.h"
#include "app/TransferWiring.h"
#include "bulk/ui/frmTransfer.h"
#include "card/ui/frmZelTop.h"
#include "db/ProjectName.h"
#include "session/ui/frmServerProject.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

using namespace zel;

namespace {

// A board with two cards on panel 2 of the selected day, and an empty project beside it.
struct Board : ProjectFixture {
    // Path of the destination project, created in the constructor.
    QString dest = file("Dest.mdb");
    // Reference of Mill, the first card inserted; it stays 0 until then, which the loop relies on
    // to keep only the first.
    int first = 0;

    Board() {
        CreateProject(dest, "admin", QDateTime(QDate(2007, 1, 1), QTime(9, 0)));
        for (const char* name : {"Mill", "Lane"}) {
            const int ref = insertCard({{"Owning_Panel", 2},
                                        {"Zel_Start", QDate(2007, 3, 14)},
                                        {"Zel3", QString(name)},
                                        {"Removed", false}});
            if (!first) first = ref;
        }
    }
    // Reads the destination read-only as 'panel|Zel3' per card, in reference order.
    QStringList destCards() {
        Connection c;
        c.open(dest, Connection::Access::ReadOnly);
        QStringList out;
        for (Recordset rs(c, "SELECT Owning_Panel, Zel3 FROM tblZelCards ORDER BY Zel_Ref");
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toString() + "|" + rs.value(1).toString();
        return out;
    }
};

} // namespace

class TestTransferWindow : public QObject {
    Q_OBJECT
private slots:
    void opensForAllCardsWithTheSelectionOff() {
        Board b;
        frmTransfer w(b.ctx);
        QCOMPARE(w.windowTitle(), "Transfer ZelCards");
        // Opening the window alone records one suspend request.
        QCOMPARE(b.requests, QStringList{"suspend"});
        QVERIFY(w.optAllRecs()->isChecked());
        QVERIFY(!w.cboTranspanel()->isEnabled() && !w.DTPickerFrom()->isEnabled());
        QCOMPARE(w.cboTranspanel()->placeholderText(), "All");
        // Item 0 of the panel list is One Card and panel n sits at index n; with nothing chosen
        // the placeholder All shows.
        QCOMPARE(w.cboTranspanel()->itemText(0), "One Card");
        QVERIFY(w.cboDest()->isHidden());
        // Choosing Selection enables the panel and date controls and shows the destination panel
        // list.
        w.optSelection()->click();
        QVERIFY(w.cboTranspanel()->isEnabled() && w.DTPickerTo()->isEnabled());
        QVERIFY(!w.cboDest()->isHidden());
        w.cboTranspanel()->setCurrentIndex(0); // one card: no dates
        QVERIFY(!w.DTPickerFrom()->isEnabled());
        w.cboTranspanel()->setCurrentIndex(2);
        QVERIFY(w.DTPickerFrom()->isEnabled());
        // The From date starts at the board's selected day, 14 March 2007.
        QCOMPARE(w.DTPickerFrom()->date(), QDate(2007, 3, 14));
    }

    void withACardOpenItOffersThatCard() {
        Board b;
        // With a card open, the window starts on that one card and All cannot be chosen.
        b.ctx.card.CardRef = b.first;
        frmTransfer w(b.ctx);
        QVERIFY(w.optSelection()->isChecked());
        QVERIFY(!w.optAllRecs()->isEnabled());
        QCOMPARE(w.cboTranspanel()->currentText(), "One Card");
        QVERIFY(!w.DTPickerFrom()->isEnabled());
    }

    void movesAPanelsCardsToTheChosenPanel() {
        Board b;
        frmTransfer w(b.ctx);
        // Shown so that isVisible reflects each widget's own state.
        w.show();
        b.prompter.answers << b.dest;
        // The destination button takes the queued path, shows it, and fills the panel list from
        // that project.
        w.cmdDest()->click();
        QVERIFY(w.cboDest()->isVisible());
        QCOMPARE(w.lblTransferTo()->text(), b.dest);
        QVERIFY(w.cboDest()->count() > 3);
        w.optSelection()->click();
        w.cboTranspanel()->setCurrentIndex(2); // panel 2
        // Index 3 of the destination list is panel 4, as the copies' Owning_Panel shows.
        w.cboDest()->setCurrentIndex(3);       // panel 4
        // Check2 marks the source cards removed once they are copied.
        w.Check2()->setChecked(true);
        b.prompter.answers << Prompter::Yes;
        w.cmdOK()->click();
        QCOMPARE(b.destCards(), (QStringList{"4|Mill", "4|Lane"}));
        QCOMPARE(b.scalar("SELECT count(*) FROM tblZelCards WHERE Removed = True").toInt(), 2);
        QCOMPARE(b.prompter.messages().last(), "2 ZelCards have been transferred ");
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // A finished transfer asks for a refresh after the opening suspend and hides the progress
        // bar.
        QCOMPARE(b.requests, (QStringList{"suspend", "refresh"}));
        QVERIFY(!w.pbrMain()->isVisible());
    }

    // A server project is named in the window Open Server Project uses; its panels are then
    // offered, and its address shown.
    void aServerDestinationIsNamedInItsOwnWindow() {
        // Needs a configured test server; the server project's URL carries the host and user as
        // query items and the database as its path.
        ZEL_REQUIRE_TEST_SERVER();
        ProjectFixture server(ProjectOptions().onServer());
        const QUrl address(server.path);
        const QUrlQuery query(address);
        Board b;
        frmTransfer w(b.ctx);
        w.show();
        bool asked = false;
        // Runs once the server window's modal loop starts: it fills the fields from the URL,
        // dropping the leading '/' of the path, and clicks OK.
        QTimer::singleShot(0, [&] {
            auto* s = qobject_cast<frmServerProject*>(QApplication::activeModalWidget());
            asked = s != nullptr;
            if (!s) return;
            const auto field = [s](const char* name, const QString& text) {
                s->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
            };
            field("txtHost", query.queryItemValue("host", QUrl::FullyDecoded));
            field("txtDatabase", address.path().mid(1));
            field("txtUser", query.queryItemValue("user", QUrl::FullyDecoded));
            s->findChild<QPushButton*>("cmdOK")->click();
        });
        w.findChild<QPushButton*>("cmdDestServer")->click();
        QVERIFY(asked);
        // No warning was raised, and the label shows the server address, printed if the check
        // fails.
        QVERIFY(b.prompter.messages().isEmpty());
        QVERIFY2(w.lblTransferTo()->text().startsWith("postgresql://"),
                 qPrintable(w.lblTransferTo()->text()));
        QVERIFY(w.cboDest()->isVisible());
        QVERIFY(w.cboDest()->count() > 3);
    }

    // A right click on the open card's "R" moves it; its window then shows it removed. The
    // right click is for users above level 6 only.
    void theCardWindowMovesItsCard_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("moved");
        QTest::newRow("level 7") << "7" << true;
        QTest::newRow("level 6") << "6" << false;
    }
    void theCardWindowMovesItsCard() {
        QFETCH(QString, rights);
        QFETCH(bool, moved);
        Board b;
        b.ctx.session.Strength = Rights::parse(rights);
        b.ctx.card.CardRef = b.first;
        // Opens the card's window on Mill; its Check2 box shows whether the card is removed.
        QPointer<frmZelTop> top = OpenCard(b.ctx, nullptr, {}, 255L);
        auto* removed = top->findChild<QCheckBox*>("Check2");
        QVERIFY(!removed->isChecked());
        bool opened = false;
        // Ends with the test: a click that opens nothing leaves it unfired.
        QTimer answer;
        answer.setSingleShot(true);
        // Inside the transfer window opened by the right click, it picks the destination and ticks
        // removal before pressing OK.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* w = qobject_cast<frmTransfer*>(QApplication::activeModalWidget());
            opened = w != nullptr;
            if (!w) return;
            b.prompter.answers << b.dest;
            w->cmdDest()->click();
            w->Check2()->setChecked(true);
            // The reference asked for, then Yes.
            b.prompter.answers << QString::number(b.first) << Prompter::Yes;
            w->cmdOK()->click();
        });
        answer.start(0);
        // Right button on btnReplicate; at level 6 this opens nothing and the card stays where it
        // is.
        QTest::mouseClick(top->findChild<QPushButton*>("btnReplicate"), Qt::RightButton);
        QCOMPARE(opened, moved);
        QCOMPARE(removed->isChecked(), moved);
        // Mill is copied onto its own panel 2, and the card's window then shows it removed.
        QCOMPARE(b.destCards(), moved ? QStringList{"2|Mill"} : QStringList{});
        // Closes the card window without saving.
        top->exitNoChange();
    }

    void okWithoutADestinationSaysSo() {
        Board b;
        frmTransfer w(b.ctx);
        w.show();
        // With no destination chosen, OK warns and leaves the window open.
        w.cmdOK()->click();
        QCOMPARE(b.prompter.messages(),
                 QStringList{"You must provide a destination project to Transfer to"});
        QVERIFY(w.isVisible());
    }

    void theMenuOpensTheWindow() {
        Board b;
        frmMDIMain main(b.ctx);
        // Wires the main window's transferRequested signal to open the transfer window modally;
        // the timer cancels it once it is up.
        ConnectTransfer(b.ctx, main);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmTransfer*>(QApplication::activeModalWidget());
            opened = w != nullptr;
            if (w) w->cmdCancel()->click();
        });
        emit main.transferRequested();
        QVERIFY(opened);
        // Cancel copies nothing.
        QVERIFY(b.destCards().isEmpty());
    }
};

QTEST_MAIN(TestTransferWindow)
#include "tst_transferwindow.moc"
