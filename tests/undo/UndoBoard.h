/*
 * Extends the panel board with one helper per kind of board change, each run through the shared
 * ctx and answering prompts from the scripted prompter, plus undo and redo through the history.
 * The constructor puts every card on one date and each card's reference at its button index, which
 * drop relies on. state() captures every stored card and panel row for before-and-after
 * comparisons, and other() opens a second fixture on the same project as another user.
 */
#pragma once

#include "OpenedCard.h"
#include "PanelBoard.h"
#include "ProjectSnapshot.h"
#include "board/DragDrop.h"
#include "bulk/FindReplace.h"
#include "card/CardSave.h"
#include "card/Replicate.h"
#include "panels/PanelCommands.h"
#include "undo/History.h"

#include <memory>

// The panel board with each card on its button, board index panel * 100 + 1, every card on
// 14 January 2009 and card d from 10:00 to 11:30, so that a save and a copy have times to keep.
struct UndoBoard : PanelBoard {
    UndoBoard() {
        db().execute(QStringLiteral("UPDATE tblZelCards SET Zel_Start = %1, Zel_End = %1")
                         .arg(literal(QDate(2009, 1, 14))));
        ctx.board.SlotSpacing = 350;
        // Indices run from 0 to 699, so panel * 100 + 1 fits for panels up to 6; card b, on panel
        // 2, sits at 201.
        ctx.view.CardRefs.assign(700, 0);
        for (const QString& name : {"a", "b", "c", "d", "e"})
            ctx.view.CardRefs[size_t(panelOf(name) * 100 + 1)] = ref(name);
        db().execute(QStringLiteral("UPDATE tblZelCards SET Start_Time = %1, End_Time = %2, "
                                    "Y_Coord = 1300 WHERE Zel3 = 'd'")
                         .arg(literal(QTime(10, 0)), literal(QTime(11, 30))));
    }

    // Looks a card up by its Zel3 name, spliced into the statement, so names must hold no quote.
    int ref(const QString& name) {
        return scalar(QStringLiteral("SELECT Zel_Ref FROM tblZelCards WHERE Zel3 = '%1'").arg(name))
            .toInt();
    }
    int panelOf(const QString& name) {
        return scalar(QStringLiteral("SELECT Owning_Panel FROM tblZelCards WHERE Zel3 = '%1'")
                          .arg(name))
            .toInt();
    }

    // Every card and panel as stored, every column of each.
    QStringList state() {
        QStringList out;
        // Only the two tables are kept, so rows another user adds elsewhere, such as an open card
        // in tblUsers, leave the comparison unchanged.
        for (const QString& line : ProjectSnapshot::of(path).lines)
            if (line.startsWith(QLatin1String("tblZelCards: ")) ||
                line.startsWith(QLatin1String("tblPanel: ")))
                out << line;
        return out;
    }

    // Finds the card by the button index the constructor filled in for it.
    zel::DropOutcome drop(const QString& name, int panel, double y) {
        return zel::AskThrough(prompter, zel::DropCard(ctx, panelOf(name) * 100 + 1, panel, y));
    }
    zel::SaveOutcome save(zel::CardForm& form) {
        // A step with no prompt is answered Ok without asking, so only real questions reach the
        // prompter.
        return zel::RunConversation(zel::SaveCard(ctx, form), [&](const zel::CardSaveStep& step) {
            return step.prompt ? prompter.show(*step.prompt) : int(zel::Prompter::Ok);
        });
    }
    zel::SaveOutcome edit(const QString& name, const QString& text) {
        zel::CardForm form = OpenedCardForm(db(), ref(name));
        // Set alongside the opened form; add resets ctx.card, so a later new card does not carry
        // this reference.
        ctx.card.CardRef = ref(name);
        form.fields[1] = text;
        form.memo = QStringLiteral("Gate code 4");
        return save(form);
    }
    zel::SaveOutcome add(const QString& text, int panel) {
        zel::CardForm form;
        form.startDate = form.endDate = QDate(2009, 1, 14);
        form.startTime = QTime(9, 0);
        form.endTime = QTime(10, 0);
        form.panelText = QString::number(panel);
        form.fields[0] = text;
        ctx.card = {};
        ctx.card.ClickedPanel = panel;
        ctx.card.ClickedY = 1650;
        return save(form);
    }
    zel::ReplicateEnd replicate(const QString& name, int copies) {
        zel::ReplicateRequest request;
        request.countText = QString::number(copies);
        request.start = QDate(2009, 1, 14);
        return zel::AskThrough(prompter,
                               zel::Replicate(ctx, OpenedCardForm(db(), ref(name)), request))
            .end;
    }
    zel::ReplaceEnd replace(const QString& find, const QString& with) {
        zel::ReplaceRequest request;
        request.position = 7;
        request.column = request.caption = QStringLiteral("Zel3");
        request.find = find;
        request.replace = with;
        request.date = QDate(2009, 1, 14);
        return zel::AskThrough(prompter, zel::RunReplace(ctx, request)).end;
    }
    // A before of 0 sends empty text, for commands that take one panel.
    zel::PanelCommandOutcome panels(zel::PanelCommand::Kind kind, int panel, int before = 0) {
        return zel::RunPanelCommand(
            ctx, {kind, QString::number(panel), before ? QString::number(before) : QString()});
    }

    bool undo() { return zel::AskThrough(prompter, zel::UndoChange(ctx)); }
    bool redo() { return zel::AskThrough(prompter, zel::RedoChange(ctx)); }
    // Joined as "title | text", the form the tests' expected messages use; empty when nothing was
    // shown.
    QString lastMessage() const {
        return prompter.calls.isEmpty()
                   ? QString()
                   : prompter.calls.last().title + " | " + prompter.calls.last().text;
    }

    // Another user's copy of the program on this board.
    std::unique_ptr<ProjectFixture> other() {
        // Shares this board's project file and signs on as ann; dropping the pointer closes that
        // copy.
        return std::make_unique<ProjectFixture>(
            ProjectOptions().sharing(path).signedOnAs(QStringLiteral("ann")));
    }
};
