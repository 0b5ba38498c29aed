/*
 * Runs a private cupsd out of a temporary folder and drives it with the CUPS command-line tools.
 * start() fills the folder, points this process's environment at the socket and polls until the
 * daemon accepts a connection. That environment is how lpstat, run without a server name, finds
 * this server, so the queue and job methods need a successful start() first. Documents are read
 * straight from the spool, which stop() deletes with the folder. Failures of start() and of the
 * tools leave their reason in m_lastError, which a later success does not clear.
 */
#include "TCupsServer.h"

#include "RunProgram.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QStringList adminFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                               QStringLiteral("/usr/bin")};

// PATH is tried first, then the administrators' folders, because cupsd and lpadmin are often
// installed in an sbin folder that an ordinary user's PATH leaves out. The result is empty when
// neither has the tool.
QString findTool(const QString& name)
{
    const QString inPath = QStandardPaths::findExecutable(name);
    return inPath.isEmpty() ? QStandardPaths::findExecutable(name, adminFolders) : inPath;
}

// Whether a server answers on the Unix domain socket at path.
bool acceptsConnections(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The >= keeps one byte for the closing zero, which the copy does not write but the zeroed
    // address already holds. Where sun_path has 108 bytes, as on Linux, a name of 107 fits and one
    // of 108 is refused.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int socketId = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketId < 0)
        return false;
    const bool connected =
        ::connect(socketId, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socketId);
    return connected;
}

} // namespace

TCupsServer::TCupsServer() = default;

TCupsServer::~TCupsServer()
{
    stop();
}

// m_root is set by start() and cleared by stop(), so this may be called only between them.
QString TCupsServer::configPath(const QString& name) const
{
    return m_root->filePath(name);
}

bool TCupsServer::start()
{
    m_root = std::make_unique<QTemporaryDir>();
    const QString daemon = findTool(QStringLiteral("cupsd"));
    if (!m_root->isValid() || daemon.isEmpty()) {
        m_lastError = QStringLiteral("no temporary folder or cupsd");
        return false;
    }
    m_socket = configPath(QStringLiteral("cups.sock"));
    // The scheduler hands jobs to helpers running as another user, who must reach the spool.
    QFile::setPermissions(m_root->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther);
    for (const char* folder : {"spool", "tmp", "cache", "state", "log"})
        QDir(m_root->path()).mkdir(QLatin1String(folder));

    // arg() replaces every %1 at once, so all these paths land under the temporary folder.
    // FileDevice permits the file: device that setDefaultQueue() gives the queue.
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "FileDevice Yes\n"
                                         "SystemGroup root\n")
                              .arg(m_root->path());
    // Open to everyone: it listens on a socket in its own folder only, which no other server
    // can take, and lives as long as the test.
    const QString server =
        QStringLiteral("Listen %1\n"
                       "Browsing No\n"
                       "LogLevel warn\n"
                       "PreserveJobFiles Yes\n"
                       "PreserveJobHistory Yes\n"
                       "DefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                       "    Allow all\n  </Limit>\n</Policy>\n")
            .arg(m_socket);
    writeFile(configPath(QStringLiteral("cups-files.conf")), files.toUtf8());
    writeFile(configPath(QStringLiteral("cupsd.conf")), server.toUtf8());

    // Clients of this process, Qt's print support and the command-line tools, talk to this server
    // only and read no configuration of the machine's.
    qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
    qputenv("CUPS_SERVERROOT", m_root->path().toLocal8Bit());
    // Either variable names a default destination that the client tools prefer to the server's
    // own, which would hide the choice made by setDefaultQueue().
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so m_daemon follows the server itself; a daemon that
    // detached would look as if it had ended.
    m_daemon.start(daemon, {QStringLiteral("-f"), QStringLiteral("-c"),
                            configPath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                            configPath(QStringLiteral("cups-files.conf"))});
    if (!m_daemon.waitForStarted()) {
        m_lastError = QStringLiteral("cannot run cupsd: ") + m_daemon.errorString();
        return false;
    }
    // A daemon that exits also ends the wait, so a rejected configuration is reported without
    // waiting the full 15 seconds. A true result is therefore not yet success, and the state is
    // checked again below.
    const bool answers = QTest::qWaitFor(
        [this] { return m_daemon.state() != QProcess::Running || acceptsConnections(m_socket); },
        15000);
    if (!answers || m_daemon.state() != QProcess::Running) {
        QFile log(configPath(QStringLiteral("log/error_log")));
        m_lastError =
            QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(m_daemon.readAll()) +
            (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
        return false;
    }
    return true;
}

// Asks the daemon to end and kills it if it is still there after 10 seconds. The folder goes last
// because the running daemon uses its socket, spool and logs. A second call does nothing, so the
// destructor may follow an explicit stop().
void TCupsServer::stop()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    m_root.reset();
}

