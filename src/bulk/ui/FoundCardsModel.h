#pragma once

#include "store/FindStore.h"

#include <QAbstractTableModel>

namespace zel {

// The Find window's result as a table: the four shown columns, then Ref and Colour (kept
// out of sight by the view) and Removed.
class FoundCardsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { RefColumn = 4, ColourColumn = 5, RemovedColumn = 6, ColumnCount = 7 };

    using QAbstractTableModel::QAbstractTableModel;

    void setCards(std::vector<FoundCard> cards, const QStringList& titles);
    const FoundCard& card(int row) const { return cards_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<FoundCard> cards_;
    QStringList titles_;
};

} // namespace zel
