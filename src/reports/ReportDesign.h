#pragma once

#include <QPageSize>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace zel::report {

enum class Orientation { Portrait, Landscape };

enum class ControlKind { Label, Value, Line, Rectangle };

struct Font {
    QString family = QStringLiteral("Arial");
    double points = 8.25;
    bool bold = false;

    bool operator==(const Font&) const = default;
};

// One control of a section. Positions and sizes are twips from the section's top left.
// A label's text may hold "%D" (date printed), "%t" (time printed), "%p" (page number) and
// "%P" (page count). A value box shows the bound column of the current row, named or by its
// position; `format` is a QDate/QTime format for dates and times.
struct Control {
    ControlKind kind = ControlKind::Label;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    QString text;
    QString column;
    int columnIndex = -1;
    QString format;
    Font font;
    long colour = 0; // a Windows colour: text, line or outline
    int thickness = 15;
    bool filled = false; // a rectangle painted in its colour
    bool wrap = false;   // a value box of several lines (a memo)
};

// The controls designs are made of; a line of text is 285 twips high.
Control LabelControl(const QString& name, const QString& text, int left, int top, int width,
                     int height = 285);
// A value box showing the row's column at `column`, counted from 0.
Control ValueControl(const QString& name, int column, int left, int top, int width,
                     int height = 285);
Control LineControl(const QString& name, int left, int top, int width);

struct Section {
    int height = 0;
    std::vector<Control> controls;
    bool keepTogether = true;    // never split over two pages
    bool pageBreakAfter = false; // the next section starts a new page
};

// A group of rows with the same value in a column; its header prints before the first row
// of each group, its footer after the last.
struct Group {
    QString column;
    int columnIndex = -1;
    Section header, footer;
    bool newPageEachGroup = false;
    bool keepWithFirstDetail = true; // a header never ends a page on its own
};

struct ReportDesign {
    QString name;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    Orientation orientation = Orientation::Portrait;
    int marginLeft = 1080, marginTop = 720, marginRight = 1080, marginBottom = 720;
    Section reportHeader, pageHeader, detail, pageFooter, reportFooter;
    std::vector<Group> groups; // outermost first

    // The page in twips as it is set: landscape swaps its sides.
    QSize pageTwips() const;
    // The first control of that name in any section, to set its caption or binding.
    Control* control(const QString& name);
};

} // namespace zel::report
