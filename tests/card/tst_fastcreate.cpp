#include "TestContext.h"
#include "app/FastCreateWiring.h"
#include "card/FastCreate.h"
#include "card/ui/frmZelBase.h"
#include "card/ui/frmZelTop.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "store/Schema.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zel;

namespace {

const QDate kToday(2009, 1, 14);

// A project of a few cards and a main window with the fast-create bar over it.
struct Bar {
    QTemporaryDir dir;
    QString path = dir.filePath("Fast.mdb");
    TestContext t;
    AppContext& ctx = t.ctx;
    std::unique_ptr<frmMDIMain> main;
    FastCreateBar* bar = nullptr;

    Bar() {
        CreateProject(path, "admin", QDateTime(kToday, QTime(8, 0)));
        ctx.session.ProjectPath = path;
        ctx.session.LoginId = "bob";
        ctx.session.Strength = Rights::fullUser();
        ctx.view.SelectedDate = kToday;
        ctx.view.FieldLength = 30;
        ctx.board.MaxPanels = 20;
        ctx.board.PanelCount = 8;
        t.clock.set(QDateTime(kToday, QTime(9, 0)));
        main = std::make_unique<frmMDIMain>(ctx);
        bar = new FastCreateBar(ctx, *main, {});
    }
    ~Bar() {
        for (frmZelTop* top : main->findChildren<frmZelTop*>()) delete top;
    }
    int add(int panel, const QString& zel3, QDate day = kToday) {
        EnsureConnectionOpen(ctx).execute(
            QStringLiteral("INSERT INTO tblZelCards (Owning_Panel, Completed, Removed, Colour, "
                           "Y_Coord, Zel_Start, Zel_End, Start_Time, End_Time, Zel3, Zel_memo) "
                           "VALUES (%1, False, False, 65280, 1300, %2, %2, #10:00:00#, "
                           "#11:00:00#, %3, 'Gate code 4')")
                .arg(panel)
                .arg(dateLiteral(day), quoteText(zel3)));
        return Recordset(EnsureConnectionOpen(ctx), "SELECT max(Zel_Ref) AS m FROM tblZelCards")
            .value(0)
            .toInt();
    }
    QComboBox* fields() const { return main->cboAutoField(); }
    QComboBox* values() const { return main->cboAutoComp(); }
    QStringList items(QComboBox* box) const {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
};

} // namespace

class TestFastCreate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    // The text fields follow the seven keys; an alias that is Null shows the field's name,
    // and a row naming no text field never reaches a statement.
    void fieldsFromTheAliasTable() {
        std::vector<ProjectSettingsStore::FieldAlias> rows;
        for (int i = 0; i < 7; ++i) rows.push_back({QStringLiteral("lblKey%1").arg(i), "Key"});
        rows.push_back({"lblZel3", QString("Customer")});
        rows.push_back({"lblZel5", std::nullopt});
        rows.push_back({"lblZel3 from tblUsers; --", QString("Junk")});
        rows.push_back({"lblZel21", QString("Beyond")});
        rows.push_back({"lblZel20", QString("")});
        QCOMPARE(FastCreateFields(rows),
                 (std::vector<FastCreateField>{{3, "Customer"}, {5, "Zel5"}, {20, ""}}));
        QCOMPARE((FastCreateField{12, "x"}.column()), "tblZelCards.Zel12");
        QVERIFY(FastCreateFields({rows.begin(), rows.begin() + 7}).empty());
    }

    // Each value once, with the newest card that holds it; panel 1 left out on request.
    void valueList() {
        Bar b;
        b.add(2, "Smith");
        b.add(3, "Brown");
        const int newest = b.add(4, "Smith");
        b.add(1, "Zeta");
        const auto values = FastCreateValues(b.ctx, 3);
        QCOMPARE(values.size(), size_t(3));
        QCOMPARE(values[2].value, "Zeta");
        QCOMPARE(values[1].value, "Smith");
        QCOMPARE(values[1].ref, newest);
        b.ctx.options.IgnorePanelOne = true;
        QCOMPARE(FastCreateValues(b.ctx, 3).size(), size_t(2));
        QVERIFY(FastCreateValues(b.ctx, 4).empty());
    }

    // From the bar: choose a field, pick a value, and the card windows open on a copy of the
    // newest card holding it, dated on the board's date.
    void pickOpensACopy() {
        Bar b;
        b.add(2, "Smith", kToday.addDays(-40));
        b.add(5, "Smith", kToday.addDays(-30));
        b.add(3, "Brown");
        b.bar->fillFields();
        QVERIFY(!b.fields()->isHidden());
        QCOMPARE(b.fields()->count(), 18);
        QCOMPARE(b.fields()->currentIndex(), 0);
        QCOMPARE(b.items(b.values()), (QStringList{"Brown", "Smith"}));
        QCOMPARE(b.values()->currentIndex(), -1);

        b.values()->activated(1);
        auto* top = b.main->findChild<frmZelTop*>();
        QVERIFY(top);
        QCOMPARE(top->cardColour(), 65280L);
        const auto w = [top]<class T>(T*, const char* name) -> T* {
            if (auto* found = top->findChild<T*>(name)) return found;
            if (auto* found = top->base()->findChild<T*>(name)) return found;
            return top->topShadow()->findChild<T*>(name);
        };
        QCOMPARE(w((QLineEdit*)nullptr, "txtZel3")->text(), "Smith");
        QCOMPARE(w((QLineEdit*)nullptr, "txtZelRef")->text(), QString());
        QCOMPARE(w((QDateEdit*)nullptr, "dtpStartDate")->date(), kToday);
        QVERIFY(b.t.prompter.messages().isEmpty());
    }

    void refusedInReanalyseMode() {
        Bar b;
        b.add(2, "Smith");
        b.bar->fillFields();
        b.ctx.session.ReanalyseMode = true;
        b.values()->activated(0);
        QCOMPARE(b.t.prompter.messages(), QStringList{"Fast Card Create Not allowed in Flip mode"});
        QVERIFY(!b.main->findChild<frmZelTop*>());
        QCOMPARE(b.ctx.card.TemplateRef, 0);
    }

    // Another field chosen lists its values; a saved card's new value is listed after it.
    void refilledOnChoiceAndAfterSave() {
        Bar b;
        b.add(2, "Smith");
        b.bar->fillFields();
        b.fields()->activated(1); // Zel4: no card fills it
        QCOMPARE(b.values()->count(), 0);
        b.fields()->activated(0);
        b.add(3, "Adams");
        QCOMPARE(b.items(b.values()), QStringList{"Smith"});
        b.ctx.controller.cardSaved();
        QCOMPARE(b.items(b.values()), (QStringList{"Adams", "Smith"}));
    }
};

QTEST_MAIN(TestFastCreate)
#include "tst_fastcreate.moc"
