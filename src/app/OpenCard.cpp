/*
 * Opens the card editor's top window and gives it its actions as callbacks: transfer through a
 * modal frmTransfer, printing through a report preview, writing details, and postcode lookup. Each
 * callback reads the card from ctx.card.CardRef at the moment it runs. OpenCardFromBoard first
 * picks the card from the board's index list.
 */
#include "OpenCard.h"

#include "core/ReportError.h"
#include "board/ui/BoardScene.h"
#include "app/PostcodeFetch.h"
#include "bulk/ui/frmTransfer.h"
#include "card/CardOutputs.h"
#include "card/ui/frmZelTop.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "reports/ui/frmReportPreview.h"
#include "store/CardStore.h"

#include <QGraphicsItem>

namespace zel {

frmZelTop* OpenCard(AppContext& ctx, QWidget* owner, BoardWindowSource board,
                    std::optional<long> colour) {
    auto* top = new frmZelTop(ctx, owner, std::move(board));
    top->transfer = [&ctx, top] {
        // Modal: exec returns only when the transfer window is closed, and its outcome is then
        // handed to the card.
        frmTransfer window(ctx, top);
        window.exec();
        top->markTransferred(window.outcome());
    };
    // A fast-create copy is not stored yet: its CardRef is the template's, whose stored
    // details both outputs put out.
    top->printCard = [&ctx, top] {
        // Nothing is shown when CardReport gives no model.
        if (auto model = CardReport(ctx, ctx.card.CardRef)) {
            auto* preview = new frmReportPreview(std::move(*model), top);
            preview->setAttribute(Qt::WA_DeleteOnClose);
            preview->show();
        }
    };
    top->writeCardDetails = [&ctx] { WriteCardDetails(ctx, ctx.card.CardRef); };
    top->findPostcode = [&ctx](const QString& postcode) { return FindPostcode(ctx, postcode); };
    // The caller's colour is applied after load and before the windows are placed and shown.
    top->load();
    if (colour) top->setCardColour(*colour);
    top->placeAndShow();
    return top;
}

frmZelTop* OpenCardFromBoard(AppContext& ctx, int boardIndex, QWidget* owner,
                             BoardWindowSource board) {
    try {
        const auto& refs = ctx.view.CardRefs;
        ctx.card.BoardIndex = boardIndex;
        // The board index picks the card ref from the view's list; an index out of range gives 0.
        ctx.card.CardRef =
            boardIndex >= 0 && size_t(boardIndex) < refs.size() ? refs[size_t(boardIndex)] : 0;
        const long colour = long(CardStore(EnsureConnectionOpen(ctx))
                                     .row(ctx.card.CardRef)
                                     ->value(QStringLiteral("Colour"))
                                     .toLongLong());
        frmZelTop* top = OpenCard(ctx, owner, std::move(board), colour);
        ctx.card.HiddenIndex = boardIndex;
        if (BoardScene* scene = top->boardScene())
            if (QGraphicsItem* item = scene->cardItem(boardIndex)) item->setVisible(false);
        return top;
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("During Right Click of Closed Card"));
        return nullptr;
    }
}

} // namespace zel
