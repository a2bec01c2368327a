/*
 * Locale helpers: a short language code, the spelling of the colour word, and the font family used
 * for the board.
 */
#include "Locale.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace zel {

QString LanguageAbbrev(const QLocale& locale) {
    const QString language = QLocale::languageToCode(locale.language()).left(2);
    const QString territory = QLocale::territoryToCode(locale.territory());
    // Two letters of the language plus the first letter of the territory, upper-cased: English in
    // Great Britain gives "en" + "G", which becomes "ENG".
    return (language + territory.left(1)).toUpper();
}

QString ColourWord(const QString& languageAbbrev, bool plural) {
    const bool british = languageAbbrev == QLatin1String("ENG");
    return QString::fromLatin1(british ? "Colour" : "Color") + (plural ? QStringLiteral("s") : QString());
}

QString ChooseBoardFont() {
    // Without a GUI application the font database is not queried, and a generic family name is
    // returned.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("Monospace");
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Lucida Console")))
        return QStringLiteral("Lucida Console");
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (!fixed.isEmpty())
        return fixed;
    return QGuiApplication::font().family();
}

} // namespace zel
