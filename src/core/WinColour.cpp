#include "WinColour.h"

namespace zel {

namespace {

const QColor kButtonFace(240, 240, 240);

} // namespace

WinColour WinColour::fromQColor(const QColor& colour) {
    return fromRgb(colour.red(), colour.green(), colour.blue());
}

std::optional<WinColour> WinColour::parse(const QString& text) {
    bool ok = false;
    const long value = text.trimmed().toLong(&ok);
    if (!ok) return std::nullopt;
    return WinColour(value);
}

QColor WinColour::toQColor() const {
    if (!isFixed()) return kButtonFace;
    return QColor(int(value_ & 255), int((value_ >> 8) & 255), int((value_ >> 16) & 255));
}

WinColour WinColour::contrast() const {
    // Pure red and the two bright greens read better in black, purple in white.
    if (value_ == 255 || value_ == 65280 || value_ == 0x40FF00) return WinColour(kBlack);
    if (value_ == 0x800080) return WinColour(kWhite);
    // A system colour is judged as it shows.
    const QColor shown = toQColor();
    const int dark = int(shown.red() < 128) + int(shown.green() < 128) + int(shown.blue() < 128);
    return WinColour(dark >= 2 ? kWhite : kBlack);
}

} // namespace zel
