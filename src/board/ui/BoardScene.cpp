#include "BoardScene.h"

#include "board/ui/BoardInteraction.h"
#include "board/ui/BoxTextItem.h"
#include "board/ui/ShapedLines.h"
#include "board/Placement.h"
#include "board/RefreshBoard.h"
#include "core/Twips.h"
#include "core/WinColour.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsSceneHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QToolTip>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace zel {

namespace {

constexpr int kTitleShadowOffset = 50;
constexpr int kTotalsHeight = 300;
constexpr int kTotalsInset = 50;        // from the panel's sides and foot
constexpr int kTimeLabelGap = 20;       // between a time line and its caption
const QColor kFrameGrey(240, 240, 240); // the system's button face
const QColor kShadowGrey(0x80, 0x80, 0x80);
const QColor kCerise(222, 49, 99);

enum Z { kZTimeLine = 0, kZTimeLabel = 1, kZPanel = 2, kZTitle = 3 };

// Fonts are sized in twips: the scene's unit. A point is 20 twips.
QFont twipFont(const QString& family, double points, bool bold = false) {
    QFont f = family.isEmpty() ? QFont() : QFont(family);
    f.setPixelSize(std::max(1, int(std::lround(points * 20))));
    f.setBold(bold);
    return f;
}

// The scene's cosmetic pens stay the same width at every scale: the lines are pixels wide.
QPen cosmeticPen(const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

// The painter's pixels when it only scales and moves: a board draws thousands of edges, and
// a fill of whole pixels is a run of pixels where a line of a pen, however thin, goes through
// the stroker each time.
class PixelGrid {
public:
    explicit PixelGrid(const QPainter* p) : t_(p->worldTransform()) {}
    bool plain() const { return t_.type() <= QTransform::TxScale && t_.m11() > 0 && t_.m22() > 0; }
    // The pixels a one-pixel pen takes along the edges of `r`, both ends included.
    int left(const QRectF& r) const { return int(std::floor(r.left() * t_.m11() + t_.dx())); }
    int right(const QRectF& r) const { return int(std::floor(r.right() * t_.m11() + t_.dx())); }
    int top(const QRectF& r) const { return int(std::floor(r.top() * t_.m22() + t_.dy())); }
    int bottom(const QRectF& r) const { return int(std::floor(r.bottom() * t_.m22() + t_.dy())); }
    // Pixels c0..c1 across and r0..r1 down, both ends included.
    void fill(QPainter* p, int c0, int r0, int c1, int r1, const QColor& colour) const {
        const qreal sx = t_.m11(), sy = t_.m22(), dx = t_.dx(), dy = t_.dy();
        p->fillRect(QRectF((c0 - dx) / sx, (r0 - dy) / sy, (c1 - c0 + 1) / sx, (r1 - r0 + 1) / sy),
                    colour);
    }

private:
    const QTransform t_;
};

// The outline of `r` one pixel wide: `light` above and left, `dark` below and right and over
// the light at the corners, as the edges of a raised button, on the pixels a one-pixel pen
// would take.
void PixelFrame(QPainter* p, const QRectF& r, const QColor& light, const QColor& dark) {
    const PixelGrid grid(p);
    if (!grid.plain()) {
        p->setPen(cosmeticPen(light, 1));
        const QPointF lightEdge[] = {r.bottomLeft(), r.topLeft(), r.topRight()};
        p->drawPolyline(lightEdge, 3);
        p->setPen(cosmeticPen(dark, 1));
        const QPointF darkEdge[] = {r.bottomLeft(), r.bottomRight(), r.topRight()};
        p->drawPolyline(darkEdge, 3);
        return;
    }
    const int left = grid.left(r), right = grid.right(r), top = grid.top(r), bottom = grid.bottom(r);
    grid.fill(p, left, top, left, bottom, light);
    grid.fill(p, left, top, right, top, light);
    grid.fill(p, left, bottom, right, bottom, dark);
    grid.fill(p, right, top, right, bottom, dark);
}

// A raised button: `r` filled with `face` and framed by PixelFrame. A fill of `r` never
// reaches past the frame's pixels, so under a plain scale three nested fills give the same
// picture as the face and four edges: the dark all over, the light short of the right and
// bottom edges, the face inside.
void RaisedFace(QPainter* p, const QRectF& r, const QColor& face, const QColor& light,
                const QColor& dark) {
    const PixelGrid grid(p);
    if (!grid.plain()) {
        p->fillRect(r, face);
        PixelFrame(p, r, light, dark);
        return;
    }
    const int left = grid.left(r), right = grid.right(r), top = grid.top(r), bottom = grid.bottom(r);
    grid.fill(p, left, top, right, bottom, dark);
    if (right > left && bottom > top) grid.fill(p, left, top, right - 1, bottom - 1, light);
    if (right - left > 1 && bottom - top > 1)
        grid.fill(p, left + 1, top + 1, right - 1, bottom - 1, face);
}

} // namespace

// A panel frame with its caption in the border, and its slot lines.
class PanelItem : public QGraphicsItem {
public:
    PanelItem(const BoardLayout& layout, const QFont& captionFont)
        : layout_(layout), font_(captionFont) {}

