/*
 * Handles presses and double clicks on the board's panel labels. PressPanelLabel and
 * DoubleClickPanelLabel decide the outcome from the shared click state. This file acts on that
 * outcome with the panel manager, a colour chooser or the name dialog, writing the results into
 * the scene's PanelInfo.
 */
#include "PanelWiring.h"

#include "board/ui/BoardScene.h"
#include "board/ui/frmMain.h"
#include "panels/ui/frmPanelIDM.h"
#include "panels/ui/frmPanelName.h"
#include "ui/frmMDIMain.h"

namespace zel {

namespace {

// The tag value that marks a panel as stacked, both in what the name dialog is given and in what
// it saves.
const QString kStack = QStringLiteral("Stack");

PanelInfo* panelOf(BoardScene& scene, int panel) {
    return scene.layout().panel(panel);
}

void showPanelDialog(AppContext& ctx, frmMDIMain& main, int panel) {
    frmPanelIDM* dialog = nullptr;
    // A visible panel dialog is reused and offered the new panel; if there are several, the last
    // one found is used, and hidden ones are ignored.
    for (frmPanelIDM* open : main.findChildren<frmPanelIDM*>())
        if (open->isVisible()) dialog = open;
    if (dialog) {
        dialog->offerPanel(panel);
    } else {
        dialog = new frmPanelIDM(ctx, panel, &main);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void chooseColour(AppContext& ctx, BoardScene& scene, int panel) {
    PanelInfo* info = panelOf(scene, panel);
    // Nothing happens when the layout gives no panel for this number.
    if (!info) return;
    // The current label colour is passed in; a colour is stored and the texts redrawn only when
    // one comes back.
    if (const std::optional<long> colour = ChoosePanelColour(ctx, panel, info->labelColour)) {
        info->labelColour = *colour;
        scene.updateTexts();
    }
}

void showNameDialog(AppContext& ctx, frmMDIMain& main, frmMain& board, int panel) {
    BoardScene* scene = board.boardScene();
    const PanelInfo* info = panelOf(*scene, panel);
    if (!info) return;
    // The dialog starts from the panel's stored name and from whether its tag is the stack mark.
    auto* dialog = new frmPanelName(ctx, panel, info->name, info->tag == kStack, &main, &board);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &frmPanelName::saved, scene,
                     [&ctx, scene](int panel, const QString& name, bool stacked) {
                         // The panel is looked up again when the dialog saves, and skipped if the
                         // layout gives none. The board refresh runs either way.
                         if (PanelInfo* saved = panelOf(*scene, panel)) {
                             saved->name = name;
                             saved->tag = stacked ? kStack : QString();
                         }
                         ctx.controller.refresh();
                     });
    dialog->show();
}

} // namespace

void ConnectPanelLabels(AppContext& ctx, frmMDIMain& main, frmMain& board, PanelClicks& clicks) {
    BoardScene* scene = board.boardScene();
    QObject::connect(scene, &BoardScene::panelLabelPressed, &board,
                     [&ctx, &main, &clicks, scene](int panel, Qt::MouseButton button,
                                                   Qt::KeyboardModifiers modifiers) {
                         switch (PressPanelLabel(ctx, clicks, panel, button, modifiers)) {
                         case LabelPress::Nothing:
                             break;
                         case LabelPress::ManagePanels:
                             showPanelDialog(ctx, main, panel);
                             ctx.controller.resumeRefresh();
                             break;
                         case LabelPress::ChooseColour:
                             chooseColour(ctx, *scene, panel);
                             break;
                         }
                     });
    QObject::connect(scene, &BoardScene::panelLabelDoubleClicked, &board,
                     [&ctx, &main, &board, &clicks](int panel) {
                         const LabelDoubleClick click = DoubleClickPanelLabel(ctx, clicks, panel);
                         // Both checks run independently, so one double click may prompt a
                         // refusal, open the dialog, do both or do neither.
                         if (click.refusal) ctx.prompter.show(*click.refusal);
                         if (click.opens) showNameDialog(ctx, main, board, panel);
                     });
}

} // namespace zel
