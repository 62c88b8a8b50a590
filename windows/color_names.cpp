#include "windows/color_names.h"

#include "core/color.h"

#include <array>

namespace zorvik::ui {
namespace {

// The first column runs from white to dark grey; the others are hues, pale,
// light, full and dark from the top row down.
constexpr std::array<const char *, 4> greys = {"白", "明るい灰色", "灰色", "暗い灰色"};
constexpr std::array<const char *, 4> shades = {"淡い", "明るい", "", "暗い"};
constexpr std::array<const char *, 8> hues = {"", "赤", "橙", "黄", "緑", "水色", "青", "赤紫"};

QString swatchName(const Swatch &swatch)
{
    if (swatch.column == 0)
        return QString::fromUtf8(greys[std::size_t(swatch.row)]);
    return QString::fromUtf8(shades[std::size_t(swatch.row)]) + QString::fromUtf8(hues[std::size_t(swatch.column)]);
}

} // namespace

QString colorCode(const QColor &color)
{
    return QLatin1Char('#') + QString::fromStdString(mix_hex(color.red(), color.green(), color.blue()));
}

QString swatchDescription(int index)
{
    const Swatch &swatch = palette[std::size_t(index)];
    return swatchName(swatch) + QLatin1Char(' ') + QLatin1Char('#') + QString::fromStdString(swatch_hex(swatch.fill));
}

QString colorDescription(const QColor &color)
{
    const ColorValue value = pack_color(color.red(), color.green(), color.blue());
    for (std::size_t index = 0; index < palette.size(); ++index) {
        if (palette[index].fill == value)
            return swatchDescription(int(index));
    }
    return colorCode(color);
}

} // namespace zorvik::ui
