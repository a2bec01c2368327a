/*
 * Derives a three-letter language abbreviation from a locale, picks the spelling of colour it
 * implies, and chooses the board's font family.
 */
#include "Locale.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace zel {

// Two letters of the language plus one of the territory: French in France gives "FRF".
QString LanguageAbbrev(const QLocale& locale) {
    const QString language = QLocale::languageToCode(locale.language()).left(2).toUpper();
    const QString territory = QLocale::territoryToCode(locale.territory()).toUpper();
    // English names its regions by letters of their own; "ENG" is British English alone,
    // and it is what spells "Colour".
    static const QHash<QString, QChar> english = {
        {"GB", 'G'}, {"US", 'U'}, {"AU", 'A'}, {"CA", 'C'}, {"NZ", 'Z'},
        {"IE", 'I'}, {"ZA", 'S'}, {"JM", 'J'}, {"BZ", 'L'}, {"TT", 'T'},
        {"ZW", 'W'}, {"PH", 'P'}, {"IN", 'N'}, {"MY", 'M'}, {"SG", 'E'},
    };
    if (language == QLatin1String("EN")) {
        if (const auto it = english.constFind(territory); it != english.cend())
            return language + *it;
        // An English territory missing from the table but starting with G takes its last letter,
        // so "GY" gives "ENY".
        if (territory.startsWith(QLatin1Char('G'))) return language + territory.right(1);
    }
    return language + territory.left(1);
}

QString ColourWord(const QString& languageAbbrev, bool plural) {
    const bool british = languageAbbrev == QLatin1String("ENG");
    return QString::fromLatin1(british ? "Colour" : "Color") + (plural ? QStringLiteral("s") : QString());
}

QString ChooseBoardFont() {
    // The font database needs a GUI application, so a console run gets a generic fixed-width name.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("Monospace");
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Lucida Console")))
        return QStringLiteral("Lucida Console");
    // Falls back to the platform's fixed-pitch font, then to the application font if that has no
    // family.
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (!fixed.isEmpty())
        return fixed;
    return QGuiApplication::font().family();
}

} // namespace zel
