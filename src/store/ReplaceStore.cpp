/*
 * Serves Find and Replace. fields lists the columns a user may pick. matching runs a select built
 * by the caller and splits each row into the card reference and its other columns. write sends one
 * column's new value back as an UPDATE, with the value turned into SQL text by literal.
 */
#include "ReplaceStore.h"

#include "db/Connection.h"
#include "db/ForwardCursor.h"
#include "db/Recordset.h"
#include "db/SqlText.h"

namespace zel {

namespace {

// Null is checked first because a null QVariant still carries a type. Bools, dates, times and
// whole numbers get their own forms, and anything else is quoted as text.
QString literal(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return dateLiteral(value.toDate());
    case QMetaType::QTime:
        return timeLiteral(value.toTime());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default:
        return quoteText(value.toString());
    }
}

} // namespace

std::vector<ReplaceField> ReplaceStore::fields(const QString& colourCaption) {
    std::vector<ReplaceField> out;
    Recordset rs(db_, QStringLiteral("Select * from tblTCA"));
    for (; !rs.eof(); rs.moveNext()) {
        QString column = rs.value(QStringLiteral("Zel_Cardname")).toString();
        // tblTCA names labels as lbl plus the column, so lblZel3 gives Zel3. A name without the
        // prefix is used as it stands.
        if (column.startsWith(QLatin1String("lbl"))) column.remove(0, 3);
        const QVariant alias = rs.value(QStringLiteral("Display_name"));
        // A Null alias falls back to the column name as the caption.
        out.push_back({alias.isNull() ? column : alias.toString(), column});
    }
    out.push_back({colourCaption, QStringLiteral("Colour")});
    out.push_back({QStringLiteral("Memo field"), QStringLiteral("Zel_memo")});
    return out;
}

std::vector<ReplaceRow> ReplaceStore::matching(const QString& statement) {
    std::vector<ReplaceRow> rows;
    ForwardCursor cursor(db_, statement);
    while (cursor.next()) {
        ReplaceRow row;
        // Column 0 of the statement must be the reference. values holds columns 1 onward in select
        // order.
        row.ref = cursor.toInt(0);
        for (int c = 1; c < cursor.fieldCount(); ++c)
            row.values.push_back(cursor.value(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

void ReplaceStore::write(int ref, const QString& column, const QVariant& value) {
    db_.execute(QStringLiteral("UPDATE tblZelCards SET ") + column + QStringLiteral(" = ") +
                literal(value) + QStringLiteral(" WHERE Zel_Ref = ") + QString::number(ref));
}

} // namespace zel