bool TCupsServer::runTool(const QString& tool, const QStringList& arguments, QString* output)
{
    const RunResult result =
        RunProgram(findTool(tool), arguments, {.errorsApart = true, .timeoutMs = 15000});
    // The output is handed over even when the tool fails; error text is kept apart from it and
    // goes to m_lastError.
    if (output)
        *output = result.output;
    if (result.exitCode != 0) {
        m_lastError = tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                      QStringLiteral(": ") + result.errors;
        return false;
    }
    return true;
}

bool TCupsServer::setDefaultQueue(bool isDefault)
{
    QString printers;
    // The result is ignored on purpose of the next test: what matters is whether the listing names
    // the queue. If it does, the queue is removed even when a new one is wanted, so each call
    // starts from a fresh queue.
    runTool(QStringLiteral("lpstat"), {QStringLiteral("-p")}, &printers);
    if (printers.contains(queueName()) &&
        !runTool(QStringLiteral("lpadmin"),
                 {QStringLiteral("-h"), m_socket, QStringLiteral("-x"), queueName()}))
        return false;
    if (!isDefault)
        return true;
    // After -p, -E enables the queue and lets it accept jobs; placed before it, lpadmin would take
    // it as a request for encryption. The queue must exist before -d can make it the default.
    return runTool(QStringLiteral("lpadmin"),
                   {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), queueName(),
                    QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("file:///dev/null")}) &&
           runTool(QStringLiteral("lpadmin"),
                   {QStringLiteral("-h"), m_socket, QStringLiteral("-d"), queueName()});
}

QList<int> TCupsServer::jobs()
{
    QList<int> numbers;
    QString listing;
    if (!runTool(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}, &listing))
        return numbers;
    // The greedy \S+ runs to the last hyphen that digits and a space follow, so hyphens in the
    // queue name do no harm: "brevane-test-12 " yields 12.
    static const QRegularExpression jobLine(QStringLiteral("^\\S+-(\\d+)\\s"),
                                            QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : jobLine.globalMatch(listing))
        numbers.append(match.captured(1).toInt());
    // Sorting by number puts the oldest job first, whatever order lpstat lists them in.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QString TCupsServer::waitForCompletedJobDocument(int job, int timeoutMs)
{
    // The hyphen before and the space after pin the whole number, so job 1 matches neither
    // "brevane-test-12 " nor "brevane-test-21 ".
    const QRegularExpression completed(QStringLiteral("^\\S+-%1\\s").arg(job),
                                       QRegularExpression::MultilineOption);
    const bool done = QTest::qWaitFor(
        [&] {
            QString listing;
            return runTool(
                       QStringLiteral("lpstat"),
                       {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")},
                       &listing) &&
                   completed.match(listing).hasMatch();
        },
        timeoutMs);
    if (!done)
        return QString();
    // The number is padded to five digits, so job 7 is looked up as spool/d00007-001, its first
    // document. PreserveJobFiles in cupsd.conf keeps that file after the job completes.
    const QString document =
        configPath(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')));
    return QFileInfo::exists(document) ? document : QString();
}
