/*
 * Checks how a font face value is read as a CSS font-family list and which faces count as having
 * the same measures. Reading gives the names in order plus a generic family, or nothing at all
 * when the value breaks the syntax.
 */
#include "core/face_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace zorvik {

// GoogleTest finds this through the namespace of FaceList, so it has to stay outside the unnamed
// namespace below.
void PrintTo(const FaceList &list, std::ostream *out)
{
    for (const std::string &name : list.names)
        *out << '[' << name << "] ";
    *out << "generic " << int(list.generic);
}

namespace {

struct FaceListCase {
    const char *value;
    // Empty when the whole value is dropped, which differs from a list without names.
    std::optional<FaceList> list;
};

TEST(ReadFaceList, ReadsTheValueAsBrowsersReadAFontFamilyList)
{
    using G = GenericFace;
    const std::optional<FaceList> dropped;
    // A single bad name drops the whole list, as in "Foo>Bar, Liberation Mono". An unquoted
    // generic name ends it: "Foo, MONOSPACE, Bar" keeps Foo and monospace and loses Bar. In
    // quotes, "serif" is an ordinary name.
    const FaceListCase cases[] = {
        {"Arial", FaceList{{"Arial"}}},
        {" ＭＳ  Ｐゴシック ,Arial", FaceList{{"ＭＳ Ｐゴシック", "Arial"}}},
        {"ＭＳ\u3000ゴシック", FaceList{{"ＭＳ\u3000ゴシック"}}}, // no blank to CSS
        {"\"Arial Black\", 'ＭＳ 明朝'", FaceList{{"Arial Black", "ＭＳ 明朝"}}},
        {"\"a, b\"", FaceList{{"a, b"}}},
        {"Arial /* note */ Black", FaceList{{"Arial Black"}}},
        {"A\\2C B, A\\2C  B, \\31 23", FaceList{{"A,B", "A, B", "123"}}},         // one blank after a code ends it
        {"A\\0 B, \\D800, \\110000", FaceList{{"A\uFFFDB", "\uFFFD", "\uFFFD"}}}, // codes of no character
        {"-x, _y, --z", FaceList{{"-x", "_y", "--z"}}},
        {"Foo, MONOSPACE, Bar", FaceList{{"Foo"}, G::monospace}},
        {"sans-serif", FaceList{{}, G::sans_serif}},
        {"\"serif\"", FaceList{{"serif"}}},
        {"Foo serif", FaceList{{"Foo serif"}}},
        {"initial", dropped},
        {"Foo>Bar, Liberation Mono", dropped},
        {"Foo\"Bar, Liberation Mono", dropped},
        {"Foo.Bar", dropped},
        {"Foo 2", dropped},
        {"3D", dropped},
        {"serif Foo", dropped},
        {"Foo, inherit", dropped},
        {"inherit", dropped},
        {"default", dropped},
        {"Foo,", dropped},
        {",Foo", dropped},
        {"", dropped},
        {" ", dropped},
        {"\"Foo\nBar\"", dropped},
        {"url(x)", dropped},
        {"\"Foo", FaceList{{"Foo"}}}, // a quoted name may end with the value
        {"Foo\\", FaceList{{"Foo\uFFFD"}}},
    };
    for (const FaceListCase &c : cases)
        EXPECT_EQ(read_face_list(c.value), c.list) << c.value;
}

// Letter case does not matter.
TEST(SameMeasureFaces, PairsTheFacesBrowsersTakeForEachOther)
{
    EXPECT_TRUE(same_measure_faces("Arial", "Liberation Sans"));
    EXPECT_TRUE(same_measure_faces("courier new", "LIBERATION MONO"));
    EXPECT_TRUE(same_measure_faces("ＭＳ 明朝", "IPAMincho"));
    EXPECT_TRUE(same_measure_faces("ＭＳ ゴシック", "IPAGothic"));
    EXPECT_FALSE(same_measure_faces("ＭＳ ゴシック", "IPAPGothic"));
    EXPECT_FALSE(same_measure_faces("Arial", "Liberation Mono"));
    EXPECT_FALSE(same_measure_faces("Arial", "Nimbus Sans"));
    // Even a name compared with itself fails when it belongs to no group, so this is not a test
    // for equal names.
    EXPECT_FALSE(same_measure_faces("Monaco", "Monaco"));
    // A face in two groups belongs to the first.
    EXPECT_TRUE(same_measure_faces("ＭＳ Ｐ明朝", "Noto Serif CJK JP"));
    EXPECT_FALSE(same_measure_faces("ＭＳ 明朝", "Noto Serif CJK JP"));
}

} // namespace
} // namespace zorvik
