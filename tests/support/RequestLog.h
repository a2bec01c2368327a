#pragma once

#include "core/BoardController.h"

#include <QStringList>

// Writes each request made of `controller` into `log` by a short name: "open", "reload",
// "refresh", "suspend", "resume" and "resumeWhenIdle". `log` must outlive the controller.
inline void RecordRequests(zel::BoardController& controller, QStringList& log) {
    using C = zel::BoardController;
    const auto record = [&](void (C::*request)(), const char* name) {
        QObject::connect(&controller, request, &controller,
                         [&log, name] { log << QString::fromLatin1(name); });
    };
    record(&C::openProjectRequested, "open");
    record(&C::reloadRequested, "reload");
    record(&C::refreshRequested, "refresh");
    record(&C::suspendRefreshRequested, "suspend");
    record(&C::resumeRefreshRequested, "resume");
    record(&C::resumeWhenIdleRequested, "resumeWhenIdle");
}
