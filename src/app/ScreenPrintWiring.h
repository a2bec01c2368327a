#pragma once

#include "card/ui/frmZelTop.h"
#include "core/AppContext.h"

#include <QString>
#include <functional>

namespace zel {

class frmMDIMain;

// Opens a file the program wrote with the program the desktop gives its type.
using OpenWrittenFile = std::function<void(const QString& path)>;
void OpenWithDesktop(const QString& path);

// The "&Print" menu and the toolbar's "Screen Print": the whole board saved as a bitmap file,
// which `open` opens, or printed on one page. The printer chosen stays chosen for the next
// print of the run.
void ConnectScreenPrint(AppContext& ctx, frmMDIMain& main, BoardWindowSource board,
                        OpenWrittenFile open = OpenWithDesktop);

} // namespace zel
