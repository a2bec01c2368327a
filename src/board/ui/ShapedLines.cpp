/*
 * Caches card text lines keyed by font address, text and width. Each line stores its elided text,
 * its advance and a plain-text QStaticText. Font metrics are cached the same way, in a short list.
 * Both caches depend on the font objects keeping their addresses until clear().
 */
#include "ShapedLines.h"

#include <QFontMetricsF>

namespace zel {

namespace {

// A laid-out text would start a new line at these; a painter's single line never does.
bool breaksLines(const QString& text) {
    for (QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

} // namespace

ShapedLines::Metrics ShapedLines::metrics(const QFont& font) {
    // A linear search by address is enough for the few fonts a board uses. Two equal fonts at
    // different addresses get separate entries.
    for (const auto& [known, m] : metrics_)
        if (known == &font) return m;
    const QFontMetricsF fm(font);
    metrics_.emplace_back(&font, Metrics{fm.height(), fm.ascent()});
    return metrics_.back().second;
}

ShapedLines::Line ShapedLines::line(const QFont& font, const QString& text, qreal width) {
    const Key key{&font, text, width};
    if (const Line* known = cache_.object(key)) return *known;
    auto* made = new Line;
    const QFontMetricsF fm(font);
    made->text = text;
    made->advance = fm.horizontalAdvance(text);
    // A text wider than the box is cut with an ellipsis, and its advance is measured again on the
    // shortened text.
    if (made->advance > width) {
        made->text = fm.elidedText(text, Qt::ElideRight, width);
        made->advance = fm.horizontalAdvance(made->text);
    }
    // An empty text, or one with line breaks, is drawn as plain text rather than as a static text.
    made->asText = made->text.isEmpty() || breaksLines(made->text);
    if (!made->asText) {
        made->shaped = QStaticText(made->text);
        made->shaped.setTextFormat(Qt::PlainText);
    }
    // The line is copied before the insert, because the cache owns it from then on and may delete
    // it on eviction.
    const Line copy = *made;
    cache_.insert(key, made);
    return copy;
}

} // namespace zel
