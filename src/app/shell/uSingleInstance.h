// One running copy per user. A lock file marks the running copy; a local socket
// beside it carries a second start's request to come forward. Both live in the
// user's private runtime folder, so another user can neither block nor
// impersonate the running copy.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace pulsedisc {

inline constexpr const char* SingleInstanceName = "PulsediscGenerator_by_Quillon";

enum class TLockResult {
    Acquired,     // this process is the running copy
    HeldByOther,  // another copy runs: ask it to come forward and end
    Failed,       // no usable lock (no runtime folder, no permission): run anyway
};

class TSingleInstance : public QObject {
    Q_OBJECT

public:
    // The one request a second start may send.
    static const QByteArray RestoreRequest;

    // Folder holds the lock and the socket; the default is the user's runtime folder.
    explicit TSingleInstance(const QString& Folder = DefaultFolder(), QObject* Parent = nullptr);
    ~TSingleInstance() override;

    // The user's runtime folder (owner-only access), or empty when there is none.
    static QString DefaultFolder();

    QString LockPath() const;
    QString SocketPath() const;

    // Takes the lock without waiting. A lock left by a copy that died is taken over.
    TLockResult TryLock();

    // Second start: asks the running copy to come forward. False when nobody
    // answered within TimeoutMs (the running copy may still be starting).
    bool RequestRestore(int TimeoutMs = 2000) const;

    // Running copy: answers restore requests from now on, each with the signal
    // RestoreRequested. Needs the lock.
    bool Listen();
    bool IsListening() const;

signals:
    void RestoreRequested();

private:
    void AcceptConnection();
    void ReadRequest(QLocalSocket* Socket);

    QString FFolder;
    QLockFile FLock;
    QLocalServer* FServer = nullptr;  // child of this
};

// Restores Window when minimised and brings it to the front.
void BringToFront(QWidget* Window);

}  // namespace pulsedisc
