/*
 * GUI tests for the report windows, driven through the main MDI window. ConnectReportBuilder and
 * ConnectDayReports wire the main window's request signals to the report designer (frmRptBuilder)
 * and to preview windows (frmReportPreview). The fixture's prompter answers dialogs from a
 * scripted list and records every message. The requested counters show that the board's refresh is
 * suspended on the way in and resumed exactly once on each way out, including early exits.
 */
#include "ProjectFixture.h"
#include "app/ReportBuilderWiring.h"
#include "app/ReportWiring.h"
#include "reports/ui/frmReportPreview.h"
#include "reports/ui/frmRptBuilder.h"
#include "ui/frmMDIMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zel;

namespace {

// Turns on the date criterion and sets the system title. card adds a card that is not removed,
// starting on 14 March 2007, with the customer in Zel3.
struct Board : ProjectFixture {
    Board() {
        ctx.board.Use_Date = true;
        ctx.texts.SystemTitle = QStringLiteral("Service Board");
    }
    void card(int panel, const QString& customer) {
        insertCard({{"Owning_Panel", panel},
                    {"Zel_Start", QDate(2007, 3, 14)},
                    {"Zel3", customer},
                    {"Removed", false}});
    }
};

} // namespace

class TestReportWindows : public QObject {
    Q_OBJECT
private slots:
    void theBuilderPicksPrintsAndKeepsAChoice() {
        Board b;
        b.ctx.session.IconPath = qEnvironmentVariable("ZEL_BIN_DIR") + QLatin1Char('/');
        // Concatenates a display name for each panel, giving "Panel 1", "Panel 2" and so on.
        b.db().execute("UPDATE tblPanel SET Display_name = 'Panel ' & Panel");
        for (int i = 0; i < 4; ++i)
            b.card(1 + i % 2, QStringLiteral("Customer, %1").arg(i));
        frmMDIMain main(b.ctx);
        ConnectReportBuilder(b.ctx, main);
        // The builder's menu item must stay enabled after this call, because ConnectReportBuilder
        // has wired it.
        main.disableUnansweredItems();
        QVERIFY(main.item("mnuRptBuilder")->isEnabled());

        emit main.reportBuilderRequested();
        auto* w = main.findChild<frmRptBuilder*>();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("ZelCards Report Designer"));
        QCOMPARE(b.requested("suspend"), 1);
        QVERIFY(w->chkDate()->isChecked() && w->chkGroup()->isChecked() &&
                w->chkSupress()->isChecked());
        QVERIFY(!w->chkRem()->isChecked() && !w->chkCSV()->isChecked() &&
                !w->chkSaveQry()->isChecked());
        QCOMPARE(w->cboDate()->currentText(), QStringLiteral("Displayed Date Only"));
        QVERIFY(!w->lblSysview()->isVisible() && !w->dtpStart()->isVisible());
        QCOMPARE(w->cmdClear()->toolTip(),
                 QStringLiteral("Use this button to Clear the Custom Report"));

        // pick finds a caption in the field combo and emits activated, as a user's choice would. A
        // missing caption fails with that caption in the message.
        const auto pick = [w](const QString& caption) {
            const int i = w->cboRptB()->findText(caption);
            QVERIFY2(i >= 0, qPrintable(caption));
            emit w->cboRptB()->activated(i);
        };
        pick("Owning_Panel");
        pick("Zel3");
        // Picking a field a second time brings up a message and does not add it again: the user
        // view still lists two fields.
        pick("Zel3");
        QCOMPARE(b.prompter.messages(), QStringList("You have already selected this field"));
        QCOMPARE(w->lblUsrView()->text(), QStringLiteral("Owning_Panel; Zel3; "));
        // The system view holds the query column behind each caption; Owning_Panel becomes the
        // panel's display name.
        QCOMPARE(w->lblSysview()->text(),
                 QStringLiteral("tblPanel.Display_name, tblZelCards.Zel3, "));

        // Index 5 of the date combo shows the start and end pickers, with the start showing 14
        // March 2007. Setting index 0 afterwards brings back "Displayed Date Only" for the report.
        emit w->cboDate()->activated(5);
        QVERIFY(w->dtpStart()->isVisible() && w->dtpEnd()->isVisible());
        QCOMPARE(w->dtpStart()->date(), QDate(2007, 3, 14));
        w->cboDate()->setCurrentIndex(0);

