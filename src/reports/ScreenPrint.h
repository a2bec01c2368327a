#pragma once

#include "core/AppContext.h"
#include "core/PrinterSetup.h"

#include <QImage>
#include <functional>

namespace zel {

// What screen print needs of the board: a picture of all of it and a way to print it.
// The board window gives it; tests give a board of their own.
class BoardPicture {
public:
    virtual ~BoardPicture() = default;
    // The whole board, the parts scrolled out of view included, on white.
    virtual QImage image() = 0;
    // Prints the whole board on one page of the printer `setup` describes, stretched to the
    // page's width less `rightMarginTwips` and to its full height. Returns why it could not,
    // empty when it printed.
    virtual QString print(const PrinterSetup& setup, int rightMarginTwips) = 0;
};

enum class ScreenPrintOutcome { Saved, Printed, Abandoned, Failed };

// The picture's file name offered for a project: the project path with its last three
// characters replaced by "bmp", so Board.mdb offers Board.bmp beside it.
QString SuggestedBitmapName(const QString& projectPath);

PromptCall ScreenPrintQuestion();
PromptCall ScreenPrintAbandoned();

// The board print: asks whether to save the picture as a bitmap file, which `open` then
// opens, or to print it on a printer the user sets up, starting from `printer` (which
// keeps the user's choice for the next print). Cancelling a dialog abandons it with a
// message; a failure goes to ReportError. The board is left as it was either way.
ScreenPrintOutcome RunScreenPrint(AppContext& ctx, BoardPicture& board, PrinterSetup& printer,
                                  const std::function<void(const QString& path)>& open);

} // namespace zel
