#include "ReportDesign.h"

#include "core/Rounding.h"

namespace zel::report {

QSize ReportDesign::pageTwips() const {
    // Millimetres are the exact unit of most paper sizes; inches come rounded to 2 places.
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    const QSize portrait(roundEven(mm.width() / 25.4 * 1440), roundEven(mm.height() / 25.4 * 1440));
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

Control* ReportDesign::control(const QString& controlName) {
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
