#include "desktop/fonts.h"

#include <QCollator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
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

bool sameAsciiCaseless(const char *a, const char *b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b))
            return false;
    }
    return *a == *b;
}

QStringList patternFamilies(FcPattern *pattern)
{
    QStringList families;
    FcChar8 *family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        families << QString::fromUtf8(reinterpret_cast<const char *>(family));
    return families;
}

// What the preview asks fontconfig for, as a browser asks it.
struct FaceRequest {
    QByteArray name;
    bool anyFont = false;  // a generic name: whatever font fontconfig gives for it
    bool japanese = false; // for kana and kanji on a page in Japanese
    bool bold = false, italic = false;

    QByteArray key() const { return name + char(anyFont) + char(japanese) + char(bold) + char(italic); }
};

// The families of the font fontconfig sorts first for the request, where it
// is a font a browser draws for it; empty where it is not.
QStringList fontconfigMatch(const FaceRequest &request)
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    const char *name = request.name.constData();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name));
    if (request.japanese) {
        const std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> characters(FcCharSetCreate(), &FcCharSetDestroy);
        for (FcChar32 c : {0x3042u, 0x30A2u, 0x6F22u}) // あ, ア, 漢
            FcCharSetAddChar(characters.get(), c);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // The family an alias rule may have put before the name.
    FcChar8 *first = nullptr;
    FcPatternGetString(pattern.get(), FC_FAMILY, 0, &first);
    const char *firstFamily = first ? reinterpret_cast<const char *>(first) : "";

    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), &FcFontSetDestroy);
    if (!sorted)
        return {};
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern *font = sorted->fonts[i];
        FcBool scalable = FcFalse;
        FcChar8 *file = nullptr;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable
            || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
            || access(reinterpret_cast<const char *>(file), R_OK) != 0)
            continue;
        // The first usable font is the one; the rest of the list is
        // fontconfig's fallback.
        if (!request.anyFont) {
            bool accepted = false;
            FcChar8 *family = nullptr;
            for (int k = 0; !accepted && FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
                const char *found = reinterpret_cast<const char *>(family);
                accepted = sameAsciiCaseless(found, firstFamily) || sameAsciiCaseless(found, name)
                           || same_measure_faces(name, found);
            }
            if (!accepted)
                return {};
        }
        return patternFamilies(font);
    }
    return {};
}

// A family by which Qt draws the font that has the names `names`: Qt knows
// a font by all of them, and names it in the locale's language where it can,
// so what it resolves to is checked against them all.
QString qtFamilyOf(const QStringList &names, const FaceRequest &request)
{
    for (const QString &name : names) {
        if (installedOnly({name}).isEmpty())
            continue;
        QFont font(name);
        font.setBold(request.bold);
        font.setItalic(request.italic);
        QString resolved = QFontInfo(font).family();
        removeFoundry(resolved);
        if (names.contains(resolved, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

QString cachedBrowserFamily(const FaceRequest &request)
{
    // Fonts do not come and go during a run, and a sort of every font is
    // worth doing once per face and style.
    static QHash<QByteArray, QString> known;
    const QByteArray key = request.key();
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const QString family = qtFamilyOf(fontconfigMatch(request), request);
    known.insert(key, family);
    return family;
}

} // namespace

QStringList withoutFoundries(QStringList families)
{
    for (QString &family : families)
        removeFoundry(family);
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

QString browserFamily(const QString &face, bool bold, bool italic)
{
    // Browsers take whatever fontconfig gives for its own generic names,
    // though a page names them as faces.
    FaceRequest request{face.toUtf8(), false, false, bold, italic};
    for (const char *generic : {"sans", "serif", "monospace"})
        request.anyFont = request.anyFont || sameAsciiCaseless(request.name.constData(), generic);
    return cachedBrowserFamily(request);
}

QString browserFamily(GenericFace generic, bool bold, bool italic)
{
    const char *name = "sans-serif";
    switch (generic) {
    case GenericFace::serif: name = "serif"; break;
    case GenericFace::monospace: name = "monospace"; break;
    case GenericFace::cursive: name = "cursive"; break;
    case GenericFace::fantasy: name = "fantasy"; break;
    case GenericFace::sans_serif:
    case GenericFace::none: break;
    }
    return cachedBrowserFamily({name, true, false, bold, italic});
}

QString browserJapaneseFallback(bool bold, bool italic)
{
    return cachedBrowserFamily({"sans-serif", true, true, bold, italic});
}

const QStringList &installedFamilies()
{
    static const QStringList families = withoutFoundries(QFontDatabase::families());
    return families;
}

namespace {

// Whether a family is installed by that name or another of its names: the
// database lists a font once, in the locale's language where the font has a
// name in it ("IPA Pゴシック" for IPAPGothic in Japanese), and knows its other
// names, as fontconfig does. A name it knows under none costs fontconfig's
// whole substitution, a tenth of a millisecond: each name is asked once a run.
bool isInstalled(const QString &family)
{
    static QHash<QString, bool> known;
    const QString key = family.toCaseFolded();
    auto it = known.constFind(key);
    if (it == known.cend())
        it = known.insert(key, installedFamilies().contains(family, Qt::CaseInsensitive)
                                   || QFontDatabase::hasFamily(family));
    return *it;
}

} // namespace

QStringList installedOnly(const QStringList &families)
{
    // Qt 6.4 answers a family it does not have by matching fontconfig's whole
    // fallback list against every installed family, once per style: with
    // hundreds of fonts that dominates start-up.
    QStringList kept;
    for (const QString &family : families) {
        if (isInstalled(family))
            kept << family;
    }
    return kept;
}

QString firstInstalled(const QStringList &families)
{
    const auto found = std::find_if(families.cbegin(), families.cend(), isInstalled);
    return found == families.cend() ? QString() : *found;
}

QFont japaneseFont(const QString &face, qreal points)
{
    // IPA P Gothic keeps the widths of the common proportional gothic faces,
    // so captions fit the controls they were measured for. The first stand-in
    // installed takes the face's place where it is missing, and gives the
    // glyphs it lacks where it is not; the others are never asked for: Qt
    // asks fontconfig for the fallbacks of a font of two families as it loads
    // it, and for those of a font of one only once a glyph is missing. Where
    // none is installed Qt falls back to the application's font by itself;
    // QFont::defaultFamily() would cost another full fallback search.
    static const QStringList standIns = {QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoPGothic"),
                                         QStringLiteral("Droid Sans Fallback")};
    static const QString standIn = firstInstalled(standIns);
    QStringList families = installedOnly({face});
    if (!standIn.isEmpty() && (families.isEmpty() || families.front().compare(standIn, Qt::CaseInsensitive) != 0))
        families << standIn;
    QFont font;
    font.setFamilies(families);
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

} // namespace zorvik::ui
