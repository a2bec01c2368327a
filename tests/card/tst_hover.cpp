/*
 * Checks the hover-text setting from its rules up to its dialog. HoverChoices turns alias rows
 * into caption and field pairs, PickHover adds one choice at a time to a HoverPicks pair of shown
 * and stored strings, and HoverListRefusal rejects a stored list that is too long. The Shell
 * fixture opens frmHover through the main window's hoverTextRequested signal and reads back what
 * OK wrote to the user options row of "bob". Each dialog test builds its own Shell, so stored
 * rows, prompts and reload counts start empty.
 */
#include "ProjectFixture.h"
#include "app/CardEditorWiring.h"
#include "card/HoverList.h"
#include "card/ui/frmHover.h"
#include "store/BoardSettingsLoad.h"
#include "store/UserOptionsRow.h"
#include "ui/frmMDIMain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zel;

namespace {

// The list a new user starts with: lblChoice shows it when the dialog opens, and it is what OK
// stores after Default Values. It is 38 characters long, each field name ended by a bare
// semicolon.
const QString kDefault = "Zel_Start;Zel_End;Zel3;Zel4;Zel5;Zel6;";

// The main window of a user of a new project, with the card editor's requests answered.
struct Shell : ProjectFixture {
    std::unique_ptr<frmMDIMain> main;

    Shell() : ProjectFixture(ProjectOptions().file("Hover.mdb").readOnly()) {
        ctx.session.LanguageAbbrev = "ENG";
        main = std::make_unique<frmMDIMain>(ctx);
        // open() depends on this wiring: without it the emitted request creates no frmHover, and
        // findChild returns null.
        ConnectCardEditor(ctx, *main, {});
    }
    frmHover* open() {
        emit main->hoverTextRequested();
        return main->findChild<frmHover*>();
    }
    // findText matches the whole caption. A QVERIFY2 failure only returns from this helper, so the
    // calling test goes on and fails later on a wrong list.
    void pick(frmHover* w, const QString& text) {
        const int i = w->cboHover()->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        emit w->cboHover()->activated(i);
    }
    // An empty string stands for no row for the user, which the refusal and cancel tests read as
    // nothing written.
    QString stored() {
        const auto row = UserOptionsRow::read(db(), "bob");
        return row ? row->hoverFields : QString();
    }
};

} // namespace

