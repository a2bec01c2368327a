#pragma once

#include "CardImage.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zel {

class Connection;
class Recordset;

// A card's place in time as the booking counts see it.
struct BookingSpan {
    QDate startDate, endDate;
    QTime startTime, endTime;
    int panel = 0;
    std::optional<int> exceptRef; // the card itself, once it is stored
};

// How an earlier booking's start must lie against the span's start for it to count.
enum class EarlierStart { Any, Before, AtOrBefore };

// The cards of tblZelCards: one card's row to read or write back, the counts and value lists
// the card windows ask for, and the changes that touch many cards at once.
class CardStore {
public:
    explicit CardStore(Connection& db) : db_(db) {}

    // The row of card `ref`, at its end when there is no such card. Changes written with
    // update() fail with the row-changed error when another user changed or deleted the row
    // since it was read. Throws DbError.
    std::unique_ptr<Recordset> row(int ref);
    // The card table with a new row begun; update() stores it. Throws DbError.
    std::unique_ptr<Recordset> newRow();

    // Cards on the span's panel from its start date to its end date, not removed and not the
    // card itself, that end after the span's start time and start as `start` says. Throws
    // DbError.
    int earlierBookings(const BookingSpan& span, EarlierStart start);
    // The same cards that start after the span's start time and before its end time.
    int laterBookings(const BookingSpan& span);

    // Adds a card for each entry, all of them or, when a write fails, none; returns the cards
    // as written. Throws DbError.
    std::vector<CardImage> addCards(const std::vector<CardColumns>& cards);

    // The rows of the cards `refs` that are there, in the order given. Throws DbError.
    std::vector<CardImage> images(const std::vector<int>& refs);
    // Puts card `ref` back as `target` (nothing: the card goes) when its row is still
    // `expected` (nothing: there is no such card). False, and nothing written, when it is
    // not. Opens no transaction of its own: a caller putting back several cards holds one.
    // Throws DbError.
    bool restore(int ref, const std::optional<CardImage>& expected,
                 const std::optional<CardImage>& target);

    // Moves every card stored at height `y` or below by `shift` twips, all of them or, when a
    // write fails, none. Throws DbError.
    void shiftCardsFrom(qint64 y, int shift);
    // Deletes every card. Throws DbError.
    void deleteAll();

    // The values text field `field` (3 to 20) holds, at most 2500, each once, in order;
    // without the cards of panel 1 when `ignorePanelOne`. Throws DbError.
    QStringList fieldValues(int field, bool ignorePanelOne);

    // Each value text field `field` (3 to 20) holds, once, in order, with the highest reference
    // among the cards holding it: the newest card of each value. Without the cards of panel 1
    // when `ignorePanelOne`. Throws DbError.
    struct LatestCard {
        QString value;
        int ref = 0;
    };
    std::vector<LatestCard> latestCardOfEachValue(int field, bool ignorePanelOne);

    // The same read by grouping every card: where the value index cannot be made, and the
    // answer the index must give. Throws DbError.
    QStringList groupedFieldValues(int field, bool ignorePanelOne);
    std::vector<LatestCard> groupedLatestCards(int field, bool ignorePanelOne);

private:
    static constexpr int kMaxFieldValues = 2500;
    int bookings(const QString& sql);

    Connection& db_;
};

// Writes back the changes staged on a card's row. False when another user changed or deleted
// the row since it was read; nothing is written then. Throws DbError on any other failure.
bool WriteCardRow(Recordset& row);

} // namespace zel
