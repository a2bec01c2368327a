/*
 * Exercises the sign-on, set-password and first-time windows through their real controls, finding
 * each control by object name. The child helper stops the run with qFatal when a control is
 * absent, so a renamed control is reported by name instead of crashing on null. tabChain lists the
 * order Tab follows. ModalDriver answers the modal windows that RunSignOn opens with exec(): it
 * polls every 10 ms and runs the next step whose window name matches. The test case starts and
 * ends with an empty user data folder, because first-time set-up writes a project there.
 */
#include "TestContext.h"
#include "TestDataFolder.h"
#include "app/SignOn.h"
#include "session/Passwords.h"
#include "session/ui/frmSetPassword.h"
#include "session/ui/frmSignOn.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zel;

namespace {

// Looks up a child control of type T by object name anywhere under w.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c) qFatal("no control %s in %s", name, qPrintable(w->objectName()));
    return c;
}

// Clicks through QTest so the button's press and click signals fire as they would with a real
// mouse.
void click(QWidget* w, const char* name) {
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// The controls that Tab reaches, in order, starting after `from`.
QStringList tabChain(QWidget* from) {
    QStringList names;
    // Walks the focus chain once round until it returns to from. Only controls that accept Tab
    // focus, are enabled and are visible in from's window are kept, so hidden rows drop out.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window()))
            names << w->objectName();
    return names;
}

// Fills the modal windows that exec() opens, one step per window in order, each step named
// by the window it expects. A window still open after ten seconds is cancelled, so a test
// fails instead of hanging.
class ModalDriver : public QObject {
public:
    using Step = std::pair<QString, std::function<void(QWidget*)>>;
    explicit ModalDriver(QList<Step> steps) : steps_(std::move(steps)) {
        clock_.start();
        // Each tick looks only at a visible active modal window. If its name matches the front
        // step, the step is removed before it runs, so the same window is never filled twice. Any
        // other window is rejected only after ten seconds. That time counts from the driver's
        // construction, not from when the window opened.
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (!steps_.isEmpty() && w->objectName() == steps_.front().first) {
                const Step step = steps_.takeFirst();
                step.second(w);
            } else if (clock_.elapsed() > 10000) {
                // reject is called through the meta-object, so any dialog class works without a
                // cast.
                QMetaObject::invokeMethod(w, "reject");
            }
        });
        timer_.start(10);
    }
    // Tests check this after RunSignOn returns, to prove every expected window appeared.
    bool done() const { return steps_.isEmpty(); }

private:
    // Steps are taken from the front, in the order given.
    QList<Step> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
};

} // namespace

class TestSignOnWindows : public QObject {
    Q_OBJECT

private slots:
    // First-time set-up puts a project in the user's data folder.
    void initTestCase() { UseEmptyTestDataFolder(); }
    void cleanupTestCase() { UseEmptyTestDataFolder(); }

