#include "Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

QStringList RegisterFontFiles(const QString& folder, const QStringList& fileNames)
{
    QStringList families;
    const QDir dir(folder);
    for (const QString& fileName : fileNames) {
        const QString path = dir.filePath(fileName);
        if (!QFileInfo(path).isFile())
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0)
            families += QFontDatabase::applicationFontFamilies(id);
    }
    return families;
}

void RegisterBundledFonts()
{
    // fontconfig does not index this folder, so without registering them the windows would get
    // a substitute with other metrics and the pixel layouts would not fit their captions.
    // "MS Sans Serif" comes from the TrueType bitmap font: Qt maps no characters of the older
    // .fon file, whose text would silently be drawn in a fallback face.
    RegisterFontFiles(QStringLiteral("/usr/share/wine/fonts"),
                      {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf"),
                       QStringLiteral("ms_sans_serif.ttf")});
}
