/*
 * Runs Xvfb as a child process and turns the number it prints on standard output into the display
 * name.
 */
#include "TXvfb.h"

TXvfb::TXvfb()
{
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    QByteArray number;
    // The number may arrive in pieces, so the newline marks its end: "99\n" gives ":99".
    while (!number.contains('\n') && server.waitForReadyRead(30000))
        number += server.readAllStandardOutput();
    if (number.contains('\n'))
        display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

TXvfb::~TXvfb()
{
    server.terminate();
    if (!server.waitForFinished(10000))
        server.kill();
}
