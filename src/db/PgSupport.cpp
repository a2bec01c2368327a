/*
 * Holds, as SQL text, the server functions that give translated queries the file engine's date,
 * format, concatenation and whole-number behaviour, and hands them out as statements to run.
 * Stored dates are text. zel_stored_parts splits one into an optional date and time, and both
 * jet_datepart and jet_format start from it. jet_datepart asks zel_first_week_start where week 1
 * begins, and jet_format hands Qt patterns to zel_qt_format. Settings are read through
 * current_setting with its missing-ok flag, and a setting that is unset or empty falls back to a
 * built-in default.
 */
#include "PgSupport.h"

namespace zel {

namespace {

// A date of stored text ("yyyy-MM-dd", "HH:mm:ss" or both) or Null; a time alone stands on
// the zero date, as it does for DatePart on the file. Checked by hand: an exception block
// would start a subtransaction for every row.
const char* const kStoredParts = R"sql(
CREATE OR REPLACE FUNCTION zel_stored_parts(v text, OUT d date, OUT t time)
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE
    y int; mo int; dd int; h int; mi int; s int;
    has_date boolean := false;
    has_time boolean := false;
BEGIN
    IF v ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$' THEN
        y := substr(v, 1, 4)::int; mo := substr(v, 6, 2)::int; dd := substr(v, 9, 2)::int;
        IF y < 1 OR mo < 1 OR mo > 12 OR dd < 1
           OR dd > extract(day FROM make_date(y, mo, 1) + interval '1 month - 1 day') THEN
            RETURN;
        END IF;
        has_date := true;
        v := substr(v, 12);
    END IF;
    IF v ~ '^[0-9]{2}:[0-9]{2}:[0-9]{2}$' THEN
        h := substr(v, 1, 2)::int; mi := substr(v, 4, 2)::int; s := substr(v, 7, 2)::int;
        IF h > 23 OR mi > 59 OR s > 59 THEN
            RETURN;
        END IF;
        has_time := true;
    ELSIF v <> '' OR NOT has_date THEN
        RETURN;
    END IF;
    IF has_date THEN
        d := make_date(y, mo, dd);
    END IF;
    IF has_time THEN
        t := make_time(h, mi, s);
    END IF;
    -- One stored form per value: the zero date with a time is the time alone, midnight
    -- on a date the date alone.
    IF d = DATE '1899-12-30' AND t IS NOT NULL THEN
        d := NULL;
    ELSIF d IS NOT NULL AND t = TIME '00:00' THEN
        t := NULL;
    END IF;
END $f$)sql";

// Returns the first day of week 1 of year y. first_day counts 1 Sunday to 7 Saturday and is turned
// into an ISO weekday (Sunday 7, Monday 1). back is how many days Jan 1 lies after that weekday,
// so start opens the week holding Jan 1. first_week 2 moves on a week when fewer than four of its
// days fall in y, and 3 when Jan 1 is not itself the first day; any other value keeps start.
// Example: 2023, Monday first: Jan 1 is a Sunday, back = (7-1+7)%7 = 6, and start is Dec 26 2022.
// Only one of its days falls in 2023, so both 2 and 3 give Jan 2.
const char* const kFirstWeekStart = R"sql(
CREATE OR REPLACE FUNCTION zel_first_week_start(y int, first_day int, first_week int)
RETURNS date LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE
    jan1 date := make_date(y, 1, 1);
    iso_first int := CASE WHEN first_day = 1 THEN 7 ELSE first_day - 1 END;
    back int := (extract(isodow FROM jan1)::int - iso_first + 7) % 7;
    start date := jan1 - back;
BEGIN
    IF first_week = 2 AND 7 - back < 4 THEN
        RETURN start + 7;
    END IF;
    IF first_week = 3 AND back <> 0 THEN
        RETURN start + 7;
    END IF;
    RETURN start;
END $f$)sql";

// DatePart over a stored text. An unreadable or Null value gives Null before the interval is even
// checked, and a time alone counts as the zero date. Intervals match in any case. A first_day of 0
// or Null takes zel.first_day, then anything outside 1..7 becomes 1; a Null first_week acts as 1.
// For 'w', a Wednesday (dow 3) with Monday first gives (3+1-2+7)%7+1 = 3. For 'ww', a date before
// its year's week 1 counts from the previous year's: Jan 1 2023, Monday first, first_week 2 gives
// (Jan 1 2023 - Jan 3 2022)/7+1 = 363/7+1 = 52.
const char* const kDatePart = R"sql(
CREATE OR REPLACE FUNCTION jet_datepart(iv text, v text, first_day int DEFAULT 1,
                                        first_week int DEFAULT 1)