    void setPanel(const PanelInfo& panel) {
        setPos(panel.left, panel.top);
        if (QSizeF(panel.width, panel.height) != size_) {
            prepareGeometryChange();
            size_ = QSizeF(panel.width, panel.height);
        }
        const QColor back = WinColour(panel.frameColour).toQColor(); // -1: the system grey
        if (back != back_ || panel.frameCaption != caption_) {
            back_ = back;
            caption_ = panel.frameCaption;
            update();
        }
    }

    QRectF boundingRect() const override { return QRectF(QPointF(), size_); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF r = boundingRect();
        p->fillRect(r, back_);
        p->setFont(font_);
        const QFontMetricsF fm(font_);
        const qreal top = fm.height() / 2;
        // An etched border: a dark line with a light one beside it.
        const QRectF border = r.adjusted(15, top, -30, -30);
        PixelFrame(p, border, kShadowGrey, kShadowGrey);
        PixelFrame(p, border.translated(15, 15), Qt::white, Qt::white);
        const QRectF text(120, 0, fm.horizontalAdvance(caption_) + 60, fm.height());
        p->fillRect(text, back_);
        p->setPen(Qt::black);
        p->drawText(text, Qt::AlignCenter, caption_);

        slotLines(p);
    }

private:
    // Two pixels high with square ends, as a pen of that width draws them, yet filled: a
    // panel has up to a hundred of them and a fill skips the stroker.
    void slotLines(QPainter* p) const {
        const QColor colour = WinColour(layout_.slotColour).toQColor();
        const QTransform& t = p->worldTransform();
        if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) {
            p->setPen(cosmeticPen(colour, 2));
            QVarLengthArray<QLineF, 128> lines;
            for (double y : layout_.slotLineY)
                lines.append(QLineF(layout_.slotLineX1, y, layout_.slotLineX2, y));
            p->drawLines(lines.constData(), int(lines.size()));
            return;
        }
        const qreal px = 1 / t.m11(), py = 1 / t.m22();
        const qreal x1 = layout_.slotLineX1, x2 = layout_.slotLineX2;
        for (double y : layout_.slotLineY)
            p->fillRect(QRectF(x1 - px, y - py, x2 - x1 + 2 * px, 2 * py), colour);
    }

    const BoardLayout& layout_;
    QFont font_;
    QSizeF size_;
    QColor back_ = kFrameGrey;
    QString caption_;
};

// A card: a raised button in the card's colour with its caption lines. The caption is
// laid out at its first paint and kept, as a board repaints far more often than it changes.
// A refresh hands each panel's items new cards in turn; an item whose card looks the same
// as before is left alone, so a refresh that changes nothing repaints nothing.
class CardItem : public QGraphicsItem {
public:
    explicit CardItem(QGraphicsItem* panel) : QGraphicsItem(panel) {
        setZValue(1); // above the panel's labels
    }

    void show(const PlacedCard& card, const QFont* font, ShapedLines* shapes,
              const QPixmap* reminder) {
        // Item data lives in a variant map; most refreshes leave a pool's indexes as they were.
        if (card.index != index_) setData(0, index_ = card.index);
        ref_ = card.ref;
        // Kept here rather than as the item's tool tip, which goes through the item's change
        // notices for every card; the scene shows it when one is asked for.
        hover_ = card.hover;
        setPos(card.left, card.top);
        const QSizeF size(card.width, card.height);
        if (size != size_) {
            prepareGeometryChange();
            size_ = size;
            laidOut_ = false;
        }
        const QColor back = WinColour(card.colour).toQColor();
        if (back != back_ || card.colour != colour_) {
            colour_ = card.colour;
            back_ = back;
            // Plain arithmetic: a colour model conversion per card costs more than it shows.
            light_ =
                QColor((back.red() + 255) / 2, (back.green() + 255) / 2, (back.blue() + 255) / 2);
            dark_ = QColor(back.red() / 2, back.green() / 2, back.blue() / 2);
            fore_ = WinColour(card.colour).contrast().toQColor();
            update();
        }
        const QPixmap* shownReminder = card.reminder ? reminder : nullptr;
        if (card.caption != lines_ || font != font_ || shownReminder != reminder_) {
            lines_ = card.caption;
            font_ = font;
            shapes_ = shapes;
            reminder_ = shownReminder;
            laidOut_ = false;
            update();
        }
        setVisible(true);
    }

