#include "ReportDesign.h"

#include "core/Rounding.h"

namespace zel::report {

QSize ReportDesign::pageTwips() const {
    const QSizeF inches = pageSize.size(QPageSize::Inch);
    const QSize portrait(roundEven(inches.width() * 1440), roundEven(inches.height() * 1440));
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