RETURNS int LANGUAGE plpgsql STABLE PARALLEL SAFE AS $f$
DECLARE
    p record := zel_stored_parts(v);
    d date := coalesce(p.d, CASE WHEN p.t IS NOT NULL THEN DATE '1899-12-30' END);
    fd int := coalesce(first_day, 0);
    fw int := coalesce(first_week, 0);
    y int;
    s date;
BEGIN
    IF d IS NULL THEN
        RETURN NULL;
    END IF;
    IF fd = 0 THEN
        fd := coalesce(nullif(current_setting('zel.first_day', true), '')::int, 1);
    END IF;
    IF fd < 1 OR fd > 7 THEN
        fd := 1;
    END IF;
    CASE lower(iv)
    WHEN 'yyyy' THEN RETURN extract(year FROM d);
    WHEN 'm' THEN RETURN extract(month FROM d);
    WHEN 'q' THEN RETURN (extract(month FROM d)::int - 1) / 3 + 1;
    WHEN 'd' THEN RETURN extract(day FROM d);
    WHEN 'y' THEN RETURN extract(doy FROM d);
    WHEN 'w' THEN RETURN (extract(dow FROM d)::int + 1 - fd + 7) % 7 + 1;
    WHEN 'ww' THEN
        y := extract(year FROM d);
        s := zel_first_week_start(y, fd, fw);
        IF d < s THEN
            s := zel_first_week_start(y - 1, fd, fw);
        END IF;
        RETURN (d - s) / 7 + 1;
    ELSE
        RAISE EXCEPTION 'Invalid procedure call: unknown DatePart interval';
    END CASE;
END $f$)sql";

// A Qt date pattern written out; names in the server's language when `localized`, else
// in English as Qt writes them for a pattern of its own.
const char* const kQtFormat = R"sql(
CREATE OR REPLACE FUNCTION zel_qt_format(d date, t time, pattern text, localized boolean)
RETURNS text LANGUAGE plpgsql STABLE PARALLEL SAFE AS $f$
DECLARE
    out text := '';
    i int := 1;
    n int := length(pattern);
    c text;
    run int;
    take int;
    j int;
    twelve boolean := pattern ~ '[Aa]';
    h int;
BEGIN
    WHILE i <= n LOOP
        c := substr(pattern, i, 1);
        IF c = '''' THEN
            IF substr(pattern, i + 1, 1) = '''' THEN
                out := out || '''';
                i := i + 2;
                CONTINUE;
            END IF;
            j := i + 1;
            WHILE j <= n LOOP
                IF substr(pattern, j, 1) = '''' THEN
                    EXIT WHEN substr(pattern, j + 1, 1) <> '''';
                    out := out || '''';
                    j := j + 2;
                ELSE
                    out := out || substr(pattern, j, 1);
                    j := j + 1;
                END IF;
            END LOOP;
            i := j + 1;
            CONTINUE;
        END IF;
        run := 1;
        WHILE i + run <= n AND substr(pattern, i + run, 1) = c LOOP
            run := run + 1;
        END LOOP;
        take := 1;
        IF c = 'd' THEN
            take := least(run, 4);
            out := out || CASE take
                WHEN 1 THEN extract(day FROM d)::text
                WHEN 2 THEN to_char(d, 'DD')
                WHEN 3 THEN to_char(d, CASE WHEN localized THEN 'TMDy' ELSE 'Dy' END)
                ELSE to_char(d, CASE WHEN localized THEN 'TMDay' ELSE 'FMDay' END) END;
        ELSIF c = 'M' THEN
            take := least(run, 4);
            out := out || CASE take
                WHEN 1 THEN extract(month FROM d)::text
                WHEN 2 THEN to_char(d, 'MM')
                WHEN 3 THEN to_char(d, CASE WHEN localized THEN 'TMMon' ELSE 'Mon' END)
                ELSE to_char(d, CASE WHEN localized THEN 'TMMonth' ELSE 'FMMonth' END) END;
        ELSIF c = 'y' AND run >= 4 THEN
            take := 4;
            out := out || lpad(extract(year FROM d)::text, 4, '0');
        ELSIF c = 'y' AND run >= 2 THEN
            take := 2;
            out := out || lpad((extract(year FROM d)::int % 100)::text, 2, '0');
        ELSIF c IN ('H', 'h', 'm', 's') THEN
            take := least(run, 2);
            IF c = 'H' OR c = 'h' THEN
                h := extract(hour FROM t);
                IF c = 'h' AND twelve THEN
                    h := CASE WHEN h % 12 = 0 THEN 12 ELSE h % 12 END;
                END IF;
            ELSIF c = 'm' THEN
                h := extract(minute FROM t);
            ELSE
                h := floor(extract(second FROM t));
            END IF;
            out := out || CASE WHEN take = 1 THEN h::text ELSE lpad(h::text, 2, '0') END;
        ELSIF c IN ('A', 'a') THEN
            take := CASE WHEN upper(substr(pattern, i + 1, 1)) = 'P' THEN 2 ELSE 1 END;
            out := out || CASE WHEN extract(hour FROM t) < 12 THEN 'AM' ELSE 'PM' END;
            IF c = 'a' THEN
                out := lower(out);
            END IF;
        ELSIF c = 't' THEN
            out := out || to_char(now(), 'TZ');
        ELSE
            out := out || c;
        END IF;
        i := i + take;
    END LOOP;
    RETURN out;
