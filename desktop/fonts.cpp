#include "desktop/fonts.h"

#include <QCollator>
#include <QFontDatabase>

#include <algorithm>
#include <utility>

namespace zorvik::ui {
namespace {

// Qt tells apart a family that several foundries make as "Name [Foundry]";
// the user picks a face by its name, which the tag carries. Each name once.
// A plain scan: a regular expression engine would cost start-up more than
// the whole list does.
void removeFoundry(QString &family)
{
    if (!family.endsWith(QLatin1Char(']')))
        return;
    const qsizetype open = family.lastIndexOf(QLatin1Char('['));
    if (open > 0 && family.at(open - 1).isSpace() && family.indexOf(QLatin1Char(']'), open) == family.size() - 1)
        family.truncate(open - 1);
}

QStringList withoutFoundries(QStringList families)
{
    for (QString &family : families)
        removeFoundry(family);
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace

const QStringList &installedFamilies()
{
    static const QStringList families = withoutFoundries(QFontDatabase::families());
    return families;
}

QStringList installedOnly(const QStringList &families)
{
    // Qt 6.4 answers a family it does not have by matching fontconfig's whole
    // fallback list against every installed family, once per style: with
    // hundreds of fonts that dominates start-up.
    const QStringList &installed = installedFamilies();
    QStringList kept;
    for (const QString &family : families) {
        // The list names a font once, in the locale's language where the font
        // has a name in it ("IPA Pゴシック" for IPAPGothic in Japanese); the
        // database knows its other names, as fontconfig does.
        if (installed.contains(family, Qt::CaseInsensitive) || QFontDatabase::hasFamily(family))
            kept << family;
    }
    return kept;
}

QFont japaneseFont(const QString &face, qreal points)
{
    // IPA P Gothic keeps the widths of the common proportional gothic faces,
    // so captions fit the controls they were measured for. Qt falls back to the
    // application's font by itself; QFont::defaultFamily() would cost another
    // full fallback search.
    static const QStringList fallbacks =
        installedOnly({QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"), QStringLiteral("Noto Sans CJK JP"),
                       QStringLiteral("TakaoPGothic"), QStringLiteral("Droid Sans Fallback")});
    QFont font;
    font.setFamilies(installedOnly({face}) + fallbacks);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    // Every property is the font's own, so that nothing of an application
    // font a desktop sets later shows through.
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

const QFont &interfaceFont()
{
    static const QFont font = japaneseFont(QStringLiteral("MS UI Gothic"), 9);
    return font;
}

void sortForDisplay(QStringList &families)
{
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setNumericMode(true);
    std::sort(families.begin(), families.end(), collator);
}

QStringList fontNamesForDisplay(QStringList families)
{
    families = withoutFoundries(std::move(families));
    sortForDisplay(families);
    return families;
}

} // namespace zorvik::ui
