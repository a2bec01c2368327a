#pragma once

#include "card/ui/frmZelTop.h"
#include "core/AppContext.h"

#include <QObject>

namespace zel {

class frmMDIMain;

// The fast-create lists on the main window's bar: the field chooser, filled at each board
// load, and the value list of the chosen field, filled on each choice and after each saved
// card. Picking a value opens the card windows on a copy of the newest card holding it.
class FastCreateBar : public QObject {
    Q_OBJECT
public:
    FastCreateBar(AppContext& ctx, frmMDIMain& main, BoardWindowSource board);

    // Fills the field chooser and chooses its first field. Errors are reported.
    void fillFields();

private:
    void fillValues();
    void pick(int index);

    AppContext& ctx_;
    frmMDIMain& main_;
    BoardWindowSource board_;
    int field_ = 0; // the chosen field, kept across board loads
    std::vector<int> refs_; // the newest card of each listed value
};

} // namespace zel
