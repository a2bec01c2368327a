/*
 * Orders a window's Tab key to follow what the user sees: rows from the top, each read from the
 * left. VisualTabOrder computes that order from the controls Tab now reaches. TabOrderKeeper
 * watches the window and every widget below it, and re-applies the order once per burst of layout,
 * show, hide or child events. Hidden controls keep their place after the control that preceded
 * them, so they fall in line when they are shown.
 */
#include "VisualTabOrder.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace zel {

namespace {

// Both Tab-focus bits must be set; StrongFocus qualifies but ClickFocus alone does not.
bool tabbable(const QWidget* w) {
    // A control whose proxy takes the focus is reached through the proxy.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

QRect rectIn(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Rows overlap when either rectangle's centre line falls inside the other. Top 10 to 29 and top 15
// to 34 share a row, since the centre at 24 lies in 10 to 29.
bool sameRow(const QRect& a, const QRect& b) {
    const auto within = [](const QRect& r, int y) { return y >= r.top() && y <= r.bottom(); };
    return within(a, b.center().y()) || within(b, a.center().y());
}

// The controls Tab reaches now, in their present order.
std::vector<QWidget*> tabChain(QWidget* window) {
    std::vector<QWidget*> chain;
    // Stops at the end of the chain or back at the window. Controls of other windows and repeated
    // entries are skipped.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && tabbable(w) &&
            std::find(chain.begin(), chain.end(), w) == chain.end())
            chain.push_back(w);
    }
    return chain;
}

// Sorts a window's tab order once its layout has settled.
class TabOrderKeeper : public QObject {
public:
    // Parented to the window, so it is deleted along with the window.
    explicit TabOrderKeeper(QWidget* window) : QObject(window), window_(window) { watch(window); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            schedule();
            break;
        case QEvent::ChildAdded:
            // New child widgets are watched with their whole subtree, so controls added later are
            // sorted too.
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                watch(child);
            schedule();
            break;
        default:
            break;
        }
        // Events are never swallowed; the filter only observes.
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            watch(child);
    }
    // Many events arrive together during a layout. pending_ lets only one zero-delay pass run,
    // after the event loop has settled the geometry.
    void schedule() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            // The QPointer becomes null if the window was destroyed before the timer fired.
            if (!window_ || !window_->isVisible()) return;
            const std::vector<QWidget*> order = VisualTabOrder(window_);
            // Chaining each control to the next one fixes the whole order.
            for (size_t i = 1; i < order.size(); ++i)
                QWidget::setTabOrder(order[i - 1], order[i]);
        });
    }

    QPointer<QWidget> window_;
    bool pending_ = false;
};

} // namespace

// Controls on the same row compare by left edge, then by top edge; otherwise the lower one comes
// after.
bool SeenAfter(const QRect& a, const QRect& b) {
    if (sameRow(a, b)) return b.left() > a.left() || (b.left() == a.left() && b.top() > a.top());
    return b.top() > a.top();
}

std::vector<QWidget*> VisualTabOrder(QWidget* window) {
    const std::vector<QWidget*> chain = tabChain(window);
    std::vector<QWidget*> shown;
    for (QWidget* w : chain)
        if (w->isVisibleTo(window)) shown.push_back(w);
    // Rows from the top: each starts at the highest control left and takes every control
    // that shares its row; a row reads from the left.
    std::vector<std::pair<QWidget*, QRect>> left;
    for (QWidget* w : shown)
        left.emplace_back(w, rectIn(w, window));
    // Sorting by top makes the front entry the highest control left, which anchors the next row.
    std::stable_sort(left.begin(), left.end(),
                     [](const auto& a, const auto& b) { return a.second.top() < b.second.top(); });
    std::vector<QWidget*> order;
    while (!left.empty()) {
        const QRect anchor = left.front().second;
        std::vector<std::pair<QWidget*, QRect>> row, rest;
        for (const auto& entry : left)
            (sameRow(anchor, entry.second) ? row : rest).push_back(entry);
        std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) {
            return a.second.left() != b.second.left() ? a.second.left() < b.second.left()
                                                      : a.second.top() < b.second.top();
        });
        for (const auto& entry : row)
            order.push_back(entry.first);
        left = std::move(rest);
    }
    // Hidden controls follow the control before them in the present order.
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i]->isVisibleTo(window)) continue;
        auto at = order.begin();
        // Walks back through the present order to the nearest earlier control already placed. When
        // there is none, the hidden control goes first.
        for (size_t k = i; k-- > 0;) {
            const auto found = std::find(order.begin(), order.end(), chain[k]);
            if (found != order.end()) {
                at = found + 1;
                break;
            }
        }
        order.insert(at, chain[i]);
    }
    return order;
}

void KeepTabOrderVisual(QWidget* window) {
    // Owned by the window through its QObject parent, so the pointer need not be kept.
    new TabOrderKeeper(window);
}

} // namespace zel