    QString tip() const { return CardTooltip(hover_); }
    int ref() const { return ref_; }

    QRectF boundingRect() const override { return QRectF(QPointF(), size_); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF r = boundingRect();
        RaisedFace(p, r, back_, light_, dark_);
        if (reminder_) paintReminder(p);
        if (lines_.isEmpty() || !font_) return;
        if (!laidOut_) layOut();
        // Most cards share a font and a text colour with the card before them; setting them
        // again would look the font up and make a pen each time.
        if (p->font() != *font_) p->setFont(*font_);
        if (p->pen().style() != Qt::SolidLine || p->pen().color() != fore_) p->setPen(fore_);
        for (const Placed& line : placed_) {
            if (line.line.asText)
                p->drawText(line.at + QPointF(0, ascent_), line.line.text);
            else
                p->drawStaticText(line.at, line.line.shaped);
        }
    }

private:
    struct Placed {
        QPointF at; // top left
        ShapedLines::Line line;
    };

    int index_ = -1; // as in data(0)
    int ref_ = 0;
    QStringList hover_;

    QRectF iconRect() const {
        const qreal side = std::min(size_.height() - 30, 240.0);
        return QRectF(30, 15, side, side);
    }
    QRectF textBox() const {
        QRectF box = boundingRect().adjusted(30, 15, -30, -15);
        if (reminder_) box.setLeft(iconRect().right() + 15);
        return box;
    }

    void paintReminder(QPainter* p) const {
        const QRectF icon = iconRect();
        if (!reminder_->isNull()) {
            p->drawPixmap(icon, *reminder_, reminder_->rect());
            return;
        }
        p->setPen(Qt::NoPen);
        p->setBrush(kCerise);
        p->drawEllipse(icon);
    }

    // Lines centred across; the block centred down when it fits, else from the top, and only
    // whole lines that fit (the first always shows).
    void layOut() {
        laidOut_ = true;
        placed_.clear();
        const QRectF box = textBox();
        const ShapedLines::Metrics fm = shapes_->metrics(*font_);
        const qreal height = fm.height;
        ascent_ = fm.ascent;
        const qreal block = height * lines_.size();
        qreal top = block <= box.height() ? box.top() + (box.height() - block) / 2 : box.top();
        for (const QString& text : lines_) {
            if (!placed_.empty() && top + height > box.bottom() + 1) break;
            ShapedLines::Line line = shapes_->line(*font_, text, box.width());
            const qreal left = box.left() + std::max(0.0, (box.width() - line.advance) / 2);
            placed_.push_back({QPointF(left, top), std::move(line)});
            top += height;
        }
    }

    QSizeF size_;
    long colour_ = -1;
    QColor back_, fore_;
    QColor light_, dark_; // the raised edges
    QStringList lines_;
    const QFont* font_ = nullptr;
    const QPixmap* reminder_ = nullptr;
    bool laidOut_ = false;
    ShapedLines* shapes_ = nullptr;
    qreal ascent_ = 0;
    std::vector<Placed> placed_;
};

// The frame around the current card, a child of its item so that it moves and hides with
// it: a dark line with a dotted light one inside, seen on a card of any colour.
class FocusFrame : public QGraphicsItem {
public:
    static constexpr double kOutside = 45; // three pixels beyond the card's edge

    void fit(const QRectF& card) {
        const QRectF r = card.adjusted(-kOutside, -kOutside, kOutside, kOutside);
        if (r == rect_) return;
        prepareGeometryChange();
        rect_ = r;
    }
    QRectF boundingRect() const override { return rect_; }
    // Never under the mouse: a press on the framed card is the card's.
    QPainterPath shape() const override { return {}; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setBrush(Qt::NoBrush);
        p->setPen(cosmeticPen(Qt::black, 3));
        p->drawRect(rect_.adjusted(15, 15, -15, -15));
        p->setPen(cosmeticPen(Qt::white, 1, Qt::DotLine));
        p->drawRect(rect_.adjusted(30, 30, -30, -30));
    }

private:
    QRectF rect_;
};

