// One running copy per user. A lock file marks the running copy; a local socket
// beside it carries a second start's request to come forward. Both live in a
// folder found from the user's identity alone (not from XDG_RUNTIME_DIR or any
// other setting), so that any two starts by one user meet, and private to the
// user, so that another user can neither block nor impersonate the running copy.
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

    // The folder of the user running the program: FolderForUser(getuid()).
    static QString DefaultFolder();

    // The folder of user Uid: RunUser/<uid>, the user's runtime folder, when it
    // is a folder of the user's own with owner-only access (0700); otherwise
    // Temp/pulsedisc-<uid>, made 0700 when missing. Empty when that one is not
    // a folder of the user's own with owner-only access (a link, another user's,
    // readable by others): it is not used, and never changed.
    static QString FolderForUser(uint Uid, const QString& RunUser = QStringLiteral("/run/user"),
                                 const QString& Temp = QStringLiteral("/tmp"));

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
