#pragma once

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;

// The visual styles the program carries as data files in a resource folder, each known by the
// name written inside it rather than by its file name.
class TStyleLibrary
{
public:
    explicit TStyleLibrary(const QString& folder = QStringLiteral(":/styles"));

    QStringList names() const;
    // Gives the application the style called name, ignoring case; false when none is carried.
    bool apply(QApplication& app, const QString& name) const;

private:
    struct Style
    {
        QString name;
        QString baseStyle;
        QPalette palette;
        QString styleSheet;
    };

    static bool read(const QString& path, Style& style);

    QList<Style> styles;
};