END $f$)sql";

// Format over a stored text. Null stays Null, and a text that reads as no date or time comes back
// unchanged. Named formats match in any case. Short Date, Long Date and Long/Medium Time use the
// per-connection patterns with localized names, while Medium Date and Short Time use fixed English
// ones. General Date adds HH24:MI:SS only for a time other than midnight, with no space when there
// is no date, since a Null date makes zel_qt_format return Null, which is coalesced to ''. Other
// formats are rewritten run by run, so 'dd/mm/yyyy hh:nn' becomes dd'/'MM'/'yyyy' 'HH':'mm, and a
// missing part is taken as the zero date or midnight.
const char* const kFormat = R"sql(
CREATE OR REPLACE FUNCTION jet_format(v text, fmt text)
RETURNS text LANGUAGE plpgsql STABLE PARALLEL SAFE AS $f$
DECLARE
    p record := zel_stored_parts(v);
    f text := lower(fmt);
    short_date text := coalesce(nullif(current_setting('zel.short_date', true), ''), 'yyyy-MM-dd');
    long_date text := coalesce(nullif(current_setting('zel.long_date', true), ''), 'yyyy-MM-dd');
    long_time text := coalesce(nullif(current_setting('zel.long_time', true), ''), 'HH:mm:ss');
    out text := '';
    qt text := '';
    i int := 1;
    run int;
    c text;
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    IF p.d IS NULL AND p.t IS NULL THEN
        RETURN v;
    END IF;
    IF f = 'short date' THEN
        RETURN coalesce(zel_qt_format(p.d, NULL, short_date, true), '');
    ELSIF f = 'long date' THEN
        RETURN coalesce(zel_qt_format(p.d, NULL, long_date, true), '');
    ELSIF f = 'medium date' THEN
        RETURN coalesce(zel_qt_format(p.d, NULL, 'dd-MMM-yy', false), '');
    ELSIF f = 'short time' THEN
        RETURN coalesce(zel_qt_format(NULL, p.t, 'HH:mm', false), '');
    ELSIF f = 'long time' OR f = 'medium time' THEN
        RETURN coalesce(zel_qt_format(NULL, p.t, long_time, true), '');
    ELSIF f = 'general date' THEN
        out := coalesce(zel_qt_format(p.d, NULL, short_date, true), '');
        IF p.t IS NOT NULL AND p.t <> TIME '00:00' THEN
            out := out || CASE WHEN out = '' THEN '' ELSE ' ' END || to_char(p.t, 'HH24:MI:SS');
        END IF;
        RETURN out;
    END IF;
    -- A pattern of the program's letters (mm months, nn minutes) becomes a Qt pattern.
    WHILE i <= length(fmt) LOOP
        c := lower(substr(fmt, i, 1));
        run := 1;
        WHILE i + run <= length(fmt) AND lower(substr(fmt, i + run, 1)) = c LOOP
            run := run + 1;
        END LOOP;
        qt := qt || CASE
            WHEN c = 'm' THEN repeat('M', run)
            WHEN c = 'n' THEN repeat('m', run)
            WHEN c = 'h' THEN repeat('H', run)
            WHEN c IN ('d', 'y', 's') THEN repeat(c, run)
            ELSE '''' || substr(fmt, i, run) || '''' END;
        i := i + run;
    END LOOP;
    RETURN zel_qt_format(coalesce(p.d, DATE '1899-12-30'), coalesce(p.t, TIME '00:00'), qt, false);
