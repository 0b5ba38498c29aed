#include "TPrintServerEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The inodes of the sockets a process holds open.
QSet<QString> socketsOf(qint64 processId)
{
    static const QRegularExpression socket(QStringLiteral("^socket:\\[(\\d+)\\]$"));
    QSet<QString> inodes;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(processId));
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::System | QDir::Files)) {
        const auto match = socket.match(descriptor.symLinkTarget().section('/', -1));
        if (match.hasMatch())
            inodes.insert(match.captured(1));
    }
    return inodes;
}

// The inodes of every TCP socket on this system that listens for connections.
QSet<QString> listeningTcpSockets()
{
    QSet<QString> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the column titles
        while (!file.atEnd()) {
            const QStringList fields =
                QString::fromLatin1(file.readLine()).split(' ', Qt::SkipEmptyParts);
            if (fields.size() > 9 && fields[3] == QLatin1String("0A"))
                inodes.insert(fields[9]);
        }
    }
    return inodes;
}

} // namespace

// Test programs run side by side; a server on a network port could find it taken by another.
TEST(PrintServer, ListensOnNoNetworkPort)
{
    TCupsServer& server = TPrintServerEnvironment::server();
    ASSERT_TRUE(TPrintServerEnvironment::started()) << server.lastError().toStdString();
    // A request answered: the server has opened every place it listens on.
    ASSERT_TRUE(server.setDefaultQueue(true)) << server.lastError().toStdString();
    const QSet<QString> sockets = socketsOf(server.processId());
    ASSERT_FALSE(sockets.isEmpty());
    EXPECT_FALSE(sockets.intersects(listeningTcpSockets()));
}
