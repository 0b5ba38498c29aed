#include "Fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FontCase
{
    const char* family;
    int pixelSize;
    bool bold;
    int drawnPixelSize;
};

class BundledFontTest : public testing::TestWithParam<FontCase>
{
};

// Checks the face that really draws the text: QFontInfo alone reports a matched family even
// when the font maps no characters and a fallback face does the drawing.
TEST_P(BundledFontTest, DrawsTextInItsOwnFace)
{
    RegisterBundledFonts();
    const FontCase& c = GetParam();
    QFont font(QString::fromLatin1(c.family));
    font.setPixelSize(c.pixelSize);
    font.setBold(c.bold);

    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family));
    const QRawFont face = QRawFont::fromFont(font);
    EXPECT_EQ(face.familyName(), QString::fromLatin1(c.family));
    EXPECT_EQ(face.pixelSize(), c.drawnPixelSize);
    EXPECT_FALSE(face.glyphIndexesForString(QStringLiteral("Freeware tools")).contains(0));
}

// The sizes the two window layouts use. "MS Sans Serif" is a bitmap font whose smallest size is
// 13 pixels, which has the look of the 11-pixel face.
INSTANTIATE_TEST_SUITE_P(LayoutFonts, BundledFontTest,
                         testing::Values(FontCase{"Tahoma", 11, false, 11},
                                         FontCase{"Tahoma", 13, false, 13},
                                         FontCase{"Tahoma", 16, false, 16},
                                         FontCase{"Tahoma", 11, true, 11},
                                         FontCase{"MS Sans Serif", 11, false, 13},
                                         FontCase{"MS Sans Serif", 11, true, 13}));

TEST(FontFilesTest, SkipsFilesThatAreMissingOrNoFonts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile notAFont(folder.filePath(QStringLiteral("tahoma.ttf")));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font");
    notAFont.close();

    EXPECT_TRUE(RegisterFontFiles(folder.path(),
                                  {QStringLiteral("tahoma.ttf"), QStringLiteral("absent.ttf")})
                    .isEmpty());
    EXPECT_TRUE(
        RegisterFontFiles(folder.filePath(QStringLiteral("missing")), {QStringLiteral("a.ttf")})
            .isEmpty());
}

} // namespace
