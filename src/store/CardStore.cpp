/*
 * Reads and writes tblZelCards: rows by reference, counts of a panel's cards overlapping a
 * booking, batched writes and reads of card images, putting a card back to an earlier image,
 * shifting cards down the board, and lists of a field's distinct values. Booking counts join
 * sameDays, a time condition and otherCards into one counting statement. restore compares stamps
 * from CardImage before writing and relies on WriteCardRow to report a row changed by someone
 * else.
 */
#include "CardStore.h"

#include "ValueIndex.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <algorithm>
#include <unordered_map>

namespace zel {

namespace {

// Counts cards with exactly the span's start and end dates; callers append a time condition and
// otherCards.
QString sameDays(const BookingSpan& span) {
    return QStringLiteral(
               "SELECT count(*) as numrecs from tblZelCards where tblZelCards.Zel_Start = ") +
           dateLiteral(span.startDate) + QStringLiteral(" and tblZelCards.Zel_End = ") +
           dateLiteral(span.endDate);
}

// Limits the count to the span's panel and its cards not removed, leaving out exceptRef, the card
// being placed. With panel and start date both fixed, the grouping gives at most one row, so no
// match gives no row at all, which bookings reads as 0.
QString otherCards(const BookingSpan& span) {
    QString sql = QStringLiteral(" and tblZelCards.Owning_Panel = ") + QString::number(span.panel) +
                  QStringLiteral(" and tblZelCards.Removed = False");
    if (span.exceptRef)
        sql += QStringLiteral(" and tblZelCards.Zel_Ref <> ") + QString::number(*span.exceptRef);
    return sql + QStringLiteral(" Group BY tblZelCards.Owning_Panel,tblZelCards.Zel_Start");
}

QString byRef(int ref) {
    return QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref =") +
           QString::number(ref);
}

} // namespace

std::unique_ptr<Recordset> CardStore::row(int ref) {
    return std::make_unique<Recordset>(db_, byRef(ref));
}

std::unique_ptr<Recordset> CardStore::newRow() {
    // Only the new row is needed, not the whole table.
    auto row = std::make_unique<Recordset>(
        db_, QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref = 0"));
    // The row is left in add mode; the caller sets its values and updates it.
    row->addNew();
    return row;
}

int CardStore::bookings(const QString& sql) {
    Recordset rs(db_, sql);
    return rs.eof() ? 0 : rs.value(QStringLiteral("numrecs")).toInt();
}

// Any counts cards ending after the span's start; Before also needs them to start strictly before
// it, and any other value at or before it. For a 10:00 start, a card from 10:00 to 11:00 counts
// under Any and at-or-before but not under Before.
int CardStore::earlierBookings(const BookingSpan& span, EarlierStart start) {
    const QString st = timeLiteral(span.startTime);
    QString sql = sameDays(span);
    if (start == EarlierStart::Any)
        sql += QStringLiteral(" and tblZelCards.End_Time > ") + st;
    else
        sql += QStringLiteral(" and tblZelCards.Start_Time ") +
               (start == EarlierStart::Before ? QStringLiteral("< ") : QStringLiteral("<= ")) + st +
               QStringLiteral(" and tblZelCards.End_Time > ") + st;
    return bookings(sql + otherCards(span));
}

// Counts cards starting strictly inside the span's times: for 10:00 to 12:00, a card at 11:00
// counts, but not one at 10:00 or 12:00.
int CardStore::laterBookings(const BookingSpan& span) {
    return bookings(sameDays(span) + QStringLiteral(" and tblZelCards.Start_Time > ") +
                    timeLiteral(span.startTime) + QStringLiteral(" and tblZelCards.Start_Time < ") +
                    timeLiteral(span.endTime) + otherCards(span));
}

// All cards go in one transaction committed after the last; each image is taken after its update,
// so it holds the row as written.
std::vector<CardImage> CardStore::addCards(const std::vector<CardColumns>& cards) {
    // Some cards written and the rest not would leave the user unsure which to add again.
    Transaction transaction(db_);
    Recordset rows(db_, QStringLiteral("Select * from tblZelCards where tblZelCards.Zel_Ref = 0"));
    std::vector<CardImage> written;
    written.reserve(cards.size());
    for (const CardColumns& card : cards) {
        rows.addNew();
        for (const auto& [name, value] : card)
            rows.setValue(name, value);
        rows.update();
        written.push_back(ImageOf(rows));
    }
    transaction.commit();
    return written;
}

// Results are keyed by reference and then put in the order of refs; references with no card are
// dropped, and a reference given twice yields its image twice. 1200 refs run three queries of 500,
// 500 and 200.
std::vector<CardImage> CardStore::images(const std::vector<int>& refs) {
    // Read a few hundred at a time: a Find and Replace may touch thousands of cards.
    constexpr size_t kBatch = 500;
    std::unordered_map<int, CardImage> read;
    for (size_t from = 0; from < refs.size(); from += kBatch) {
        QStringList list;
        for (size_t i = from; i < std::min(refs.size(), from + kBatch); ++i)
            list << QString::number(refs[i]);
        Recordset rows(db_, QStringLiteral("Select * from tblZelCards where Zel_Ref In (") +
                                list.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (; !rows.eof(); rows.moveNext()) {
            CardImage image = ImageOf(rows);
            read.emplace(image.ref, std::move(image));
        }
    }
    std::vector<CardImage> out;
    out.reserve(read.size());
    for (const int ref : refs)
        if (const auto it = read.find(ref); it != read.end()) out.push_back(it->second);
    return out;
}

// The card is written only while its stamp still equals the expected one; an absent expected means
// the card must not exist now. An absent target deletes the card.
bool CardStore::restore(int ref, const std::optional<CardImage>& expected,
                        const std::optional<CardImage>& target) {
    std::unique_ptr<Recordset> card = row(ref);
    const QString now = CardRowStamp(*card);
    if (now != (expected ? expected->stamp : QString())) return false;
    if (!target) {
        card->deleteRow();
        return true;
    }
    // A missing card is inserted under its old reference and read again before its columns are
    // set.
    if (card->eof()) {
        // The reference is the database's to fill in, so a card put back takes its own through
        // a statement; the rest is written as any card is.
        db_.execute(QStringLiteral("INSERT INTO tblZelCards (Zel_Ref) VALUES (%1)").arg(ref));
        card = row(ref);
    }
    // Zel_Ref is skipped because the row already holds the right reference.
    for (const auto& [name, value] : target->columns)
        if (name.compare(QLatin1String("Zel_Ref"), Qt::CaseInsensitive) != 0)
            card->setValue(name, value);
    // False when another user changed the row between the read and the write.
    return WriteCardRow(*card);
}

// Moves every card whose Y_Coord is y or more by shift, in one transaction committed after the
// last card.
void CardStore::shiftCardsFrom(qint64 y, int shift) {
    // Half a shift would pile the lower cards onto the ones above them.
    Transaction transaction(db_);
    Recordset rows(db_, QStringLiteral("SELECT * from tblZelCards where Y_Coord >= ") +
                            QString::number(y));
    for (; !rows.eof(); rows.moveNext()) {
        rows.setValue(QStringLiteral("Y_Coord"),
                      rows.value(QStringLiteral("Y_Coord")).toLongLong() + shift);
        rows.update();
    }
    transaction.commit();
}

void CardStore::deleteAll() {
    db_.execute(QStringLiteral("DELETE * from tblZelCards"));
}

// ValueIndex picks the source; for Cards the values are grouped from tblZelCards directly,
// otherwise the first column of the index's list query is read, up to kMaxFieldValues values.
QStringList CardStore::fieldValues(int field, bool ignorePanelOne) {
    ValueIndex index(db_, field, ignorePanelOne);
    const ValueIndex::Source source = index.ensure();
    if (source == ValueIndex::Source::Cards) return groupedFieldValues(field, ignorePanelOne);
    QStringList values;
    ForwardCursor rows(db_, index.listQuery(source, false, kMaxFieldValues));
    while (rows.next())
        values << rows.toString(0);
    return values;
}

std::vector<CardStore::LatestCard> CardStore::latestCardOfEachValue(int field,
                                                                    bool ignorePanelOne) {
    ValueIndex index(db_, field, ignorePanelOne);
    const ValueIndex::Source source = index.ensure();
    // Same pattern as fieldValues, pairing each value with the reference read from the second
    // column.
    if (source == ValueIndex::Source::Cards) return groupedLatestCards(field, ignorePanelOne);
    std::vector<LatestCard> cards;
    ForwardCursor rows(db_, index.listQuery(source, true, 0));
    while (rows.next())
        cards.push_back({rows.toString(0), rows.toInt(1)});
    return cards;
}

// The distinct non-null values of ZelN in order, at most kMaxFieldValues of them; ignorePanelOne
// keeps only cards on panels above 1.
QStringList CardStore::groupedFieldValues(int field, bool ignorePanelOne) {
    const QString column = QStringLiteral("tblZelCards.Zel%1").arg(field);
    QString sql = QStringLiteral("SELECT TOP %1 ").arg(kMaxFieldValues) + column +
                  QStringLiteral(" as reqdinfo, ") + QStringLiteral(" Count(") + column +
                  QStringLiteral(") as Noofrecs from tblZelCards where ") + column +
                  QStringLiteral(" is Not Null");
    if (ignorePanelOne) sql += QStringLiteral(" and tblZelCards.Owning_Panel > 1");
    sql += QStringLiteral(" GROUP BY ") + column + QStringLiteral(" ORDER BY ") + column +
           QStringLiteral(";");
    Recordset rs(db_, sql);
    QStringList values;
    for (; !rs.eof(); rs.moveNext())
        values << rs.value(QStringLiteral("reqdinfo")).toString();
    return values;
}

// Each distinct non-null value of ZelN with the highest Zel_Ref holding it, ordered by value.
std::vector<CardStore::LatestCard> CardStore::groupedLatestCards(int field, bool ignorePanelOne) {
    const QString c = QStringLiteral("tblZelCards.Zel%1").arg(field);
    QString sql = QStringLiteral("SELECT ") + c +
                  QStringLiteral(" as reqdinfo, Max(tblZelCards.Zel_Ref) AS MaxOfZel_Ref") +
                  QStringLiteral(" From tblZelCards") + QStringLiteral(" WHERE ") + c +
                  QStringLiteral(" is not null");
    if (ignorePanelOne) sql += QStringLiteral(" and tblZelCards.Owning_Panel > 1");
    sql += QStringLiteral(" GROUP BY ") + c + QStringLiteral(" ORDER BY ") + c +
           QStringLiteral(", Max(") + c + QStringLiteral(") DESC;");
    std::vector<LatestCard> cards;
    for (Recordset rs(db_, sql); !rs.eof(); rs.moveNext())
        cards.push_back({rs.value(QStringLiteral("reqdinfo")).toString(),
                         rs.value(QStringLiteral("MaxOfZel_Ref")).toInt()});
    return cards;
}

// Only kRowChanged is turned into false; any other DbError passes on to the caller.
bool WriteCardRow(Recordset& row) {
    try {
        row.update();
        return true;
    } catch (const DbError& e) {
        if (e.number() != DbError::kRowChanged) throw;
        return false;
    }
}

} // namespace zel
