/*
 * Lists the board's panel names in their order, putting each unnamed panel's one-based position in
 * its place.
 */
#include "PanelEntries.h"

#include "store/PanelStore.h"

namespace zel {

QStringList PanelEntries(AppContext& ctx) {
    QStringList entries = PanelStore(EnsureConnectionOpen(ctx)).namesInOrder();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].isEmpty()) entries[i] = QString::number(i + 1);
    return entries;
}

} // namespace zel