BoardScene::BoardScene(AppContext& ctx, QObject* parent) : QGraphicsScene(parent), ctx_(ctx) {
    // Cards come and go in thousands at each refresh; a spatial index would cost more to
    // keep than it saves.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    interaction_ = new BoardInteraction(ctx, *this);
    const QString icon = ctx.session.IconPath + QStringLiteral("ceriseT.ico");
    if (!ctx.session.IconPath.isEmpty() && QFile::exists(icon)) reminderPicture_.load(icon);
}

BoardScene::~BoardScene() {
    clear(); // before the fonts and picture the items point to
}

void BoardScene::buildFonts() {
    const BoardSettings& b = ctx_.board;
    const QString boardFont = ctx_.session.BoardFontName;
    const QString normalFamily = QFont().family();
    shapes_.clear(); // its lines are of the fonts about to change
    fonts_.normal = twipFont(normalFamily, 8);
    fonts_.normalBold = twipFont(normalFamily, 8, true);
    fonts_.small = twipFont(boardFont, b.CardFontSize);
    fonts_.smallBold = twipFont(boardFont, b.CardFontSize, true);
    fonts_.frame = twipFont(normalFamily, 8);
    if (b.LabelWidth < 1000)
        fonts_.label = twipFont(boardFont, b.LabelFontSize);
    else if (b.LabelWidth == 3400)
        fonts_.label = twipFont(normalFamily, 12, true);
    else
        fonts_.label = twipFont(normalFamily, 8);
    fonts_.time =
        ctx_.options.Zoom < 1 ? twipFont(boardFont, b.LabelFontSize) : twipFont(normalFamily, 8);
    fonts_.totals = fonts_.time;
    fonts_.title = twipFont(QStringLiteral("Verdana"), 26.25);
    fonts_.title.setUnderline(true);
}

void BoardScene::clearStructure() {
    clear(); // every item of the scene is the board's
    panels_.clear();
    labels_.clear();
    totals_.clear();
    timeLines_.clear();
    timeLeft_.clear();
    timeRight_.clear();
    cardPools_.clear();
    cardsByIndex_.clear();
    framed_ = nullptr;
    frame_ = nullptr; // a card's child, gone with it
    title_ = titleShadow_ = nullptr;
}

void BoardScene::setBoardLayout(BoardLayout layout) {
    clearStructure();
    layout_ = std::move(layout);
    buildFonts();
    setBackgroundBrush(WinColour(ctx_.board.BackColour).toQColor());

    for (const PanelInfo& info : layout_.panels) {
        auto* panel = new PanelItem(layout_, fonts_.frame);
        panel->setData(0, info.panel);
        panel->setZValue(kZPanel);
        addItem(panel);
        auto* label = new BoxTextItem(panel, Qt::AlignCenter | Qt::TextWordWrap, true);
        label->setData(0, info.panel);
        label->setPos(50, 200);
        label->setBox(ctx_.board.LabelWidth, 400);
        label->setToolTip(QStringLiteral("Left Click to Change Name, Right Click to Move Panel"));
        auto* totals = new BoxTextItem(panel, Qt::AlignCenter | Qt::TextWordWrap, true);
        totals->setData(0, info.panel);
        // Inside the panel's border, however narrow the zoom makes the panel.
        totals->setBox(std::min(ctx_.board.LabelWidth, info.width - 2 * kTotalsInset),
                       kTotalsHeight);
        panels_.push_back(panel);
        cardPools_.emplace_back();
        labels_.push_back(label);
        totals_.push_back(totals);
    }

    for (size_t k = 0; k < layout_.timeLines.size(); ++k) {
        auto* line = new QGraphicsLineItem;
        line->setPen(cosmeticPen(Qt::black, 1, Qt::DashLine));
        line->setZValue(kZTimeLine);
        addItem(line);
        timeLines_.push_back(line);
        for (auto* labels : {&timeLeft_, &timeRight_}) {
            auto* label = new BoxTextItem(nullptr, Qt::AlignLeft | Qt::AlignTop, true);
            label->setZValue(kZTimeLabel);
            label->setData(0, int(k + 1));
            addItem(label);
            labels->push_back(label);
        }
    }

    titleShadow_ = new BoxTextItem(nullptr, Qt::AlignLeft | Qt::AlignTop);
    title_ = new BoxTextItem(nullptr, Qt::AlignLeft | Qt::AlignTop);
    for (BoxTextItem* t : {titleShadow_, title_}) {
        t->setZValue(kZTitle);
        addItem(t);
    }
    arrange();
    updateTexts();
}

