/*
 * Registers SQLite scalar functions that give statements the dialect's DatePart, Format, & and
 * whole-number storing. Each callback reads its arguments as UTF-8 text and turns stored date text
 * back into a QDate, QTime or QDateTime through parseStoredDate. It reports its result or error
 * through the sqlite3_context and keeps no state between calls. registerJetFunctions has to run on
 * a connection before statements naming jet_datepart, jet_format, jet_concat or jet_whole are
 * prepared there, since SQLite refuses to prepare a call to an unknown function.
 */
#include "JetFunctions.h"

#include "DbError.h"
#include "JetDate.h"
#include "WholeNumber.h"

#include <QLocale>
#include <sqlite3.h>

namespace zel {

namespace {

QString argText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // sqlite3_value_bytes is read after sqlite3_value_text, so it gives the length of that UTF-8
    // text and embedded NULs survive; a SQL NULL gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

QVariant argDate(sqlite3_value* v) {
    // NULL gives an invalid QVariant without being parsed at all.
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    return parseStoredDate(argText(v));
}

void datePartFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const QVariant v = argDate(argv[1]);
    // A NULL or non-date argument yields NULL, not an error; only an unknown interval raises one.
    if (!v.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    // A time alone stands on the engine's zero date.
    const QDate d = v.typeId() == QMetaType::QTime ? QDate(1899, 12, 30) : dateOf(v);
    // argc is 2, 3 or 4, as registered. Missing arguments default to 1 and 1 (Sunday, and the week
    // holding 1 January), the same defaults datePart has.
    const int firstDay = argc > 2 ? sqlite3_value_int(argv[2]) : 1;
    const int firstWeek = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
    const int r = datePart(argText(argv[0]), d, firstDay, firstWeek);
    if (r < 0)
        sqlite3_result_error(ctx, "Invalid procedure call: unknown DatePart interval", -1);
    else
        sqlite3_result_int(ctx, r);
}

// Named formats, and the dialect's own date patterns (mm months, nn minutes).
QString formatValue(const QVariant& v, const QString& format) {
    const QLocale loc;
    // Named formats match case-insensitively; the pattern branch below reads the original
    // `format`, so literal characters keep their case.
    const QString f = format.toLower();
    const QDate d = dateOf(v);
    const QTime t = timeOf(v);
    // The named forms use the default QLocale, except medium date and short time, which use fixed
    // patterns.
    if (f == QLatin1String("short date"))
        return d.isValid() ? loc.toString(d, QLocale::ShortFormat) : QString();
    if (f == QLatin1String("long date"))
        return d.isValid() ? loc.toString(d, QLocale::LongFormat) : QString();
    if (f == QLatin1String("medium date"))
        return d.isValid() ? d.toString(QStringLiteral("dd-MMM-yy")) : QString();
    if (f == QLatin1String("short time"))
        return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
    if (f == QLatin1String("long time") || f == QLatin1String("medium time"))
        return t.isValid() ? loc.toString(t, QLocale::LongFormat) : QString();
    if (f == QLatin1String("general date")) {
        QString out = d.isValid() ? loc.toString(d, QLocale::ShortFormat) : QString();
        // Midnight is left out, and a time with no date carries no leading blank: a stored
        // "09:00:00" gives "09:00:00", and "2007-03-14" gives only the locale's short date.
        if (t.isValid() && t != QTime(0, 0))
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + t.toString(QStringLiteral("HH:mm:ss"));
        return out;
    }
    // A pattern: translate the dialect's letters into Qt's.
    QString qt;
    const QString p = format;
    // Groups runs of one letter regardless of case. "mm/dd/yyyy hh:nn" becomes MM '/' dd '/' yyyy
    // ' ' HH ':' mm, with each non-letter run quoted so Qt prints it as written.
    for (int i = 0; i < p.size();) {
        int run = 1;
        while (i + run < p.size() && p[i + run].toLower() == p[i].toLower())
            ++run;
        const QChar c = p[i].toLower();
        if (c == QLatin1Char('m'))
            qt += QString(run, QLatin1Char('M'));
        else if (c == QLatin1Char('n'))
            qt += QString(run, QLatin1Char('m'));
        else if (c == QLatin1Char('h'))
            qt += QString(run, QLatin1Char('H'));
        else if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('s'))
            qt += QString(run, c);
        else
            qt += QLatin1Char('\'') + p.mid(i, run) + QLatin1Char('\'');
        i += run;
    }
    // A missing part falls back to the zero date or to midnight, so a pattern that prints both
    // parts still has values for both.
    return QDateTime(d.isValid() ? d : QDate(1899, 12, 30), t.isValid() ? t : QTime(0, 0)).toString(qt);
}

void formatFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QVariant v = argDate(argv[0]);
    // Text that is not a stored date is returned unchanged, whatever the format.
    const QString out = v.isValid() ? formatValue(v, argText(argv[1])) : argText(argv[0]);
    const QByteArray utf8 = out.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when the function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// jet_whole(value, min, max, column): the value a whole-number column stores, as a recordset
// would store it: numbers and numeric texts rounded, halves to even; an empty text is Null.
void wholeFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    const WholeRange range{sqlite3_value_int64(argv[1]), sqlite3_value_int64(argv[2])};
    const QString column = argText(argv[3]);
    // DbError from StoredWhole or ThrowTypeMismatch becomes a SQL error here; an exception must
    // not unwind into SQLite's C code.
    try {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            sqlite3_result_int64(ctx,
                                 StoredWhole(sqlite3_value_double(v), range, argText(v), column));
            return;
        case SQLITE_TEXT: {
            const QString text = argText(v).trimmed();
            if (text.isEmpty()) {
                sqlite3_result_null(ctx);
                return;
            }
            bool ok = false;
            const double n = text.toDouble(&ok);
            if (!ok) ThrowTypeMismatch(text, column);
            sqlite3_result_int64(ctx, StoredWhole(n, range, text, column));
            return;
        }
        default:
            // Blobs have no numeric reading and are refused.
            ThrowTypeMismatch(QStringLiteral("(binary data)"), column);
        }
    } catch (const DbError& e) {
        const QByteArray message = e.description().toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    }
}

