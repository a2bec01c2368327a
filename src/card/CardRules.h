#pragma once

#include "core/AppContext.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace zel {

// Whether the user may change the colour of the open card.
bool MayChangeColour(const AppContext& ctx);

// The end date after the start date changed.
QDate EndDateForStart(bool newCard, const QDate& start, const QDate& end);
// A new card's end time after its start time changed: one time band later.
QTime EndTimeForStart(const AppContext& ctx, const QTime& start);
bool EndTimeBeforeStart(const QDate& startDate, const QDate& endDate, const QTime& startTime,
                        const QTime& endTime);

} // namespace zel
