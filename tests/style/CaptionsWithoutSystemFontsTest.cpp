// This test program runs with a fontconfig that finds no fonts on the machine at all.

#include "Captions.h"
#include "Fonts.h"
#include "TWindowFixture.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

class CaptionsWithoutSystemFonts : public TWindowFixture
{
protected:
    static void SetUpTestSuite() { RegisterBundledFonts(); }
};

} // namespace

TEST_F(CaptionsWithoutSystemFonts, TheProgramsOwnTahomaIsTheOnlyFont)
{
    // Besides fontconfig's generic names, which stand for no font here.
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString& family) {
        return QStringList{"Sans Serif", "Serif", "Monospace"}.contains(family);
    });
    EXPECT_EQ(families, QStringList{QStringLiteral("Tahoma")});
}

TEST_F(CaptionsWithoutSystemFonts, EveryCaptionIsDrawnInTahomaAndFitsItsControl)
{
    const QList<QWidget*> controls = CaptionedControls(form.get());
    for (QWidget* control : controls) {
        EXPECT_EQ(QFontInfo(control->font()).family(), QStringLiteral("Tahoma"))
            << control->objectName().toStdString();
        ExpectCaptionDrawnWhole(control);
    }
    EXPECT_GE(controls.size(), 30);
}
