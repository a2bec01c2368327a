/*
 * Serves a search result to a table view. setCards swaps in the whole card list and the header
 * titles inside one model reset, so an attached view drops its old rows and rereads everything.
 * data and headerData read only those two stores.
 */
#include "FoundCardsModel.h"

namespace zel {

void FoundCardsModel::setCards(std::vector<FoundCard> cards, const QStringList& titles) {
    beginResetModel();
    cards_ = std::move(cards);
    titles_ = titles;
    endResetModel();
}

int FoundCardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cards_.size());
}

int FoundCardsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundCardsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const FoundCard& c = cards_[size_t(index.row())];
    // Alignment is answered for every column: column 0 is centred, every other column is
    // right-aligned.
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case RefColumn:
        return c.ref;
    case ColourColumn:
        return qlonglong(c.colour);
    case RemovedColumn:
        return c.removed ? QStringLiteral("True") : QStringLiteral("False");
    // Columns 0 to 3 come from the card's shown values by position. A column past the end of that
    // list gives an empty QVariant, as a missing title does in headerData.
    default:
        return c.shown.value(index.column());
    }
}

QVariant FoundCardsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return titles_.value(section);
}

} // namespace zel
