#include "uSingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

namespace pulsedisc {

namespace {

// A peer that connects and says nothing is dropped after this long.
constexpr int RequestTimeoutMs = 2000;

// Lets the tests of two real processes see the running copy at work; the
// program behaves the same either way.
bool TraceRequested() {
    static const bool Trace = qEnvironmentVariableIsSet("PULSEDISC_TRACE_INSTANCE");
    return Trace;
}

void Trace(const char* Line) {
    if (!TraceRequested()) return;
    std::fputs(Line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

const QByteArray TSingleInstance::RestoreRequest = QByteArrayLiteral("RESTORE\n");

TSingleInstance::TSingleInstance(const QString& Folder, QObject* Parent)
    : QObject(Parent),
      FFolder(Folder),
      FLock(QDir(Folder).filePath(QString::fromLatin1(SingleInstanceName) + ".lock")) {
    // A lock is stale only when the copy that holds it is gone, however long it has run.
    FLock.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() {
    if (FServer) FServer->close();  // removes the socket file
}

QString TSingleInstance::DefaultFolder() {
    return FolderForUser(getuid());
}

QString TSingleInstance::FolderForUser(uint Uid, const QString& RunUser, const QString& Temp) {
    // The folder itself, not a link to one: a link in a shared folder could be
    // anyone's.
    auto IsPrivate = [Uid](const QString& Folder) {
        struct stat Info {};
        return lstat(QFile::encodeName(Folder).constData(), &Info) == 0 && S_ISDIR(Info.st_mode) &&
               Info.st_uid == Uid && (Info.st_mode & 07777) == S_IRWXU;
    };
    const QString Id = QString::number(Uid);
    const QString Runtime = QDir(RunUser).filePath(Id);
    if (IsPrivate(Runtime)) return Runtime;

    // No login session's folder (a start from cron, su, a container): one in
    // the shared temporary folder, the same for every start whatever TMPDIR says.
    const QString Own = QDir(Temp).filePath(QStringLiteral("pulsedisc-") + Id);
    const QByteArray Name = QFile::encodeName(Own);
    if (mkdir(Name.constData(), S_IRWXU) == 0)
        chmod(Name.constData(), S_IRWXU);  // whatever the umask
    return IsPrivate(Own) ? Own : QString();
}

QString TSingleInstance::LockPath() const {
    return FLock.fileName();
}

QString TSingleInstance::SocketPath() const {
    return QDir(FFolder).filePath(QString::fromLatin1(SingleInstanceName));
}

TLockResult TSingleInstance::TryLock() {
    if (FFolder.isEmpty() || !QFileInfo(FFolder).isDir()) return TLockResult::Failed;
    if (FLock.tryLock(0)) return TLockResult::Acquired;
    return FLock.error() == QLockFile::LockFailedError ? TLockResult::HeldByOther
                                                       : TLockResult::Failed;
}

bool TSingleInstance::RequestRestore(int TimeoutMs) const {
    QLocalSocket Socket;
    Socket.connectToServer(SocketPath());
    if (!Socket.waitForConnected(TimeoutMs)) return false;
    Socket.write(RestoreRequest);
    const bool Sent = Socket.waitForBytesWritten(TimeoutMs);
    Socket.disconnectFromServer();
    if (Socket.state() != QLocalSocket::UnconnectedState) Socket.waitForDisconnected(TimeoutMs);
    return Sent;
}

bool TSingleInstance::Listen() {
    if (FServer) return FServer->isListening();
    if (!FLock.isLocked()) return false;
    // Holding the lock, any socket file left here belongs to a copy that died.
    QLocalServer::removeServer(SocketPath());
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnection);
    if (!FServer->listen(SocketPath())) return false;
    Trace("listening");
    return true;
}

bool TSingleInstance::IsListening() const {
    return FServer && FServer->isListening();
}

void TSingleInstance::AcceptConnection() {
    while (QLocalSocket* Socket = FServer->nextPendingConnection()) {
        connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
        connect(Socket, &QLocalSocket::readyRead, this, [this, Socket] { ReadRequest(Socket); });
        QTimer::singleShot(RequestTimeoutMs, Socket, [Socket] { Socket->abort(); });
        if (Socket->bytesAvailable() > 0) ReadRequest(Socket);
    }
}

void TSingleInstance::ReadRequest(QLocalSocket* Socket) {
    if (Socket->bytesAvailable() < RestoreRequest.size()) return;  // wait for the rest
    // Exactly one request word and nothing else; anything else is dropped unread.
    const bool Valid = Socket->bytesAvailable() == RestoreRequest.size() &&
                       Socket->read(RestoreRequest.size()) == RestoreRequest;
    Socket->abort();
    if (!Valid) return;
    Trace("restore");
    emit RestoreRequested();
}

void BringToFront(QWidget* Window) {
    if (Window->isMinimized()) Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
    Window->show();
    Window->raise();
    Window->activateWindow();
}

}  // namespace pulsedisc
