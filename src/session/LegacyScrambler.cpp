/*
 * Scrambles and unscrambles text as two-character hexadecimal groups chained through the previous
 * group's value.
 */
#include "LegacyScrambler.h"

#include "core/Rounding.h"

#include <QRandomGenerator>

namespace zel {

namespace {

int latin1(QChar c) {
    return c.unicode() < 256 ? c.unicode() : '?';
}

QString group(int value) {
    const QString hex = QString::number(value, 16).toUpper();
    // Values below 16 are padded with a blank so every group is two characters wide: 10 gives "
    // A".
    return value < 16 ? QLatin1Char(' ') + hex : hex;
}

int groupValue(const QString& text, qsizetype at) {
    QString g = text.mid(at, 2);
    g.remove(QLatin1Char(' '));
    bool ok = false;
    const int v = g.toInt(&ok, 16);
    return ok ? v : 0; // not hexadecimal: a meaningless result, so comparisons fail
}

int keyCode(const QString& key, qsizetype i) {
    return key.isEmpty() ? 0 : latin1(key.at(i % key.size()));
}

} // namespace

QString ScrambleText(const QString& mode, const QString& key, const QString& text, int seed) {
    QString out;
    if (mode == QLatin1String("E")) {
        int s = seed;
        out = group(s);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Example with seed 10, key code 1 and text "A" (65): a = 75, v = 75 ^ 1 = 74, so the
            // output is " A4A".
            const int a = (latin1(text.at(i)) + s) % 255;
            const int v = a ^ keyCode(key, i);
            out += group(v);
            s = v;
        }
    } else if (mode == QLatin1String("D")) {
        if (text.size() < 2) return out;
        // The first group is the seed; each later group unscrambles one character and then becomes
        // the next chain value.
        int s = groupValue(text, 0);
        for (qsizetype at = 2, i = 0; at < text.size(); at += 2, ++i) {
            const int v = groupValue(text, at);
            int a = v ^ keyCode(key, i);
            // Undoes the modulo: a character of 250 with seed 10 was stored as 5, and 5 + 255 - 10
            // gives back 250.
            if (a <= s) a += 255;
            out += QChar((a - s) & 0xFFFF);
            s = v;
        }
    }
    return out;
}

QString ScrambleText(const QString& mode, const QString& key, const QString& text) {
    const double r = QRandomGenerator::global()->generateDouble();
    // The rounded value modulo 255, plus one, gives a seed from 1 to 255.
    return ScrambleText(mode, key, text, roundEven(r * 10000) % 255 + 1);
}

} // namespace zel
