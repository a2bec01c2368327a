#include "ProjectFixture.h"
#include "app/FastCreateWiring.h"
#include "card/FastCreate.h"
#include "card/ui/frmZelBase.h"
#include "card/ui/frmZelTop.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using namespace zel;

namespace {

const QDate kToday(2009, 1, 14);

// A project of a few cards and a main window with the fast-create bar over it.
struct Bar : ProjectFixture {
    std::unique_ptr<frmMDIMain> main;
    FastCreateBar* bar = nullptr;

    Bar() : ProjectFixture(ProjectOptions().file("Fast.mdb").at(QDateTime(kToday, QTime(9, 0)))) {
        ctx.view.FieldLength = 30;
        ctx.board.MaxPanels = 20;
        ctx.board.PanelCount = 8;
        main = std::make_unique<frmMDIMain>(ctx);
        bar = new FastCreateBar(ctx, *main, {});
    }
    ~Bar() {
        for (frmZelTop* top : main->findChildren<frmZelTop*>()) delete top;
    }
    int add(int panel, const QString& zel3, QDate day = kToday) {
        return insertCard({{"Owning_Panel", panel},
                           {"Completed", false},
                           {"Removed", false},
                           {"Colour", 65280},
                           {"Y_Coord", 1300},
                           {"Zel_Start", day},
                           {"Zel_End", day},
                           {"Start_Time", QTime(10, 0)},
                           {"End_Time", QTime(11, 0)},
                           {"Zel3", zel3},
                           {"Zel_memo", "Gate code 4"}});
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
        QVERIFY(b.prompter.messages().isEmpty());
    }

    void refusedInReanalyseMode() {
        Bar b;
        b.add(2, "Smith");
        b.bar->fillFields();
        b.ctx.session.ReanalyseMode = true;
        b.values()->activated(0);
        QCOMPARE(b.prompter.messages(), QStringList{"Fast Card Create Not allowed in Flip mode"});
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
