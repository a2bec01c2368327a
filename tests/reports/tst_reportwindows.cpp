#include "ProjectFixture.h"
#include "app/ReportWiring.h"
#include "reports/ui/frmReportPreview.h"
#include "ui/frmMDIMain.h"

#include <QAction>
#include <QApplication>
#include <QtTest>

using namespace zel;

namespace {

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
    void theMenusShowTheReportsInAPreview() {
        Board b;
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
        QTRY_COMPARE(listing->pageCount(), int(listing->model().pages.size()));
        QCOMPARE(listing->pageCount(), 2); // 30 lines of 600 twips
        QCOMPARE(b.requested("resume"), 1);
        listing->close();
        QApplication::processEvents();
        QCOMPARE(main.findChildren<frmReportPreview*>().size(), 0);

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
        QCOMPARE(b.prompter.messages(), QStringList{" No ZelCards found. Try again"});
        QVERIFY(!main.findChild<frmReportPreview*>());
        QCOMPARE(b.requested("resume"), 1);

        b.card(2, "Carter");
        b.prompter.answers << Prompter::Yes << QVariant(); // a single panel, then Cancel
        emit main.dayCardsReportRequested();
        QVERIFY(!main.findChild<frmReportPreview*>());
        QCOMPARE(b.requested("resume"), 2);
    }
};

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