void BoardScene::arrange() {
    const int panelHeight = layout_.panelHeight;
    // The totals stand one slot above the panel's foot, yet never lower than their own
    // height: a zoomed slot is shorter than they are.
    const int totalsTop =
        ctx_.board.Time_banding
            ? panelHeight - std::max(ctx_.board.SlotSpacing, kTotalsHeight + kTotalsInset)
            : panelHeight - 500;
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i]->setPos(layout_.panels[i].left, layout_.panels[i].top);
        panels_[i]->setPanel(layout_.panels[i]);
        totals_[i]->setPos(50, totalsTop);
    }
    const int width = layout_.canvasWidth;
    for (size_t k = 0; k < timeLines_.size(); ++k) {
        const TimeLine& t = layout_.timeLines[k];
        timeLines_[k]->setLine(0, t.y, width, t.y);
        // Each caption stands in its band, just below its line, so the line never strikes
        // it through; its font shrinks to a band that the zoom makes narrow.
        const int height = std::max(0, t.labelHeight - kTimeLabelGap);
        timeLeft_[k]->setPos(0, t.y + kTimeLabelGap);
        timeLeft_[k]->setBox(1000, height);
        timeRight_[k]->setPos(width - 1000, t.y + kTimeLabelGap);
        timeRight_[k]->setBox(1000, height);
    }
    if (title_) {
        title_->setPos(layout_.titleX, layout_.titleY);
        titleShadow_->setPos(layout_.titleX + kTitleShadowOffset, layout_.titleY);
    }
    setSceneRect(0, 0, layout_.canvasWidth, layout_.canvasHeight);
}

void BoardScene::updateTexts() {
    for (size_t i = 0; i < panels_.size(); ++i) {
        const PanelInfo& info = layout_.panels[i];
        panels_[i]->setPanel(info);
        labels_[i]->setLook(info.name, fonts_.label, Qt::black,
                            WinColour(info.labelColour).toQColor());
        totals_[i]->setLook(info.totals, fonts_.totals, Qt::black);
        totals_[i]->setVisible(info.totalsVisible);
    }
    for (size_t k = 0; k < timeLines_.size(); ++k) {
        timeLeft_[k]->setLook(layout_.timeLines[k].left, fonts_.time, Qt::black);
        timeRight_[k]->setLook(layout_.timeLines[k].right, fonts_.time, Qt::black);
    }
    if (title_) {
        title_->setLook(layout_.title, fonts_.title, Qt::black);
        titleShadow_->setLook(layout_.title, fonts_.title, kShadowGrey);
        title_->fitBox();
        titleShadow_->fitBox();
    }
}

void BoardScene::showCards(const PlacementResult& placement) {
    cardsByIndex_.clear();
    cardsByIndex_.reserve(placement.cards.size());
    std::vector<size_t> used(cardPools_.size(), 0);
    for (const PlacedCard& card : placement.cards) {
        if (card.panel < 1 || card.panel > int(panels_.size())) continue;
        const size_t panel = size_t(card.panel - 1);
        std::vector<CardItem*>& pool = cardPools_[panel];
        if (used[panel] == pool.size()) pool.push_back(new CardItem(panels_[panel]));
        CardItem* item = pool[used[panel]++];
        const QFont* font = card.smallFont ? (card.bold ? &fonts_.smallBold : &fonts_.small)
                                           : (card.bold ? &fonts_.normalBold : &fonts_.normal);
        item->show(card, font, &shapes_, &reminderPicture_);
        if (card.hidden) item->setVisible(false);
        cardsByIndex_.emplace_back(card.index, item);
    }
    for (size_t panel = 0; panel < cardPools_.size(); ++panel)
        for (size_t k = used[panel]; k < cardPools_[panel].size(); ++k)
            cardPools_[panel][k]->setVisible(false);
    // Sorted once rather than hashed card by card; of cards given one index the last stands.
    // The placement mostly gives them in order already.
    const auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(cardsByIndex_.begin(), cardsByIndex_.end(), byIndex))
        std::stable_sort(cardsByIndex_.begin(), cardsByIndex_.end(), byIndex);
    const auto last = std::unique(cardsByIndex_.rbegin(), cardsByIndex_.rend(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; });
    cardsByIndex_.erase(cardsByIndex_.begin(), last.base());
    updateTexts();

    // The current card stays current wherever the refresh put it.
    if (current_ || currentRef_) {
        int index = 0;
        for (const auto& [i, item] : cardsByIndex_)
            if (item->ref() == currentRef_) index = i;
        setCurrentCard(index ? index : NearestCard(cardSpots(), currentPanel_, currentTop_));
    }
}

