#include "ui/fonts.h"

#include <QApplication>
#include <QCollator>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QStyleFactory>

#include <algorithm>
#include <utility>

namespace zorvik::ui {
namespace {

// Qt tells apart a family that several foundries make as "Name [Foundry]";
// the user picks a face by its name, which the tag carries. Each name once.
QStringList withoutFoundries(QStringList families)
{
    static const QRegularExpression foundry(QStringLiteral(R"(\s\[[^\]]*\]$)"));
    for (QString &family : families)
        family.remove(foundry);
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// The installed families, read once: fonts do not come and go during a run.
const QStringList &installedFamilies()
{
    static const QStringList families = withoutFoundries(QFontDatabase::families());
    return families;
}

} // namespace

void useProgramLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(japaneseFont(QStringLiteral("MS UI Gothic"), 9));
}

QStringList installedOnly(const QStringList &families)
{
    // Qt 6.4 answers a family it does not have by matching fontconfig's whole
    // fallback list against every installed family, once per style: with
    // hundreds of fonts that dominates start-up.
    const QStringList &installed = installedFamilies();
    QStringList kept;
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            kept << family;
    }
    return kept;
}

QFont japaneseFont(const QString &face, qreal points)
{
    QFont font;
    // IPA P Gothic keeps the widths of the common proportional gothic faces,
    // so captions fit the controls they were measured for. Qt falls back to the
    // application's font by itself; QFont::defaultFamily() would cost another
    // full fallback search.
    font.setFamilies(installedOnly({face, QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoPGothic"),
                                    QStringLiteral("Droid Sans Fallback")}));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

QStringList installedFontFamilies() { return fontNamesForDisplay(installedFamilies()); }

QStringList fontNamesForDisplay(QStringList families)
{
    families = withoutFoundries(std::move(families));
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setNumericMode(true);
    std::sort(families.begin(), families.end(), collator);
    return families;
}

} // namespace zorvik::ui
