#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One running copy of the program per bank. Two copies writing the same bank file at once
// corrupt it, so a second start only asks the running copy to come to the front and ends.
//
// The claim is a lock file in the bank's folder (it dies with its process, so a crash never
// blocks the next start) and a local socket named after that folder, on which the running
// copy hears later starts.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the bank's one user. False when another copy is: that
    // copy has been asked to come to the front, and this one should end.
    bool claim();

signals:
    // A later start asked this copy to show itself.
    void activationRequested();

private:
    bool notifyRunningCopy();

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};
