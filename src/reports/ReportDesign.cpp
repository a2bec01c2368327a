/*
 * Works out a design's page size in twips, makes label, value and line controls with their
 * defaults, and finds a control by name across every section.
 */
#include "ReportDesign.h"

#include "core/Rounding.h"

namespace zel::report {

QSize ReportDesign::pageTwips() const {
    // Millimetres are the exact unit of most paper sizes; inches come rounded to 2 places.
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    // Both sides are converted at 25.4 mm and 1440 twips to the inch: A4's 210 mm is 11905.5 twips
    // before roundEven. The sides are swapped for landscape.
    const QSize portrait(roundEven(mm.width() / 25.4 * 1440), roundEven(mm.height() / 25.4 * 1440));
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

Control LabelControl(const QString& name, const QString& text, int left, int top, int width,
                     int height) {
    Control c;
    c.name = name;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

Control ValueControl(const QString& name, int column, int left, int top, int width, int height) {
    Control c = LabelControl(name, {}, left, top, width, height);
    c.kind = ControlKind::Value;
    c.columnIndex = column;
    return c;
}

Control LineControl(const QString& name, int left, int top, int width) {
    Control c;
    c.kind = ControlKind::Line;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    return c;
}

Control* ReportDesign::control(const QString& controlName) {
    // Sections are searched in this order, the report's own first and then each group's header and
    // footer in group order, and the first name that matches wins.
    std::vector<Section*> sections{&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter};
    for (Group& g : groups) {
        sections.push_back(&g.header);
        sections.push_back(&g.footer);
    }
    for (Section* s : sections)
        for (Control& c : s->controls)
            if (c.name == controlName) return &c;
    return nullptr;
}

} // namespace zel::report
