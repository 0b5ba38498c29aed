/*
 * Compares the version set in the build with the text of the about box and, after a real install
 * into a temporary prefix, with the release named in the installed metadata.
 */
#include "About.h"
#include "InstallTools.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The project's version, set once in the build, is what the user and the desktop are told.
TEST(Version, TheAboutBoxShowsTheProjectsMajorAndMinorVersion)
{
    // A version 1.2.3 gives the parts 1, 2 and 3, and the expected text is then Version 1.2.
    const QStringList parts = QStringLiteral(BREVANE_PROJECT_VERSION).split(QLatin1Char('.'));
    ASSERT_GE(parts.size(), 2);
    TAboutBox about(nullptr);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Version"))->text().toStdString(),
              "Version " + parts[0].toStdString() + '.' + parts[1].toStdString());
}

TEST(Version, TheInstalledMetadataNamesTheProjectsVersionAsItsRelease)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const RunResult install = Install(prefix.path());
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QString metadata = QString::fromUtf8(readFile(
        prefix.filePath(QStringLiteral("share/metainfo/org.brevane.Brevane.metainfo.xml"))));
    // The closing quote belongs to the search text, so a release 1.2.3 does not pass for 1.2.
    EXPECT_TRUE(
        metadata.contains(QStringLiteral("<release version=\"" BREVANE_PROJECT_VERSION "\"")))
        << metadata.toStdString();
}
