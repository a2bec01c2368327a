/*
 * Returns the shared connection, reopening it on ProjectPath first when closed.
 */
#include "AppContext.h"

namespace zel {

Connection& EnsureConnectionOpen(AppContext& ctx) {
    Connection& c = ctx.connection.get();
    if (!c.isOpen())
        c.open(ctx.session.ProjectPath);
    return c;
}

} // namespace zel