    void signOnLooksAsItShould() {
        TestContext t;
        // The command-line login and password pre-fill the sign-on boxes.
        t.ctx.session.CommandLineLogin = "bob";
        t.ctx.session.CommandLinePassword = "secret1";
        frmSignOn w(t.ctx);
        QCOMPARE(w.windowTitle(), "ZelCards Sign On");
        QCOMPARE(child<QLineEdit>(&w, "txtLogin")->text(), "bob");
        QLineEdit* pass = child<QLineEdit>(&w, "txtPass1");
        QCOMPARE(pass->text(), "secret1");
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QCheckBox>(&w, "chkAssist")->toolTip(), "No Cards Displayed");
        QPushButton* ok = child<QPushButton>(&w, "cmdMain_1");
        QCOMPARE(ok->text(), "OK");
        QVERIFY(ok->isDefault());
        QCOMPARE(child<QPushButton>(&w, "cmdMain_0")->text(), "Cancel");
        // OK second and Cancel third: from the login box Tab goes through the boxes first.
        QCOMPARE(tabChain(child<QLineEdit>(&w, "txtLogin")),
                 QStringList({"txtPass1", "chkAssist", "cmdMain_1", "cmdMain_0"}));
    }

    void signOnOkAndWrongPassword() {
        TestContext t;
        StorePassword(t.settings, "bob", "secret1");
        frmSignOn w(t.ctx);
        w.show();
        QTest::keyClicks(child<QLineEdit>(&w, "txtLogin"), "bob");
        QLineEdit* pass = child<QLineEdit>(&w, "txtPass1");
        QTest::keyClicks(pass, "secret2");
        click(&w, "cmdMain_1");
        QVERIFY(w.isVisible());
        QVERIFY(pass->text().isEmpty());
        // A wrong password keeps the window open, empties the password box and shows one prompt.
        QCOMPARE(t.prompter.titles(), QStringList{"Invalid Password Supplied"});

        child<QCheckBox>(&w, "chkAssist")->setChecked(true);
        QTest::keyClicks(pass, "secret1");
        QTest::keyClick(pass, Qt::Key_Return); // OK is the default button
        QVERIFY(!w.isVisible());
        // Success closes with SignedOn, stores the login and turns the checked assist box into
        // AssistMode.
        QCOMPARE(w.result(), int(frmSignOn::SignedOn));
        QCOMPARE(t.ctx.session.LoginId, "bob");
        QVERIFY(t.ctx.session.AssistMode);
        QVERIFY(!t.ctx.session.StartupAbandoned);
    }

    void signOnCancelAbandons() {
        TestContext t;
        frmSignOn w(t.ctx);
        w.show();
        // Cancel closes with Abandoned, warns once and marks startup abandoned.
        click(&w, "cmdMain_0");
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(frmSignOn::Abandoned));
        QCOMPARE(t.prompter.messages(),
                 QStringList{"You must supply a logon and password for the system to work"});
        QCOMPARE(t.prompter.calls[0].icon, int(Prompter::Warning));
        QVERIFY(t.ctx.session.StartupAbandoned);
    }

    void setPasswordStagesShowInTheWindow() {
        TestContext t;
        // A full user's level shows as a checked option that cannot be changed.
        t.ctx.session.Strength = Rights::fullUser();
        StorePassword(t.settings, "bob", "secret1");
        frmSetPassword w(t.ctx);
        w.show();
        QLineEdit* login = child<QLineEdit>(&w, "txtLogin");
        QLineEdit* pass1 = child<QLineEdit>(&w, "txtPass1");
        QLineEdit* pass2 = child<QLineEdit>(&w, "txtPass2");
        QLabel* label = child<QLabel>(&w, "lblPass2");
        QVERIFY(child<QWidget>(&w, "optFullUser")->property("checked").toBool());
        QVERIFY(!child<QWidget>(&w, "optFullUser")->isEnabled());
        // Before the current password is accepted, only the first stage's boxes are visible.
        QVERIFY(!label->isVisible() && !pass2->isVisible());

        login->setText("bob");
        pass1->setText("secret1");
        click(&w, "cmdMain_1");
        // Accepting login and current password reveals the second password row, labelled for the
        // new password.
        QVERIFY(label->isVisible() && pass2->isVisible());
        QCOMPARE(label->text(), "New Password");
        // The window grows for the new row; the explanation keeps room for all its lines.
        QCoreApplication::processEvents();
        auto* explain = child<QLabel>(&w, "lblExplain");
        // heightForWidth gives the height the wrapped explanation needs at its current width, and
        // the label must be at least that tall.
        QVERIFY(explain->height() >= explain->heightForWidth(explain->width()));
        // The new box's bottom-right corner, mapped into window coordinates, must lie inside the
        // window, proving the window grew to fit the row.
        QVERIFY(w.rect().contains(pass2->mapTo(&w, pass2->rect().bottomRight())));
        // Login and current password lock once accepted.
        QVERIFY(!login->isEnabled() && !pass1->isEnabled());
        pass2->setText("better1");
        click(&w, "cmdMain_1");
        // The second OK moves to the confirm stage and empties the box for re-entry.
        QCOMPARE(label->text(), "Confirm");
        QVERIFY(pass2->text().isEmpty());

        // Shown again: back to the first stage.
        w.hide();
        w.show();
        // Hiding and showing resets the stage, the label and the enabled boxes.
        QVERIFY(!label->isVisible());
        QVERIFY(login->isEnabled());
        QCOMPARE(label->text(), "New Password");
        // The whole sequence raises no prompt.
        QVERIFY(t.prompter.calls.isEmpty());
    }

    void runSignOnFirstTime() {
        TestContext t;
        // ProgramFolder is given without a trailing slash, and IconPath comes out with one.
        t.ctx.session.ProgramFolder = "/opt/zel";
        // With no stored users, RunSignOn goes straight to first-time set-up. This single step
        // fills that window and presses OK.
        ModalDriver driver({{"frmFirstTimer", [](QWidget* w) {
                                 child<QLineEdit>(w, "txtLogin")->setText("ann");
                                 child<QLineEdit>(w, "txtPass1")->setText("secret1");
                                 child<QLineEdit>(w, "txtPass2")->setText("secret1");
                                 click(w, "cmdMain_1");
                             }}});
        QVERIFY(RunSignOn(t.ctx));
        QVERIFY(driver.done());
        QCOMPARE(t.ctx.session.LoginId, "ann");
        QCOMPARE(t.ctx.session.IconPath, "/opt/zel/");
    }

    void runSignOnServicePhraseLeadsToFirstTime() {
        TestContext t;
        t.ctx.session.IconPath = "/opt/zel/";
        t.ctx.session.ProgramFolder = "/opt/zel";
        // With a service phrase stored in the shared section, typing it at sign-on with an empty
        // login leads to first-time set-up.
        t.settings.write(UserSettings::kSection, "servicephrase", "mending");
        ModalDriver driver({{"frmSignOn",
                             [](QWidget* w) {
                                 child<QLineEdit>(w, "txtPass1")->setText("mending");
                                 click(w, "cmdMain_1");
                             }},
                            {"frmFirstTimer", [](QWidget* w) { click(w, "cmdMain_0"); }}});
        QVERIFY(!RunSignOn(t.ctx));
        QVERIFY(driver.done());
        QVERIFY(t.ctx.session.StartupAbandoned);
        QCOMPARE(t.prompter.titles(), QStringList{"ZelCards Initial SetUp Cancelled"});
    }
};

QTEST_MAIN(TestSignOnWindows)
#include "tst_signon_windows.moc"
