#pragma once

#include "ScriptedPrompter.h"
#include "core/AppContext.h"
#include "core/SettingsStore.h"

// A context with a scripted prompter, an in-memory settings store and a pinned clock.
struct TestContext {
    ScriptedPrompter prompter;
    zel::MemorySettingsStore settings;
    zel::FixedClock clock;
    zel::AppContext ctx{prompter, settings, clock};
};
