#pragma once

#include "SoakLog.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <vector>

// What the users of a soak wrote down, read back from their logs.
struct SoakRecord {
    std::vector<soak::Ack> acks;
    QStringList refusals, errors;
    int actions = 0;
    QMap<QString, int> actionsByKind, acksByKind, refusalsByKind;

    // Adds the log of `user`; false when it cannot be read.
    bool read(const QString& path, const QString& user);
    // The figures by kind of action, one line each: actions, writes acknowledged, refusals.
    QStringList figures() const;
    // The card saves over a soak of `seconds`: how many were written a second, and the time
    // within which 95 in a hundred of them were done.
    QString saveFigures(int seconds) const;
    // Each refusal's message, numbers left out, with how often users saw it, the most frequent
    // first.
    QStringList refusalReasons() const;
};

// The values the checks compare, read from the project: each card's columns by reference.
struct ProjectState {
    QHash<int, QHash<QString, QString>> cards; // ref -> column -> value as text
    QStringList panelNumbers;                  // tblPanel's numbers, in order
    QStringList panelSlots;                    // and each panel's slot count
};

// Compares the project after a soak with what its users were told: every acknowledged write
// is in the file, or another write that may have come after it replaced it; nothing is in the
// file that no user was told was written. Returns one line per fault found.
QStringList CheckSoak(const SoakRecord& record, const ProjectState& before,
                      const ProjectState& after);
