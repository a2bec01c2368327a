#pragma once

#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QString>
#include <utility>
#include <vector>

namespace zel {

// Lines of card text laid out once and shared by every card that shows them: a board repeats
// its texts (kinds of job, states, names), and laying out a line costs far more than drawing
// it. A line holds its glyphs for the scale it was last drawn at.
class ShapedLines {
public:
    struct Line {
        QString text;
        QStaticText shaped; // unused when the text breaks into lines: then drawn as text
        bool asText = true;
        qreal advance = 0; // from its start to where the next text would start
    };

    explicit ShapedLines(int capacity = 12000) : cache_(capacity) {}

    struct Metrics {
        qreal height = 0, ascent = 0;
    };
    // The line height and ascent of `font`, kept as long as its lines.
    Metrics metrics(const QFont& font);

    // `text` in `font`, cut short with an ellipsis when it is wider than `width`. The font
    // must outlive the entry or be forgotten with clear().
    Line line(const QFont& font, const QString& text, qreal width);
    void clear() {
        cache_.clear();
        metrics_.clear();
    }

private:
    struct Key {
        const QFont* font;
        QString text;
        qreal width;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed = 0) {
        return qHashMulti(seed, key.font, key.text, key.width);
    }
    QCache<Key, Line> cache_;
    // A board draws in a handful of fonts; asking the font system for each card costs more.
    std::vector<std::pair<const QFont*, Metrics>> metrics_;
};

} // namespace zel
