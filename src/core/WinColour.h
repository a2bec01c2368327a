#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace zel {

// A colour as the projects keep it: the Windows colour value red + 256 x green + 65536 x blue,
// stored as a number or as its decimal text. Values outside 0..0xFFFFFF name system colours,
// which have no fixed value on this platform and show as the system's button face.
class WinColour {
public:
    static constexpr long kBlack = 0;
    static constexpr long kWhite = 0xFFFFFF;

    constexpr WinColour() = default; // black
    constexpr explicit WinColour(long value) : value_(value) {}
    static constexpr WinColour fromRgb(int red, int green, int blue) {
        return WinColour(red + 256L * green + 65536L * blue);
    }
    static WinColour fromQColor(const QColor& colour);

    // A stored colour's decimal text, blanks around it allowed; nothing for an empty or
    // unreadable text.
    static std::optional<WinColour> parse(const QString& text);
    // The same with the colour a caller uses when the text gives none.
    static WinColour parse(const QString& text, WinColour fallback) {
        return parse(text).value_or(fallback);
    }

    constexpr long value() const { return value_; }
    constexpr bool isFixed() const { return value_ >= 0 && value_ <= kWhite; }
    QColor toQColor() const;

    // Black or white: the text colour that reads on this back colour. Most colours follow
    // their parts (white when two of red, green and blue are dark), a few read better the
    // other way.
    WinColour contrast() const;

    friend constexpr bool operator==(WinColour, WinColour) = default;

private:
    long value_ = kBlack;
};

} // namespace zel
