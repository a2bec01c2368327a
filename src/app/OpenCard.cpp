#include "OpenCard.h"

#include "core/ReportError.h"
#include "board/ui/BoardScene.h"
#include "card/ui/frmZelTop.h"
#include "db/DbError.h"
#include "db/Recordset.h"

#include <QGraphicsItem>

namespace zel {

frmZelTop* OpenCard(AppContext& ctx, QWidget* owner, BoardWindowSource board,
                    std::optional<long> colour) {
    auto* top = new frmZelTop(ctx, owner, std::move(board));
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
        ctx.card.CardRef =
            boardIndex >= 0 && size_t(boardIndex) < refs.size() ? refs[size_t(boardIndex)] : 0;
        long colour = 0;
        {
            Recordset rs(EnsureConnectionOpen(ctx),
                         QStringLiteral("SELECT * from tblZelCards where Zel_Ref =") +
                             QString::number(ctx.card.CardRef));
            colour = long(rs.value(QStringLiteral("Colour")).toLongLong());
        }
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