class TestHover : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    void choices() {
        const std::vector<ProjectSettingsStore::FieldAlias> rows{
            {"lblZel_Start", QString("Start")}, {"lblZel5", std::nullopt}};
        // A Null alias falls back to the field's own name, and the list ends with three fixed
        // choices, of which Default Values carries an empty field name.
        QCOMPARE(HoverChoices(rows, "ENG"),
                 (std::vector<HoverChoice>{{"Start", "Zel_Start"},
                                           {"Zel5", "Zel5"},
                                           {"As Entered", "Zel_Ref"},
                                           {"Colour", "Colour"},
                                           {"Default Values", ""}}));
        QCOMPARE(HoverChoices(rows, "USA")[3], (HoverChoice{"Color", "Colour"}));
    }

    // Picks in order from a cleared list; a name is taken once, whole names compare.
    void picks() {
        HoverPicks p;
        QVERIFY(!PickHover(p, {"Job No", "Zel10"}));
        QVERIFY(!PickHover(p, {"Job", "Zel4"}));
        // A refused pick returns the message to show. An accepted pick returns nothing and is the
        // only kind that changes p.
        const auto again = PickHover(p, {"Job", "Zel4"});
        QVERIFY(again);
        QCOMPARE(again->text, "You have already selected this field");
        QCOMPARE(again->title, "Own sort selection error");
        QVERIFY(!PickHover(p, {"As Entered", "Zel_Ref"}));
        // The shown string separates captions with a semicolon and a blank. The stored string
        // separates field names with a bare semicolon.
        QCOMPARE(p.shown, "Job No; Job; As Entered; ");
        QCOMPARE(p.list, "Zel10;Zel4;Zel_Ref;");

        HoverPicks fresh;
        // Default Values on a cleared list leaves the stored list empty.
        QVERIFY(!PickHover(fresh, {"Default Values", ""}));
        QCOMPARE(fresh.list, QString()); // the default list, picked first

        // The dialog opens on the list as it stands: its own names count as taken.
        HoverPicks current{kDefault, kDefault};
        // The taken check looks at the shown text, so Zel3 is refused here while Customer, the
        // same field under another caption, is accepted.
        QVERIFY(PickHover(current, {"Zel3", "Zel3"}));
        QVERIFY(!PickHover(current, {"Customer", "Zel3"}));
    }

    void tooLong_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("refused");
        // 50 characters is the longest list accepted, and an empty list is never refused.
        QTest::newRow("50") << QString(50, 'x') << false;
        QTest::newRow("51") << QString(51, 'x') << true;
        QTest::newRow("empty") << QString() << false;
    }
    void tooLong() {
        QFETCH(QString, list);
        QFETCH(bool, refused);
        const auto refusal = HoverListRefusal(list);
        QCOMPARE(bool(refusal), refused);
        if (refusal) {
            QCOMPARE(refusal->text, "Please clear and choose fewer fields");
            QCOMPARE(refusal->title, "Set Hover - too many fields");
            QCOMPARE(refusal->icon, Prompter::Warning);
        }
    }

    // Clear, seven short fields, OK: the list is stored, the board loads again and shows six.
    void okStoresAndReloads() {
        Shell s;
        frmHover* w = s.open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "Set Hover Text");
        QCOMPARE(w->lblChoice()->text(), kDefault);
        QCOMPARE(w->cboHover()->placeholderText(), "Click Me");
        QTest::mouseClick(w->cmdClear(), Qt::LeftButton);
        for (const char* f : {"Zel3", "Zel4", "Zel5", "Zel6", "Zel7", "Zel8", "Zel9"})
            s.pick(w, f);
        // Seven picks give a stored list of 35 characters, five per field, which is under the 50
        // limit.
        QCOMPARE(w->lblChoice()->text(), "Zel3; Zel4; Zel5; Zel6; Zel7; Zel8; Zel9; ");
        // The repeated pick only brings a prompt. The stored list below still holds each field
        // once.
        s.pick(w, "Zel5");
        QCOMPARE(s.prompter.messages(), QStringList{"You have already selected this field"});
        QTest::mouseClick(w->cmdOK(), Qt::LeftButton);
        QCOMPARE(s.stored(), "Zel3;Zel4;Zel5;Zel6;Zel7;Zel8;Zel9;");
        QCOMPARE(s.requested("reload"), 1);
        QCOMPARE(HoverFieldList(s.ctx.options.HoverFields).size(), 6);
    }

    void defaultValuesFirstStoresTheDefault() {
        Shell s;
        s.ctx.options.HoverFields = "Zel7;";
        frmHover* w = s.open();
        QTest::mouseClick(w->cmdClear(), Qt::LeftButton);
        s.pick(w, "Default Values");
        QTest::mouseClick(w->cmdOK(), Qt::LeftButton);
        QCOMPARE(s.stored(), kDefault);
    }

    void tooManyKeepsTheDialog() {
        Shell s;
        frmHover* w = s.open();
        // Without Clear the picks add to the 38 characters of kDefault. Six names of six
        // characters each bring the stored list to 74, over the limit, so OK is refused.
        for (const char* f : {"Zel10", "Zel11", "Zel12", "Zel13", "Zel14", "Zel15"})
            s.pick(w, f);
        QTest::mouseClick(w->cmdOK(), Qt::LeftButton);
        QCOMPARE(s.prompter.messages(), QStringList{"Please clear and choose fewer fields"});
        QVERIFY(w->isVisible());
        QCOMPARE(s.requested("reload"), 0);
        QCOMPARE(s.stored(), QString());
    }

    // Cancel forgets the picks: nothing stored, and a later store of the options keeps the
    // list the board shows.
    void cancelLeavesTheList() {
        Shell s;
        frmHover* w = s.open();
        QTest::mouseClick(w->cmdClear(), Qt::LeftButton);
        s.pick(w, "Colour");
        QTest::mouseClick(w->cmdCancel(), Qt::LeftButton);
        // The options keep the list the dialog opened on, not the Colour pick.
        QCOMPARE(s.ctx.options.HoverFields, kDefault);
        QCOMPARE(s.stored(), QString());
        QCOMPARE(s.requested("reload"), 0);
    }
};

QTEST_MAIN(TestHover)
#include "tst_hover.moc"
