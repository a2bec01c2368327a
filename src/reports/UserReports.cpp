/*
 * Builds the output of the user-defined reports. ChooseUserReport picks CSV, portrait or landscape
 * from the flags and the field count. UserReportDesign lays out a design in twips with a fixed set
 * of column slots for that page shape. CsvText writes the rows as CSV, passing every value through
 * csvField. The chooser and the design share the two column limits, so a portrait kind never has
 * more than five fields and a landscape kind never more than seven, the number of slots each
 * layout has.
 */
#include "UserReports.h"

#include <QDateTime>
#include <algorithm>

namespace zel {

using namespace report;

namespace {

constexpr int kPortraitFields = 5;
constexpr int kLandscapeFields = 7;

// Turns one value into one CSV field. Dates print as ISO dates, times as HH:mm:ss and booleans as
// True or False; a null value prints as nothing. Any other value is printed with its own toString.
// A text is quoted only if it holds a comma, a quote, CR or LF, and each quote inside is doubled,
// so a"b,c becomes "a""b,c".
QString csvField(const QVariant& v) {
    QString text;
    switch (v.typeId()) {
    case QMetaType::QDate:
        text = v.toDate().toString(Qt::ISODate);
        break;
    case QMetaType::QTime:
        text = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight prints as its date alone, the same as a QDate would; any
        // other time keeps its seconds.
        text = dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    }
    case QMetaType::Bool:
        text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    default:
        text = v.isNull() ? QString() : v.toString();
    }
    // Built once and shared by every call; the lambda reads it without a capture because it is
    // static.
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// The memo flag or the CSV wish forces CSV whatever the count. Otherwise a count of 5 gives
// Portrait, 6 or 7 gives Landscape and 8 gives Csv.
UserReportKind ChooseUserReport(bool memo, bool csvWanted, int fieldCount) {
    if (memo || csvWanted || fieldCount > kLandscapeFields) return UserReportKind::Csv;
    return fieldCount <= kPortraitFields ? UserReportKind::Portrait : UserReportKind::Landscape;
}

ReportDesign UserReportDesign(UserReportKind kind, bool grouped, bool suppressFirst,
                              const QString& title, const QStringList& captions, int fieldCount) {
    // Every kind other than Landscape, Csv included, gets the portrait layout.
    const bool portrait = kind != UserReportKind::Landscape;
    ReportDesign d;
    // For example, a grouped landscape report is named rptUserLGroup and a plain portrait one
    // rptUserP.
    d.name = QStringLiteral("rptUser") + QChar(portrait ? u'P' : u'L') +
             (grouped ? QStringLiteral("Group") : QString());
    d.orientation = portrait ? Orientation::Portrait : Orientation::Landscape;
    // The layouts are 8928 and 12960 twips wide: narrow margins keep them on A4 and Letter.
    d.marginLeft = d.marginRight = portrait ? 1080 : 720;
    const int columns = portrait ? kPortraitFields : kLandscapeFields;
    // Slots start 1872 twips apart. Portrait uses only the first five, and its last box, at 7488
    // plus 1440, ends at 8928, the width of its header rule.
    const int lefts[kLandscapeFields] = {0, 1872, 3744, 5616, 7488, 9360, 11232};
    const int portraitWidths[kPortraitFields] = {1575, 1590, 1590, 1590, 1440};

    // The rule under the headings runs the full layout width: 8928 twips on portrait and 12960 on
    // landscape.
    const Control rule = LineControl(QStringLiteral("linHeader"), 0, portrait ? 1008 : 1152,
                                     portrait ? 8928 : 12960);

    d.pageHeader.height = portrait ? 1170 : 1245;
    d.pageHeader.controls = {portrait ? LabelControl(QStringLiteral("lblPrinted"),
                                                     QStringLiteral("%D at %t"), 6192, 144, 2730)
                                      : LabelControl(QStringLiteral("lblPrinted"),
                                                     QStringLiteral("%D at %t"), 9360, 0, 3450),
                             LabelControl(QStringLiteral("lblTitle"), title, 0, portrait ? 144 : 0,
                                          portrait ? 6048 : 8640),
                             rule};
    d.detail.height = portrait ? 570 : 615;
    for (int i = 0; i < columns; ++i) {
        // A heading label is made for every slot. Slots past fieldCount get an empty heading, and
        // value(i) also gives an empty one when captions is shorter than fieldCount.
        const QString heading = i < fieldCount ? captions.value(i) : QString();
        d.pageHeader.controls.push_back(LabelControl(QStringLiteral("lblHeading_%1").arg(i + 1),
                                                     heading, lefts[i], portrait ? 576 : 720,
                                                     1584));
        // The first column stands in the group header when it is suppressed; columns past
        // the chosen fields stay empty.
        if (i >= fieldCount || (grouped && suppressFirst && i == 0)) continue;
        d.detail.controls.push_back(ValueControl(QStringLiteral("txtField_%1").arg(i + 1), i,
                                                 lefts[i], 144,
                                                 portrait ? portraitWidths[i] : 1584));
    }
    d.pageFooter.height = portrait ? 675 : 510;
    // Only a grouped landscape report gets the shorter footer text.
    const QString footer = !portrait && grouped ? QStringLiteral("Usr Defined Report")
                                                : QStringLiteral("User Defined Report");
    d.pageFooter.controls = {
        LabelControl(QStringLiteral("lblFooter"), footer, 0, portrait ? 288 : 144, 2880),
        LabelControl(QStringLiteral("lblPage"), QStringLiteral("%p of %P"), portrait ? 4032 : 6192,
                     portrait ? 288 : 144, 1800)};
    // Grouping is always on column 0, with a new page for each value; the group header shows that
    // value in a box 2304 or 2880 twips wide.
    if (grouped) {
        Group g;
        g.columnIndex = 0;
        g.newPageEachGroup = true;
        g.header.height = 360;
        g.header.controls = {
            ValueControl(QStringLiteral("txtGroup"), 0, 0, 0, portrait ? 2304 : 2880)};
        g.footer.height = 360;
        d.groups.push_back(g);
    }
    return d;
}

// The header captions go through the same escaping as the values. Each row gives at most
// fieldCount fields and fewer if the row is shorter, with no padding. With no rows, the text is
// the header line alone.
QByteArray CsvText(const QStringList& header, const ReportRows& rows, int fieldCount) {
    QString text;
    QStringList line;
    for (const QString& caption : header)
        line << csvField(caption);
    text += line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QVariantList& row : rows.rows) {
        line.clear();
        for (int i = 0; i < fieldCount && i < row.size(); ++i)
            line << csvField(row[i]);
        text += line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The UTF-8 byte-order mark goes before the encoded text, as the header promises.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace zel
