#pragma once

#include "db/DbError.h"

#include <functional>

// The number of the DbError that `f` throws, or 0 when it throws none.
inline long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const zel::DbError& e) {
        return e.number();
    }
    return 0;
}
