#pragma once

#include "ReportDesign.h"

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <vector>

namespace zel::report {

struct ReportRows;

// One thing on a printed page, placed in twips from the page's top left corner, with its
// final text (page fields and bound values filled in).
struct PageItem {
    ControlKind kind = ControlKind::Label;
    QString name;
    QRect rect;
    QString text;
    Font font;
    long colour = 0;
    int thickness = 15;
    bool filled = false;
    bool wrap = false;
};

struct Page {
    std::vector<PageItem> items;

    // The first item of that name, or null.
    const PageItem* find(const QString& name) const;
    // Every item of that name, top to bottom.
    std::vector<const PageItem*> findAll(const QString& name) const;
    // The texts of the items of that name, in the order they stand.
    QStringList texts(const QString& name) const;
};

struct PageModel {
    QString name;
    QSize pageSize; // twips, as oriented
    Orientation orientation = Orientation::Portrait;
    std::vector<Page> pages;

    // The texts of the items of that name, page after page.
    QStringList texts(const QString& name) const;
};

// Lays the design's sections out over pages for these rows. `printed` gives "%D" and "%t".
// A report of no rows is one page of its headers and footers.
PageModel LayOut(const ReportDesign& design, const ReportRows& rows, const QDateTime& printed);

// How a bound value reads on the page: dates and times in the control's format, else the
// locale's short form; Yes/No as the words; nothing for Null.
QString FormatValue(const QVariant& value, const QString& format);

} // namespace zel::report
