/*
 * Lays a report design out into pages of positioned items and offers lookups by item name over the
 * result. LayOut creates a Paginator, which walks the rows in order. For each row it closes and
 * opens groups where the group columns change, then places the detail, starting new pages when
 * sections do not fit. Value controls are formatted through FormatValue as they are placed. Labels
 * keep their %-fields until every page exists, and are then filled in by pageText with the page
 * number, the page count and the printing time.
 */
#include "PageModel.h"

#include "ReportRows.h"

#include <QLocale>

namespace zel::report {

// Returns the first item of that name, or null. The pointer stays valid only while the page's
// items are not changed.
const PageItem* Page::find(const QString& itemName) const {
    for (const PageItem& item : items)
        if (item.name == itemName) return &item;
    return nullptr;
}

std::vector<const PageItem*> Page::findAll(const QString& itemName) const {
    std::vector<const PageItem*> out;
    for (const PageItem& item : items)
        if (item.name == itemName) out.push_back(&item);
    return out;
}

// Texts of every item of that name on this page, in the order they were placed.
QStringList Page::texts(const QString& itemName) const {
    QStringList out;
    for (const PageItem& item : items)
        if (item.name == itemName) out << item.text;
    return out;
}

QStringList PageModel::texts(const QString& itemName) const {
    QStringList out;
    for (const Page& page : pages)
        out << page.texts(itemName);
    return out;
}

QString FormatValue(const QVariant& value, const QString& format) {
    // Both an invalid and a null value print as nothing.
    if (!value.isValid() || value.isNull()) return {};
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::QDate:
        // An empty format falls back to the locale's short date; any other format goes to QDate's
        // own formatting.
        return format.isEmpty() ? locale.toString(value.toDate(), QLocale::ShortFormat)
                                : value.toDate().toString(format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm") : format);
    case QMetaType::QDateTime:
        return format.isEmpty() ? locale.toString(value.toDateTime(), QLocale::ShortFormat)
                                : value.toDateTime().toString(format);
    case QMetaType::Bool:
        // Booleans print as "Yes" or "No" instead of "true" or "false".
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        return value.toString();
    }
}

namespace {

// A column name takes precedence over the index. An index outside the row's columns gives -1,
// which callers treat as unbound.
int boundColumn(const ReportRows& rows, const QString& column, int columnIndex) {
    if (!column.isEmpty()) return rows.columnIndex(column);
    return columnIndex >= 0 && columnIndex < rows.columns.size() ? columnIndex : -1;
}

// Page fields wait for the page count, so pages keep the raw texts until the end.
QString pageText(QString text, const QDateTime& printed, int page, int pageCount) {
    // For example, "%p of %P" on page 2 of 5 gives "2 of 5", and "%%" gives "%". An unknown pair
    // such as "%x", or a "%" at the very end, is copied unchanged.
    if (!text.contains(QLatin1Char('%'))) return text;
    const QLocale locale;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size()) {
            const QChar f = text[i + 1];
            if (f == u'D')
                out += locale.toString(printed.date(), QLocale::ShortFormat);
            else if (f == u't')
                out += printed.time().toString(QStringLiteral("HH:mm"));
            else if (f == u'p')
                out += QString::number(page);
            else if (f == u'P')
                out += QString::number(pageCount);
            else if (f == u'%')
                out += u'%';
            else {
                // The continue skips the ++i, so the character after an unknown "%" is read again
                // on the next turn.
                out += text[i];
                continue;
            }
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Holds the position down the current page and fills model_ page by page. y_ starts at the top
// margin for each page, and the body ends above the footer at bodyBottom_.
class Paginator {
public:
    Paginator(const ReportDesign& d, const ReportRows& r) : design_(d), rows_(r) {
        model_.name = d.name;
        model_.pageSize = d.pageTwips();
        model_.orientation = d.orientation;
        // The body's bottom is the page height less the bottom margin and the footer. For example,
        // a footer of 390 and a bottom margin of 1080 end the body 1470 above the page's edge.
        bodyBottom_ = model_.pageSize.height() - d.marginBottom - d.pageFooter.height;
    }

    PageModel run() {
        startPage();
        place(design_.reportHeader, nullptr);
        const QVariantList* previous = nullptr;
        for (const QVariantList& row : rows_.rows) {
            // The first row counts as a change at group 0, so it opens every group header without
            // closing any footer.
            const int changed = previous ? firstChangedGroup(*previous, row) : 0;
            // Footers close innermost first, from the last group down to the one that changed. For
            // example, with groups A and B, a change in B alone places B's footer and then B's
            // header.
            if (previous)
                for (int g = int(design_.groups.size()) - 1; g >= changed; --g)
                    place(design_.groups[g].footer, previous);
            for (int g = changed; g < int(design_.groups.size()); ++g) {
                const Group& group = design_.groups[g];
                // A page break for a group happens only between rows, never before the first group
                // on the first page. Any pending break is dropped because this one replaces it.
                if (group.newPageEachGroup && previous) {
                    breakPending_ = false;
                    newPage();
                }
                // Adding the detail's height keeps a header from being left alone at the foot of a
                // page.
                const int withDetail = group.keepWithFirstDetail ? design_.detail.height : 0;
                place(group.header, &row, withDetail);
            }
            place(design_.detail, &row);
            previous = &row;
        }
        // Runs only when there were rows, so an empty result gets no group footers.
        if (previous)
            for (int g = int(design_.groups.size()) - 1; g >= 0; --g)
                place(design_.groups[g].footer, previous);
        place(design_.reportFooter, nullptr);
        finishPage();
        return finish();
    }

private:
    // Returns the outermost group whose column value changed, or the group count when none did. A
    // group whose column cannot be resolved never counts as changed.
    int firstChangedGroup(const QVariantList& before, const QVariantList& row) const {
        for (int g = 0; g < int(design_.groups.size()); ++g) {
            const Group& group = design_.groups[g];
            const int col = boundColumn(rows_, group.column, group.columnIndex);
            if (col >= 0 && before.value(col) != row.value(col)) return g;
        }
        return int(design_.groups.size());
    }

    // The page header goes through put, not place, so it neither marks the body as used nor checks
    // for room.
    void startPage() {
        model_.pages.emplace_back();
        y_ = design_.marginTop;
        bodyUsed_ = false;
        put(design_.pageHeader, nullptr);
    }

    void finishPage() {
        // The footer always sits at the body's bottom, however full the page is, and y_ is
        // restored afterwards.
        const int keep = y_;
        y_ = bodyBottom_;
        put(design_.pageFooter, nullptr);
        y_ = keep;
    }

    void newPage() {
        // A page whose body is still empty is reused, so breaks never leave a page holding only
        // its header and footer.
        if (!bodyUsed_) return;
        finishPage();
        startPage();
    }

    // A section goes on a new page when it (with what must stay beside it) does not fit in
    // what is left, unless the page has nothing else: a section taller than a page is cut.
    void place(const Section& s, const QVariantList* row, int keepWith = 0) {
        // A section with no height and no controls is skipped entirely, so it neither takes a
        // pending break nor sets a new one.
        if (s.height <= 0 && s.controls.empty()) return;
        if (breakPending_) {
            breakPending_ = false;
            newPage();
        }
        // Without keepTogether, need is 0, so such a section moves to a new page only once y_ has
        // already passed the body's bottom.
        const int need = s.keepTogether ? s.height + keepWith : 0;
        if (bodyUsed_ && y_ + need > bodyBottom_) newPage();
        put(s, row);
        bodyUsed_ = true;
        // Taken when something follows, so a break after the last section leaves no blank page.
        breakPending_ = s.pageBreakAfter;
    }

    void put(const Section& s, const QVariantList* row) {
        Page& page = model_.pages.back();
        for (const Control& c : s.controls) {
            PageItem item;
            item.kind = c.kind;
            item.name = c.name;
            // Control positions are relative to the left margin and to the section's top on this
            // page.
            item.rect = QRect(design_.marginLeft + c.left, y_ + c.top, c.width, c.height);
            item.font = c.font;
            item.colour = c.colour;
            item.thickness = c.thickness;
            item.filled = c.filled;
            item.wrap = c.wrap;
            // Label text is copied raw, with its %-fields resolved in finish.
            if (c.kind == ControlKind::Label) {
                item.text = c.text;
            } else if (c.kind == ControlKind::Value && row) {
                const int col = boundColumn(rows_, c.column, c.columnIndex);
                if (col >= 0) item.text = FormatValue(row->value(col), c.format);
            }
            page.items.push_back(std::move(item));
        }
        y_ += s.height;
    }

    // Runs once every page exists, so %P can give the final count. Only labels are scanned, so a
    // value that contains "%" prints as it is.
    PageModel finish() {
        const int count = int(model_.pages.size());
        for (int p = 0; p < count; ++p)
            for (PageItem& item : model_.pages[p].items)
                if (item.kind == ControlKind::Label)
                    item.text = pageText(item.text, printed, p + 1, count);
        return std::move(model_);
    }

public:
    // The time that %D and %t print, set by LayOut before run.
    QDateTime printed;

private:
    const ReportDesign& design_;
    const ReportRows& rows_;
    PageModel model_;
    int y_ = 0, bodyBottom_ = 0;
    bool bodyUsed_ = false, breakPending_ = false;
};

} // namespace

// The result holds at least one page even with no rows, since run starts a page before anything
// else.
PageModel LayOut(const ReportDesign& design, const ReportRows& rows, const QDateTime& printed) {
    Paginator paginator(design, rows);
    paginator.printed = printed;
    return paginator.run();
}

} // namespace zel::report