// The dialect's &: Null stands for an empty text, and only Null & Null is Null.
void concatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QByteArray out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        // NULL parts are skipped, so jet_concat(NULL, 'a', NULL) is 'a'. Numbers arrive through
        // sqlite3_value_text as their text, so 3 joins as "3".
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        // Every part is UTF-8 from the same call, so joining raw bytes keeps the text intact.
        out.append(p, sqlite3_value_bytes(argv[i]));
        any = true;
    }
    // Only a call whose parts are all NULL returns NULL.
    if (any)
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

} // namespace

void registerJetFunctions(sqlite3* db) {
    // jet_whole is marked deterministic because its result depends only on its arguments.
    sqlite3_create_function_v2(db, "jet_whole", 4,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               wholeFn, nullptr, nullptr, nullptr);
    // Registered once for each of 2, 3 and 4 arguments, so SQLite rejects any other count at
    // prepare time. It is not marked deterministic, so SQLite will not let it appear in index
    // expressions or generated columns.
    for (int argc = 2; argc <= 4; ++argc)
        sqlite3_create_function_v2(db, "jet_datepart", argc, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                                   datePartFn, nullptr, nullptr, nullptr);
    // An argument count of -1 accepts any number of parts.
    sqlite3_create_function_v2(db, "jet_concat", -1,
                               SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC, nullptr,
                               concatFn, nullptr, nullptr, nullptr);
    // Not marked deterministic; its named formats depend on the current locale.
    sqlite3_create_function_v2(db, "jet_format", 2, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, formatFn,
                               nullptr, nullptr, nullptr);
}

} // namespace zel
