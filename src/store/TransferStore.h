#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zel {

class Connection;

// Which cards a transfer copies.
struct TransferSelection {
    enum class Kind { All, Range, OneCard };
    Kind kind = Kind::All;
    bool includeRemoved = true; // All: removed cards too
    int panel = 0;              // Range: 1 for the first panel, 0 for all panels
    QDate from, to;             // Range: start dates, both days included
    qint64 ref = 0;             // OneCard
};

// How the copies are made and what becomes of the source cards.
struct TransferPlan {
    QString destination;
    TransferSelection selection;
    int destinationPanel = 0; // 0 keeps each card's panel
    bool complete = false;    // mark the source cards complete
    bool remove = false;      // mark them removed: the copy becomes a move
    QString login;            // the user making the copies
    QString sourcePath;       // the open project, named in the copies' reason
    QDate today;
};

// The cards of the open project copied into another project file.
class TransferStore {
public:
    explicit TransferStore(Connection& source) : source_(source) {}

    // The condition the selection adds to a statement on tblZelCards, from " where".
    static QString condition(const TransferSelection& selection);
    // The references of the selected cards in order, and the highest panel among them (0
    // when none). Throw DbError.
    std::vector<int> selected(const TransferSelection& selection);
    int highestPanel(const TransferSelection& selection);
    // Copies the cards `refs` into the destination and marks them at the source, all in one
    // transaction over both files: a failure leaves both as they were. Between a file and a
    // server, or two servers, the destination commits first (see copyAcross). `progress`
    // hears the number of cards done. Returns how many were copied. Throws DbError.
    int copy(const TransferPlan& plan, const std::vector<int>& refs,
             const std::function<void(int done)>& progress = {});

private:
    void markSource(const TransferPlan& plan, const QString& batch, const QString& reason);
    int copyAcross(Connection& destination, const TransferPlan& plan, const std::vector<int>& refs,
                   const QStringList& columns, const QStringList& values,
                   const std::function<void(int)>& progress);

    Connection& source_;
};

// The destination's panels in order, each its name or else its number. Throws DbError, with
// kNotAProject for a database that is not a project.
QStringList DestinationPanels(const QString& path);

} // namespace zel