void BoardScene::setCurrentCard(int index) {
    auto* item = static_cast<CardItem*>(cardItem(index));
    current_ = item ? index : 0;
    if (item) {
        currentRef_ = item->ref();
        currentPanel_ = item->parentItem()->data(0).toInt();
        currentTop_ = item->pos().y();
    } else {
        currentRef_ = currentPanel_ = 0;
    }
    placeFocusFrame();
}

void BoardScene::placeFocusFrame() {
    auto* item = current_ ? static_cast<CardItem*>(cardItem(current_)) : nullptr;
    if (framed_ && framed_ != item) framed_->setZValue(1);
    framed_ = item;
    if (!item) {
        if (frame_) frame_->hide();
        return;
    }
    if (!frame_) frame_ = new FocusFrame;
    frame_->setParentItem(item);
    frame_->fit(item->boundingRect());
    frame_->show();
    // Above the cards beside it, so its edge beyond the card is seen.
    item->setZValue(1.5);
}

QGraphicsItem* BoardScene::focusFrame() const {
    return framed_ && frame_ && frame_->isVisible() ? frame_ : nullptr;
}

std::vector<CardSpot> BoardScene::cardSpots() const {
    std::vector<CardSpot> spots;
    spots.reserve(cardsByIndex_.size());
    for (const auto& [index, item] : cardsByIndex_) {
        if (!item->isVisible()) continue; // its card window is open
        spots.push_back({index, item->parentItem()->data(0).toInt(), item->pos().y(),
                         item->pos().x(), item->boundingRect().height()});
    }
    return spots;
}

void BoardScene::rebuild() {
    if (onRebuild) onRebuild();
}

QString BoardScene::toolTipAt(const QPointF& at) const {
    for (QGraphicsItem* item : items(at)) {
        if (!item->isVisible()) continue;
        const auto* card = dynamic_cast<const CardItem*>(item);
        const QString tip = card ? card->tip() : item->toolTip();
        if (!tip.isEmpty()) return tip;
    }
    return {};
}

void BoardScene::helpEvent(QGraphicsSceneHelpEvent* event) {
    const QString tip = toolTipAt(event->scenePos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event->screenPos(), tip, event->widget());
    event->setAccepted(true);
}

QGraphicsItem* BoardScene::cardItem(int index) const {
    const auto it =
        std::lower_bound(cardsByIndex_.begin(), cardsByIndex_.end(), index,
                         [](const std::pair<int, CardItem*>& card, int i) { return card.first < i; });
    return it == cardsByIndex_.end() || it->first != index ? nullptr : it->second;
}

QGraphicsItem* BoardScene::panelItem(int panel) const {
    return panel >= 1 && panel <= int(panels_.size()) ? panels_[size_t(panel - 1)] : nullptr;
}

QGraphicsItem* BoardScene::panelLabelItem(int panel) const {
    return panel >= 1 && panel <= int(labels_.size()) ? labels_[size_t(panel - 1)] : nullptr;
}

QImage BoardScene::renderImage() {
    const QRectF canvas = sceneRect();
    const QSize size(Twips::toPixels(canvas.width()), Twips::toPixels(canvas.height()));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(WinColour(ctx_.board.BackColour).toQColor());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    render(&painter,
           QRectF(0, 0, canvas.width() * Twips::kPixelScale, canvas.height() * Twips::kPixelScale),
           canvas, Qt::IgnoreAspectRatio);
    return image;
}

ScrollRanges BuildBoard(AppContext& ctx, BoardScene& scene, int windowWidth, int innerWidth,
                        int innerHeight) {
    BoardLayout layout = BuildBoardLayout(ctx);
    const ScrollRanges bars =
        ArrangeBoard(ctx.board, ctx.options, layout, windowWidth, innerWidth, innerHeight);
    scene.setBoardLayout(std::move(layout));
    // The load's own refresh never turns into a reload of the board it is filling.
    struct RestoreReload {
        bool& flag;
        bool value;
        ~RestoreReload() { flag = value; }
    } restore{ctx.board.Reload, ctx.board.Reload};
    ctx.board.Reload = false;
    RefreshBoard(ctx, scene);
    return bars;
}

} // namespace zel