END $f$)sql";

// The program's &: Null stands for an empty text, and only Null & Null is Null.
const char* const kConcat = R"sql(
CREATE OR REPLACE FUNCTION jet_concat(VARIADIC parts text[])
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
    SELECT CASE WHEN num_nonnulls(VARIADIC parts) = 0 THEN NULL
                ELSE array_to_string(parts, '') END
$f$)sql";

// What a whole-number column stores: rounded to the nearest, halves to even (round() of a
// double does), an empty text Null, and the file engine's errors by the same texts.
const char* const kWholeOfNumber = R"sql(
CREATE OR REPLACE FUNCTION jet_whole(v double precision, lo bigint, hi bigint, col text)
RETURNS bigint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE
    r double precision;
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    IF v IN ('Infinity', '-Infinity', 'NaN') THEN
        RAISE EXCEPTION USING ERRCODE = '22P02', MESSAGE =
            format('Data type mismatch: ''%s'' cannot be stored in the field %s.', v, col);
    END IF;
    r := round(v);
    IF r < lo OR r > hi THEN
        RAISE EXCEPTION USING ERRCODE = '22003', MESSAGE =
            format('Overflow: %s does not fit the field %s.', v, col);
    END IF;
    RETURN r::bigint;
END $f$)sql";

// The text form of jet_whole. Spaces, tabs, line breaks, form feeds and vertical tabs are trimmed,
// and an empty result is Null. Only a plain decimal passes: an optional sign, point and exponent,
// with e in either case. Texts the double cast itself would take, such as 'Infinity' or 'NaN',
// fail the check and raise the mismatch error naming the trimmed text. Example with lo -32768 and
// hi 32767: ' 2.5 ' stores 2, '1e3' 1000, '40000' raises Overflow and '1,5' a mismatch.
const char* const kWholeOfText = R"sql(
CREATE OR REPLACE FUNCTION jet_whole(v text, lo bigint, hi bigint, col text)
RETURNS bigint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE
    t text := btrim(v, E' \t\n\r\f\v');
    r double precision;
BEGIN
    IF t IS NULL OR t = '' THEN
        RETURN NULL;
    END IF;
    IF t !~* '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)(e[+-]?[0-9]+)?$' THEN
        RAISE EXCEPTION USING ERRCODE = '22P02', MESSAGE =
            format('Data type mismatch: ''%s'' cannot be stored in the field %s.', t, col);
    END IF;
    r := round(t::double precision);
    IF r < lo OR r > hi THEN
        RAISE EXCEPTION USING ERRCODE = '22003', MESSAGE =
            format('Overflow: %s does not fit the field %s.', t, col);
    END IF;
    RETURN r::bigint;
END $f$)sql";

// A counter's sequence is moved past a number inserted by hand. The lock makes two such
// inserts take turns, so that the later one cannot move the sequence back.
const char* const kCounterAhead = R"sql(
CREATE OR REPLACE FUNCTION zel_counter_ahead() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
    seq text := pg_get_serial_sequence(
        quote_ident(TG_TABLE_SCHEMA) || '.' || quote_ident(TG_TABLE_NAME), TG_ARGV[0]);
    v bigint;
    last bigint;
    called boolean;
BEGIN
    EXECUTE format('SELECT ($1).%I', TG_ARGV[0]) USING NEW INTO v;
    IF v IS NULL OR seq IS NULL THEN
        RETURN NEW;
    END IF;
    EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO last, called;
    IF v > last OR (NOT called AND v >= last) THEN
        PERFORM pg_advisory_xact_lock(hashtext(seq));
        EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO last, called;
        IF v > last OR (NOT called AND v >= last) THEN
            PERFORM setval(seq, v, true);
        END IF;
    END IF;
    RETURN NEW;
END $f$)sql";

} // namespace

// Returns each statement as text for the caller to run one by one. Each raw string starts with a
// line break after its opening delimiter, which trimmed() drops along with trailing white space.
QStringList ServerSupportStatements() {
    QStringList out;
    // zel_stored_parts, zel_first_week_start and zel_qt_format come ahead of jet_datepart and
    // jet_format, which call them.
    for (const char* s : {kStoredParts, kFirstWeekStart, kDatePart, kQtFormat, kFormat, kConcat,
                          kWholeOfNumber, kWholeOfText, kCounterAhead})
        out << QString::fromUtf8(s).trimmed();
    return out;
}

} // namespace zel
