#pragma once

#include <QString>
#include <QtGlobal>

// The offscreen platform cannot stack windows and says so for every window raised; tests of
// the card windows install this to keep that line out of their output.
inline QtMessageHandler& QuietRaiseDefaultHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void QuietenRaiseWarnings() {
    QuietRaiseDefaultHandler() = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text != QLatin1String("This plugin does not support raise()"))
                QuietRaiseDefaultHandler()(type, context, text);
        });
}
