/*
 * Runs one statement on a project and prints the result. A query's rows go to stdout as CSV with a
 * header row; any other statement prints a count of changed rows. valueText gives each value type
 * one fixed textual form.
 */
#include "CliCommands.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace zel {

namespace {

QString csvField(const QString& text) {
    // Only a field holding a comma, quote or line break is quoted, with inner quotes doubled, e.g.
    // a"b becomes "a""b".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString yesNo(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString valueText(const QVariant& value, const ColumnInfo& column) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return yesNo(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same double, e.g. 0.1 prints as 0.1.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        break;
    }
    // Bit columns may arrive as integers; any non-zero number prints True, as a real bool would.
    if (column.type == ColumnInfo::Type::Bit) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (ok) return yesNo(number != 0);
    }
    return value.toString();
}

void writeCsv(Recordset& rows, QTextStream& out) {
    const int count = rows.fieldCount();
    for (int i = 0; i < count; ++i)
        out << (i ? "," : "") << csvField(rows.field(i).name);
    out << '\n';
    for (; !rows.eof(); rows.moveNext()) {
        for (int i = 0; i < count; ++i)
            out << (i ? "," : "") << csvField(valueText(rows.value(i), rows.field(i)));
        out << '\n';
    }
}

} // namespace

int RunSqlCommand(const QStringList& args, CliStreams& io) {
    const QString& statement = args[1];
    Connection connection;
    connection.open(args[0]);
    // translate decides the kind of statement before it runs, so only queries open a Recordset.
    if (connection.translate(statement)->kind == Translation::Kind::Query) {
        Recordset rows(connection, statement);
        writeCsv(rows, io.out);
    } else {
        io.out << connection.execute(statement) << " rows changed\n";
    }
    return kCliOk;
}

} // namespace zel
