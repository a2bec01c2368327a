#pragma once

#include "reports/ReportRows.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace zel {

class Connection;

// A card's stored details as its text file puts them out.
struct CardDetailsRow {
    QVariant start, end, startTime, endTime;
    int panel = 0;
    QString panelName; // empty when the panel has no name or no row
    bool removed = false, completed = false;
    QVariant colourName;            // tblColours.ColDesc; null when the colour has no description
    std::array<QString, 18> fields; // Zel3 to Zel20
    QString memo;
};

// The card's creation row in the history table.
struct CardCreation {
    QVariant id, onDate, onTime;
};

// The reading behind a card's two outputs: its details file and its one-card report.
class CardDetailsStore {
public:
    explicit CardDetailsStore(Connection& db) : db_(db) {}

    // Nothing when there is no such card. Throws DbError, kObjectNotFound when the colour
    // table is missing.
    std::optional<CardDetailsRow> card(int ref);
    // Nothing when the history holds no creation row. Throws DbError when the history table
    // cannot be read.
    std::optional<CardCreation> creation(int ref);
    // The card's one row in the order the card report binds it (the day reports' columns);
    // no row when the card's panel has no row. Throws DbError.
    report::ReportRows reportRow(int ref);

private:
    Connection& db_;
};

} // namespace zel