        // OK: a grouped portrait report, a page per panel; the window stays.
        w->cmdOK()->click();
        auto* preview = w->findChild<frmReportPreview*>();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("rptUserPGroup"));
        // Grouping is checked by default, so the four cards on two panels give one page per panel.
        QCOMPARE(int(preview->model().pages.size()), 2);
        QVERIFY(w->isVisible());
        preview->close();

        // Exit keeping the choice, not under a name: the next builder shows it.
        w->chkSaveQry()->setChecked(true);
        // Answering No to the save question keeps the choice without asking for a name.
        b.prompter.answers << Prompter::No;
        w->cmdExit()->click();
        // Lets deferred work run, so the closed window is gone and findChild returns null.
        QApplication::processEvents();
        QVERIFY(!main.findChild<frmRptBuilder*>());
        QCOMPARE(b.requested("resume"), 1);
        QCOMPARE(b.prompter.messages().last(),
                 QStringLiteral("Do you wish to save this query for later use?"));

        emit main.reportBuilderRequested();
        w = main.findChild<frmRptBuilder*>();
        QVERIFY(w->chkSaveQry()->isChecked());
        QCOMPARE(w->lblUsrView()->text(), QStringLiteral("Owning_Panel; Zel3; "));
        w->cmdClear()->click();
        QCOMPARE(w->lblUsrView()->text(), QString());
        // Closing by the close box keeps nothing new but gives the refresh back.
        w->close();
        QApplication::processEvents();
        QCOMPARE(b.requested("resume"), 2);
        // The stored value still reads 2 after Clear followed by the close box.
        QCOMPARE(b.scalar("SELECT Slots_Num FROM tblOrg WHERE System_name = 'zzzzzzbob'").toInt(),
                 2);
    }

    void theMenusShowTheReportsInAPreview() {
        Board b;
        // Thirty cards spread over panels 1 to 3.
        for (int i = 0; i < 30; ++i)
            b.card(1 + i % 3, QStringLiteral("Customer %1").arg(i));
        frmMDIMain main(b.ctx);
        ConnectDayReports(b.ctx, main);
        main.disableUnansweredItems();
        QVERIFY(main.item("mnuReportsT")->isEnabled());
        QVERIFY(main.item("mnuReportsZ")->isEnabled());

        emit main.dayListingReportRequested();
        auto* listing = main.findChild<frmReportPreview*>();
        QVERIFY(listing);
        QVERIFY(listing->isVisible());
        QCOMPARE(listing->windowTitle(), QStringLiteral("rptAllbyDay"));
        // The preview's pageCount can lag behind the model, so QTRY polls until the two agree.
        QTRY_COMPARE(listing->pageCount(), int(listing->model().pages.size()));
        QCOMPARE(listing->pageCount(), 2); // 30 lines of 600 twips
        QCOMPARE(b.requested("resume"), 1);
        listing->close();
        QApplication::processEvents();
        QCOMPARE(main.findChildren<frmReportPreview*>().size(), 0);

        // No covers every panel. The cards report then comes to 30 pages, one per card.
        b.prompter.answers << Prompter::No; // every panel
        emit main.dayCardsReportRequested();
        auto* cards = main.findChild<frmReportPreview*>();
        QVERIFY(cards);
        QTRY_COMPARE(cards->pageCount(), 30);
        QCOMPARE(b.requested("resume"), 2);
    }

    void aReportThatEndsEarlyStillResumesTheRefresh() {
        Board b;
        frmMDIMain main(b.ctx);
        ConnectDayReports(b.ctx, main);
        emit main.dayListingReportRequested();
        // With no cards the listing ends at a message and opens no preview, yet the refresh still
        // resumes.
        QCOMPARE(b.prompter.messages(), QStringList{" No ZelCards found. Try again"});
        QVERIFY(!main.findChild<frmReportPreview*>());
        QCOMPARE(b.requested("resume"), 1);

        b.card(2, "Carter");
        // Yes asks for a single panel; the null answer that follows cancels that choice.
        b.prompter.answers << Prompter::Yes << QVariant(); // a single panel, then Cancel
        emit main.dayCardsReportRequested();
        QVERIFY(!main.findChild<frmReportPreview*>());
        QCOMPARE(b.requested("resume"), 2);
    }
};

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
