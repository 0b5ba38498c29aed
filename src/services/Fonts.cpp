#include "Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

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
    // A substitute with other metrics would not fit the captions into the pixel layouts.
    RegisterFontFiles(QStringLiteral(":/fonts"),
                      {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")});
    // Wine's "MS Sans Serif" is a bitmap font, which fontconfig commonly refuses, and it has no
    // 11-pixel size; Tahoma has the same metrics and draws every size.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"));
    // Where no rendering rules are set up, fontconfig hints fully, which widens Tahoma's words by
    // a pixel or more; the layouts are made for the narrower text of vertical hinting, Debian's
    // own rule, which is asked for whatever rules a machine has.
    QFont hinted = QGuiApplication::font();
    hinted.setHintingPreference(QFont::PreferVerticalHinting);
    QGuiApplication::setFont(hinted);
}
