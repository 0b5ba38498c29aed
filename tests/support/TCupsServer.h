#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A print server of the test's own: a private cupsd on a socket of its own with one queue that
// prints to /dev/null and keeps every job's document, so a test can read what was printed.
// The machine's own printing setup is left alone.
//
// The print client remembers its server for the life of the process, so a test program starts
// one server before anything prints and shares it between its tests; setDefaultQueue() then
// gives each test the setup it needs.
class TCupsServer
{
public:
    TCupsServer();
    ~TCupsServer();

    // Starts the server, points this process at it (CUPS_SERVER) and waits until it answers.
    // On failure returns false and leaves the reason in lastError().
    bool start();
    void stop();

    // With true, the queue exists and is the default printer; with false there is no queue and
    // so no default printer either.
    bool setDefaultQueue(bool isDefault);

    qint64 processId() const { return m_daemon.processId(); }
    QString queueName() const { return QStringLiteral("brevane-test"); }
    QString lastError() const { return m_lastError; }

    // The numbers of all jobs the server knows, completed or not, oldest first.
    QList<int> jobs();
    // Waits until the job has completed and returns the path of its document, the file the
    // printing program sent; an empty string when it does not complete in time.
    QString waitForCompletedJobDocument(int job, int timeoutMs = 20000);

private:
    bool runTool(const QString& tool, const QStringList& arguments, QString* output = nullptr);
    QString configPath(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_root;
    QProcess m_daemon;
    QString m_socket;
    QString m_lastError;
};
