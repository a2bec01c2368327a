#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace zel {

class Recordset;

// Columns of a card, by name, with their values.
using CardColumns = std::vector<std::pair<QString, QVariant>>;

// Every column of one card's row as it was read, with the row's stamp.
struct CardImage {
    int ref = 0;
    CardColumns columns;
    QString stamp; // CardRowStamp of the row
};

// One card as a change of this user's found and left it: nothing when there was no such card.
struct CardChange {
    int ref = 0;
    std::optional<CardImage> before, after;
};

// A digest of every column of the current row of `row` (a "Select * from tblZelCards ..."
// set). Equal rows give equal stamps whatever the column order. Empty when there is no row.
QString CardRowStamp(const Recordset& row);

// The stamp of a row holding `columns`.
QString StampOf(const CardColumns& columns);

// The current row of `row`, a "Select * from tblZelCards ..." set.
CardImage ImageOf(const Recordset& row);
// `image` with `column` holding `value`, stamped again.
CardImage WithValue(const CardImage& image, const QString& column, const QVariant& value);
// The value of `column` in `image`; null when it has no such column.
QVariant ValueOf(const CardImage& image, const QString& column);

} // namespace zel
