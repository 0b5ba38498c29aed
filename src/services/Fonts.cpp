#include "Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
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
    RegisterFontFiles(QStringLiteral("/usr/share/wine/fonts"),
                      {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")});
    // The "MS Sans Serif" shipped there is a bitmap font, which fontconfig commonly refuses, and
    // it has no 11-pixel size; Tahoma has the same metrics and draws every size.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"));
}
