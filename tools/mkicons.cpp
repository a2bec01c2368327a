// Draws the toolbar pictures and the default move icon, so the program ships pictures of
// its own. Usage: mkicons OUTPUT_FOLDER
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Shared outline colour for most pictures.
const QColor kInk(40, 40, 40);
const QColor kCerise(222, 49, 99);

using Draw = std::function<void(QPainter&)>;

// Page on the 24-pixel grid, with its top-right corner folded: the grey triangle fills the cut
// from (15,2) to (20,7).
void sheet(QPainter& p) {
    QPolygonF page({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}});
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(QPolygonF({{15, 2}, {15, 7}, {20, 7}}));
}

void openFolder(QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(QColor(230, 190, 70));
    p.drawPolygon(QPolygonF({{2, 6}, {8, 6}, {10, 8}, {19, 8}, {19, 19}, {2, 19}}));
    p.setBrush(QColor(250, 215, 100));
    p.drawPolygon(QPolygonF({{5, 11}, {22, 11}, {19, 19}, {2, 19}}));
}

void disk(QPainter& p, QPointF at, qreal size, const QColor& body) {
    const qreal s = size / 20.0;
    p.save();
    p.translate(at);
    p.scale(s, s);
    p.setPen(QPen(kInk, 1 / s));
    p.setBrush(body);
    p.drawPolygon(QPolygonF({{0, 0}, {17, 0}, {20, 3}, {20, 20}, {0, 20}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 0, 11, 7));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(4, 12, 12, 8));
    // Undoes the translate and scale so later drawing is unaffected.
    p.restore();
}

void printer(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 2, 10, 8));
    p.setBrush(QColor(150, 150, 155));
    p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 15, 12, 7));
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(8, 18), QPointF(16, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QPointF(19, 12), 1.2, 1.2);
}

// A T-card: the head that shows in the slot and the body that tucks behind it.
void tcard(QPainter& p, const QColor& colour) {
    // The polygon outlines a wide head across the top and a narrow body below it.
    QPainterPath t;
    t.addPolygon(QPolygonF({{2, 3}, {22, 3}, {22, 9}, {17, 9}, {17, 22}, {7, 22}, {7, 9}, {2, 9}}));
    t.closeSubpath();
    // The outline is a darker shade of the fill, so any colour gets a matching edge.
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawPath(t);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(5, 6), QPointF(19, 6));
    p.drawLine(QPointF(9, 13), QPointF(15, 13));
    p.drawLine(QPointF(9, 16), QPointF(15, 16));
    p.drawLine(QPointF(9, 19), QPointF(13, 19));
}

void magnifier(QPainter& p) {
    p.setPen(QPen(QColor(90, 60, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 230, 255, 220));
    p.drawEllipse(QPointF(10, 10), 7, 7);
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // d is the unit direction from from to to, and n is d turned a quarter turn, so the head can
    // be sized in pixels whatever the length or angle of the line.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Head triangle: its tip is 3 units past to, and its base is 4 units back with corners 4 units
    // to each side.
    p.drawPolygon(QPolygonF({to + d * 3, to - d * 4 + n * 4, to - d * 4 - n * 4}));
}

void arrows(QPainter& p) {
    arrow(p, {3, 8}, {17, 8}, QColor(30, 110, 200));
    arrow(p, {21, 16}, {7, 16}, QColor(30, 150, 60));
}

void bin(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(170, 175, 185));
    p.drawPolygon(QPolygonF({{5, 7}, {19, 7}, {17, 22}, {7, 22}}));
    p.drawRect(QRectF(3, 4, 18, 3));
    p.drawRect(QRectF(9, 2, 6, 2));
    for (qreal x : {9.5, 12.0, 14.5})
        p.drawLine(QPointF(x, 10), QPointF(x, 19));
}

void disks(QPainter& p) {
    disk(p, {1, 1}, 15, QColor(60, 110, 190));
    disk(p, {8, 8}, 15, QColor(190, 60, 60));
}

// The pointer shown while a card is dragged: a card with four arrows.
void move(QPainter& p) {
    // The pointer is designed on the 24-unit grid and scaled to fill a 32-pixel image.
    p.scale(32.0 / 24.0, 32.0 / 24.0);
    const QColor c(20, 20, 20);
    arrow(p, {12, 12}, {12, 2}, c);
    arrow(p, {12, 12}, {12, 22}, c);
    arrow(p, {12, 12}, {2, 12}, c);
    arrow(p, {12, 12}, {22, 12}, c);
    p.setPen(QPen(kCerise.darker(160), 1));
    p.setBrush(kCerise);
    // The card is drawn after the arrows so it covers the point where they meet.
    p.drawRect(QRectF(8.5, 9.5, 7, 5));
}

bool save(const QString& folder, const QString& name, int size, const Draw& draw) {
    // Starts fully transparent so unpainted areas stay clear in icon and PNG files.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so painting finishes before the image is converted or
        // written.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    // The file suffix chooses the writer format, so each name in the table decides its own file
    // type.
    const QByteArray format = QFileInfo(name).suffix().toLatin1();
    if (format == "bmp") {
        // Bitmaps carry no transparency: lay the picture on the light grey of a toolbar.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(QColor(240, 240, 240));
        // The temporary painter composites the transparent picture over the grey and ends with the
        // statement.
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QImageWriter writer(QDir(folder).filePath(name), format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "mkicons: %s: %s\n", qPrintable(name),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application is created, so the tool draws without needing a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkicons OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const std::pair<const char*, Draw> pictures[] = {
        {"New.bmp", sheet},
        {"Open.bmp", openFolder},
        {"Save.bmp",
         [](QPainter& p) {
             disk(p, {2, 2}, 20, QColor(60, 110, 190));
         }},
        {"Print.bmp", printer},
        {"ceriseT.ico", [](QPainter& p) { tcard(p, kCerise); }},
        {"Find.bmp", magnifier},
        {"Arw09rt.ico", arrows},
        {"Delete.bmp", bin},
        {"Disks04.ico", disks},
    };
    bool ok = true;
    // save is called before && ok, so every picture is still written after an earlier one fails,
    // and any failure leaves ok false.
    for (const auto& [name, draw] : pictures)
        ok = save(folder, QString::fromLatin1(name), 24, draw) && ok;
    // The pointer is saved at 32 pixels, the size move scales itself to.
    ok = save(folder, QStringLiteral("zeltray.ico"), 32, move) && ok;
    // The program's own picture in the desktop's menu.
    ok = save(folder, QStringLiteral("zelcards.png"), 256,
              [](QPainter& p) {
                  // Scales the 24-unit T-card up to the 256-pixel image, about 10.67 times.
                  p.scale(256.0 / 24.0, 256.0 / 24.0);
                  tcard(p, kCerise);
              }) &&
         ok;
    // Exits with 1 if any picture failed to write.
    return ok ? 0 : 1;
}
