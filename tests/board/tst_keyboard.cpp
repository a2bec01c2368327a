#include "ProjectFixture.h"
#include "board/RefreshBoard.h"
#include "board/ui/BoardInteraction.h"
#include "board/ui/BoardScene.h"
#include "board/ui/BoardView.h"
#include "store/BoardSettingsLoad.h"
#include "store/OpenCardMarks.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace zel;

namespace {

// The sample board's busy day.
const QDateTime kBusyDay(QDate(2026, 12, 13), QTime(9, 0));

struct Setup {
    bool banded = true; // the sample board is banded; false switches banding off
    bool sticky = false;
};

// The sample board on its busy day, built in a view with the keyboard's focus. A refresh the
// board asks for runs at once.
struct KeyBoard : ProjectFixture {
    BoardScene scene{ctx};
    QGraphicsView view{&scene};

    explicit KeyBoard(Setup s = {}) : ProjectFixture(ProjectOptions().sample().at(kBusyDay)) {
        db().execute(QStringLiteral("UPDATE tblOrg SET Time_banding = %1, UseSticky = %2")
                         .arg(s.banded ? "True" : "False", s.sticky ? "True" : "False"));
        LoadBoardSettings(ctx);
        ctx.view.SelectedDate = kBusyDay.date();
        SetUpBoardView(view);
        view.resize(1000, 600);
        BuildBoard(ctx, scene, 1000 * 15, 1000 * 15, 600 * 15);
        QObject::connect(&ctx.controller, &BoardController::refreshRequested,
                         [this] { RefreshBoard(ctx, scene); });
        view.show();
        view.setFocus();
    }

    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&view, Qt::Key(k), m); }
    int refAt(int index) const { return ctx.view.CardRefs.at(size_t(index)); }
    int panelOf(int index) const { return scene.cardItem(index)->parentItem()->data(0).toInt(); }
    // Every card row, each as text, for comparing two boards.
    QStringList rows() {
        QStringList out;
        for (Recordset rs(db(), QStringLiteral("SELECT * FROM tblZelCards ORDER BY Zel_Ref"));
             !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.fieldCount(); ++i)
                values << rs.value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    // The board's cards of `panel`, top to bottom.
    std::vector<int> cardsOf(int panel) const {
        std::vector<CardSpot> spots = scene.cardSpots();
        std::sort(spots.begin(), spots.end(),
                  [](const CardSpot& a, const CardSpot& b) { return a.top < b.top; });
        std::vector<int> out;
        for (const CardSpot& s : spots)
            if (s.panel == panel) out.push_back(s.index);
        return out;
    }
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // The arrows walk the cards: down and up a panel, across to the card nearest in height in
    // the next panel with cards, and no further than the board's edges.
    void arrowsPickTheCards() {
        KeyBoard b;
        const std::vector<CardSpot> spots = b.scene.cardSpots();
        QVERIFY(spots.size() > 10);
        // The first key makes the board's first card current.
        QCOMPARE(b.scene.currentCard(), 0);
        QVERIFY(!b.scene.focusFrame());
        b.key(Qt::Key_Down);
        const int first = b.scene.currentCard();
        QVERIFY(first);
        QVERIFY(b.scene.focusFrame());
        QCOMPARE(b.scene.focusFrame()->parentItem(), b.scene.cardItem(first));

        int busiest = 0; // a panel with at least three cards
        for (int p = 1; p <= 9 && !busiest; ++p)
            if (b.cardsOf(p).size() >= 3) busiest = p;
        QVERIFY(busiest);
        const std::vector<int> column = b.cardsOf(busiest);

        struct Case {
            const char* name;
            int from;
            int key;
            int expected;
        };
        const auto across = [&](int panel, int index, int step) {
            // The nearest in height in the next panel that way with cards.
            const double top = b.scene.cardItem(index)->pos().y();
            for (int p = panel + step; p >= 1 && p <= 9; p += step) {
                const std::vector<int> cards = b.cardsOf(p);
                if (cards.empty()) continue;
                int best = cards.front();
                for (int c : cards)
                    if (std::abs(b.scene.cardItem(c)->pos().y() - top) <
                        std::abs(b.scene.cardItem(best)->pos().y() - top))
                        best = c;
                return best;
            }
            return index;
        };
        const Case cases[] = {
            {"down", column[0], Qt::Key_Down, column[1]},
            {"down again", column[1], Qt::Key_Down, column[2]},
            {"up", column[2], Qt::Key_Up, column[1]},
            {"up at the top stays", column[0], Qt::Key_Up, column[0]},
            {"down at the foot stays", column.back(), Qt::Key_Down, column.back()},
            {"right", column[1], Qt::Key_Right, across(busiest, column[1], 1)},
            {"left", column[1], Qt::Key_Left, across(busiest, column[1], -1)},
        };
        for (const Case& c : cases) {
            b.scene.setCurrentCard(c.from);
            b.key(c.key);
            QVERIFY2(b.scene.currentCard() == c.expected, c.name);
        }
        // The last panel with cards goes no further right.
        int last = 0;
        for (const CardSpot& s : spots)
            last = std::max(last, s.panel);
        b.scene.setCurrentCard(b.cardsOf(last).front());
        b.key(Qt::Key_Right);
        QCOMPARE(b.panelOf(b.scene.currentCard()), last);
    }

    // The view keeps the current card in sight.
    void viewFollowsTheCurrentCard() {
        KeyBoard b;
        b.view.resize(300, 200);
        std::vector<CardSpot> spots = b.scene.cardSpots();
        const auto far = std::max_element(spots.begin(), spots.end(), [](auto& x, auto& y) {
            return std::tie(x.panel, x.top) < std::tie(y.panel, y.top);
        });
        b.scene.setCurrentCard(far->index);
        b.key(Qt::Key_Up);
        b.key(Qt::Key_Down);
        const QRectF shown = b.view.mapToScene(b.view.viewport()->rect()).boundingRect();
        QVERIFY(shown.intersects(b.scene.cardItem(b.scene.currentCard())->sceneBoundingRect()));
        QVERIFY(b.view.horizontalScrollBar()->value() > 0);
    }

    // A click makes a card current; Enter opens the current card as the card's open button
    // does; the frame stays on its card through a refresh and goes to the nearest card when
    // the card leaves the board.
    void clickEnterAndRefresh() {
        KeyBoard b;
        int panel = 0;
        for (int p = 2; p <= 9 && !panel; ++p)
            if (b.cardsOf(p).size() >= 2) panel = p;
        const std::vector<int> column = b.cardsOf(panel);
        const int index = column[1];
        const int ref = b.refAt(index);
        QSignalSpy opened(&b.scene, &BoardScene::cardOpenRequested);
        b.view.ensureVisible(b.scene.cardItem(index));
        const QPoint on =
            b.view.mapFromScene(b.scene.cardItem(index)->sceneBoundingRect().center());
        QTest::mouseClick(b.view.viewport(), Qt::LeftButton, {}, on);
        QCOMPARE(b.scene.currentCard(), index);
        QCOMPARE(opened.size(), 1);
        b.key(Qt::Key_Return);
        b.key(Qt::Key_Enter, Qt::KeypadModifier);
        // The frame is no obstacle to the mouse: a click on the framed card still opens it.
        QTest::mouseClick(b.view.viewport(), Qt::LeftButton, {}, on);
        QCOMPARE(opened.size(), 4);
        for (const QList<QVariant>& open : opened)
            QCOMPARE(open[0].toInt(), index);

        // Another user's change moves the card down its panel: it stays current.
        b.db().execute(QStringLiteral("UPDATE tblZelCards SET Start_Time = #17:00:00#, "
                                      "End_Time = #17:30:00# WHERE Zel_Ref = %1")
                           .arg(ref));
        RefreshBoard(b.ctx, b.scene);
        QCOMPARE(b.refAt(b.scene.currentCard()), ref);
        QCOMPARE(b.scene.focusFrame()->parentItem(), b.scene.cardItem(b.scene.currentCard()));

        // Deleted: a card of the same panel takes its place.
        b.db().execute(QStringLiteral("DELETE FROM tblZelCards WHERE Zel_Ref = %1").arg(ref));
        RefreshBoard(b.ctx, b.scene);
        QVERIFY(b.scene.currentCard());
        QCOMPARE(b.panelOf(b.scene.currentCard()), panel);
        QVERIFY(b.scene.focusFrame());
    }

    // Ctrl with an arrow key moves the card exactly as the mouse dropping it there does: on
    // two copies of the board, one by the keyboard and one by the drop, the cards and the
    // messages end the same, and the card stays current.
    void ctrlArrowsMatchTheDrop_data() {
        QTest::addColumn<bool>("banded");
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("moves");
        const int up = Qt::Key_Up, down = Qt::Key_Down, left = Qt::Key_Left, right = Qt::Key_Right;
        const QString none;
        QTest::newRow("banded, down a band") << true << false << down << none << true;
        QTest::newRow("banded, up a band") << true << false << up << none << true;
        QTest::newRow("banded, right") << true << false << right << none << true;
        QTest::newRow("banded, left") << true << false << left << none << true;
        QTest::newRow("plain sticky, down") << false << true << down << none << true;
        QTest::newRow("plain sticky, up") << false << true << up << none << true;
        QTest::newRow("plain sticky, right") << false << true << right << none << true;
        QTest::newRow("plain, left") << false << false << left << none << true;
        QTest::newRow("open elsewhere") << true << false << right << "alice" << false;
        QTest::newRow("re-analysed") << false << true << down << "reanalyse" << false;
    }
    void ctrlArrowsMatchTheDrop() {
        QFETCH(bool, banded);
        QFETCH(bool, sticky);
        QFETCH(int, key);
        QFETCH(QString, refusal);
        QFETCH(bool, moves);
        KeyBoard byKey({banded, sticky}), byMouse({banded, sticky});
        QCOMPARE(byKey.rows(), byMouse.rows());

        // A card in a middle panel, with slots above and below it.
        int index = 0;
        for (int p = 3; p <= 7 && !index; ++p)
            for (int i : byKey.cardsOf(p)) {
                const double top = byKey.scene.cardItem(i)->pos().y();
                if (top > 1500 && top < byKey.scene.layout().slotLineY.back() - 1500) {
                    index = i;
                    break;
                }
            }
        if (!index) {
            // A sticky board keeps cards where they were dropped: put one mid-panel.
            const int ref = byKey.refAt(byKey.cardsOf(4).front());
            for (KeyBoard* b : {&byKey, &byMouse}) {
                b->db().execute(
                    QStringLiteral("UPDATE tblZelCards SET Y_Coord = 3000 WHERE Zel_Ref = %1")
                        .arg(ref));
                RefreshBoard(b->ctx, b->scene);
            }
            for (const CardSpot& c : byKey.scene.cardSpots())
                if (byKey.refAt(c.index) == ref) index = c.index;
        }
        QVERIFY(index);
        const int ref = byKey.refAt(index);
        QCOMPARE(byMouse.refAt(index), ref);
        for (KeyBoard* b : {&byKey, &byMouse}) {
            if (refusal == QLatin1String("alice"))
                OpenCardMarks(b->db(), QStringLiteral("alice")).claim(ref, kBusyDay.date());
            if (refusal == QLatin1String("reanalyse")) b->ctx.session.ReanalyseMode = true;
        }

        const QStringList before = byKey.rows();
        byKey.scene.setCurrentCard(index);
        byKey.key(key, Qt::ControlModifier);

        // The mouse: the card's own point half a slot below its top, a slot (a band) up or
        // down, or the same height in the next panel.
        const QGraphicsItem* card = byMouse.scene.cardItem(index);
        const std::vector<double>& lines = byMouse.scene.layout().slotLineY;
        const double slot = lines[1] - lines[0];
        const double step = slot * (banded ? std::max(1, byMouse.ctx.board.Time_banding_units) : 1);
        QPointF at = card->pos() + QPointF(card->boundingRect().width() / 2, slot / 2);
        int panel = byMouse.panelOf(index);
        if (key == Qt::Key_Up) at.ry() -= step;
        if (key == Qt::Key_Down) at.ry() += step;
        if (key == Qt::Key_Left) --panel;
        if (key == Qt::Key_Right) ++panel;
        byMouse.scene.interaction()->dropAt(index, byMouse.scene.panelItem(panel)->mapToScene(at));

        QCOMPARE(byKey.rows(), byMouse.rows());
        QCOMPARE(byKey.prompter.messages(), byMouse.prompter.messages());
        QCOMPARE(byKey.prompter.titles(), byMouse.prompter.titles());
        QCOMPARE(byKey.rows() != before, moves);
        QCOMPARE(byKey.refAt(byKey.scene.currentCard()), ref);
        if (moves)
            QCOMPARE(byKey.cardField(ref, QStringLiteral("Owning_Panel")).toInt(), panel);
        else
            QCOMPARE(byKey.prompter.calls.size(), 1);
    }

    // At the board's edges Ctrl with an arrow key moves nothing and asks nothing.
    void ctrlArrowsStopAtTheEdges() {
        KeyBoard b;
        const std::vector<int> first = b.cardsOf(1);
        QVERIFY(!first.empty());
        const QStringList before = b.rows();
        b.scene.setCurrentCard(first.front());
        b.key(Qt::Key_Left, Qt::ControlModifier);
        b.scene.setCurrentCard(first.front());
        if (b.scene.cardItem(first.front())->pos().y() < 1000)
            b.key(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(b.rows(), before);
        QVERIFY(b.prompter.calls.isEmpty());
    }

    // Page Up and Page Down ask for the date one step back and forward.
    void pageKeysStepTheDate() {
        KeyBoard b;
        QSignalSpy steps(&b.scene, &BoardScene::dateStepRequested);
        b.key(Qt::Key_PageDown);
        b.key(Qt::Key_PageUp);
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps[0][0].toInt(), 1);
        QCOMPARE(steps[1][0].toInt(), -1);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
