#include "TStyleLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace {

// Reads one colour group of the palette data ("All", "Disabled", ...), whose keys are the names
// of QPalette's colour roles; any unknown name or colour makes the whole style unreadable, so
// that a typing error shows up as a missing style instead of a half-coloured window.
bool readColourGroup(const QString& groupName, const QJsonObject& roles, QPalette& palette)
{
    const QMetaEnum groups = QMetaEnum::fromType<QPalette::ColorGroup>();
    const QMetaEnum roleNames = QMetaEnum::fromType<QPalette::ColorRole>();
    bool ok = false;
    const auto group = QPalette::ColorGroup(groups.keyToValue(groupName.toLatin1(), &ok));
    if (!ok)
        return false;
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        const auto role = QPalette::ColorRole(roleNames.keyToValue(it.key().toLatin1(), &ok));
        const QColor colour = QColor::fromString(it.value().toString());
        if (!ok || !colour.isValid())
            return false;
        palette.setColor(group, role, colour);
    }
    return true;
}

} // namespace

TStyleLibrary::TStyleLibrary(const QString& folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        Style style;
        if (read(dir.filePath(file), style))
            styles.append(style);
    }
}

bool TStyleLibrary::read(const QString& path, Style& style)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();

    style.name = data.value(QLatin1String("name")).toString();
    style.baseStyle = data.value(QLatin1String("base")).toString(QStringLiteral("Fusion"));
    if (style.name.isEmpty())
        return false;

    // "All" sets every group, so it comes first and the groups named on their own refine it.
    const QJsonObject groups = data.value(QLatin1String("palette")).toObject();
    QStringList groupNames = groups.keys();
    std::stable_partition(groupNames.begin(), groupNames.end(),
                          [](const QString& name) { return name == QLatin1String("All"); });
    for (const QString& name : groupNames) {
        if (!readColourGroup(name, groups.value(name).toObject(), style.palette))
            return false;
    }

    QStringList sheet;
    for (const QJsonValue& line : data.value(QLatin1String("styleSheet")).toArray())
        sheet += line.toString();
    style.styleSheet = sheet.join(QLatin1Char('\n'));
    return true;
}

QStringList TStyleLibrary::names() const
{
    QStringList result;
    for (const Style& style : styles)
        result += style.name;
    return result;
}

bool TStyleLibrary::apply(QApplication& app, const QString& name) const
{
    for (const Style& style : styles) {
        if (style.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QStyle* base = QStyleFactory::create(style.baseStyle);
        if (!base)
            return false;
        // Setting a style resets the palette, so the palette must come after it.
        app.setStyle(base);
        app.setPalette(style.palette);
        app.setStyleSheet(style.styleSheet);
        return true;
    }
    return false;
}
