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
    const char* drawnFamily;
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

    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.drawnFamily));
    const QRawFont face = QRawFont::fromFont(font);
    EXPECT_EQ(face.familyName().toLower(), QString::fromLatin1(c.drawnFamily).toLower());
    EXPECT_EQ(face.pixelSize(), c.pixelSize);
    EXPECT_FALSE(face.glyphIndexesForString(QStringLiteral("Freeware tools")).contains(0));
}

// The sizes the two window layouts use; "MS Sans Serif" is drawn by Tahoma, which shares its
// metrics.
INSTANTIATE_TEST_SUITE_P(LayoutFonts, BundledFontTest,
                         testing::Values(FontCase{"Tahoma", 11, false, "Tahoma"},
                                         FontCase{"Tahoma", 13, false, "Tahoma"},
                                         FontCase{"Tahoma", 16, false, "Tahoma"},
                                         FontCase{"Tahoma", 11, true, "Tahoma"},
                                         FontCase{"MS Sans Serif", 11, false, "Tahoma"},
                                         FontCase{"MS Sans Serif", 11, true, "Tahoma"}));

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
