/*
 * Captures a tblZelCards row as name/value pairs and stamps it with a SHA-256 digest of names and
 * values that ignores column order, so a row read again can be compared with an earlier image.
 * Column lookups ignore case, and WithValue stamps its copy again.
 */
#include "CardImage.h"

#include "db/JetDate.h"
#include "db/Recordset.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>

namespace zel {

namespace {

CardColumns columnsOf(const Recordset& row) {
    CardColumns columns;
    columns.reserve(size_t(row.fieldCount()));
    for (int i = 0; i < row.fieldCount(); ++i)
        columns.emplace_back(row.field(i).name, row.value(i));
    return columns;
}

} // namespace

// Each column becomes length:name=text with the name lower-cased; Null is N, and other values are
// V plus a text, with booleans as V-1 or V0 and dates as their stored date text. A column Zel3
// holding ab gives 4:zel3=Vab.
QString StampOf(const CardColumns& columns) {
    QStringList parts;
    for (const auto& [column, v] : columns) {
        QString text;
        if (v.isNull())
            text = QStringLiteral("N");
        else if (v.typeId() == QMetaType::Bool)
            text = v.toBool() ? QStringLiteral("V-1") : QStringLiteral("V0");
        else if (const QString stored = storedDateText(v); !stored.isEmpty())
            text = QLatin1Char('V') + stored;
        else
            text = QLatin1Char('V') + v.toString();
        const QString name = column.toLower();
        parts << QString::number(name.size()) + QLatin1Char(':') + name + QLatin1Char('=') + text;
    }
    // Sorting the parts is what makes the stamp independent of column order.
    std::sort(parts.begin(), parts.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : parts) {
        const QByteArray bytes = part.toUtf8();
        // Each part is hashed behind its UTF-8 byte count, so the boundaries between parts are
        // part of the hashed bytes.
        hash.addData(QByteArray::number(bytes.size()) + ':' + bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString CardRowStamp(const Recordset& row) {
    // With no current row the stamp is empty, which is the value restore expects for a card that
    // did not exist.
    if (row.eof() || row.bof()) return {};
    return StampOf(columnsOf(row));
}

CardImage ImageOf(const Recordset& row) {
    CardImage image;
    image.ref = row.value(QStringLiteral("Zel_Ref")).toInt();
    image.columns = columnsOf(row);
    image.stamp = StampOf(image.columns);
    return image;
}

CardImage WithValue(const CardImage& image, const QString& column, const QVariant& value) {
    CardImage out = image;
    // Every column whose name matches, ignoring case, takes the value; with no match the columns
    // are unchanged.
    for (auto& [name, v] : out.columns)
        if (name.compare(column, Qt::CaseInsensitive) == 0) v = value;
    out.stamp = StampOf(out.columns);
    return out;
}

QVariant ValueOf(const CardImage& image, const QString& column) {
    for (const auto& [name, v] : image.columns)
        if (name.compare(column, Qt::CaseInsensitive) == 0) return v;
    return {};
}

} // namespace zel
