#include "uSingleInstance.h"

#include <cstdio>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace {

// A peer that connects and says nothing is dropped after this long.
constexpr int RequestTimeoutMs = 2000;

TSingleInstance* TheInstance = nullptr;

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

TSingleInstance::TSingleInstance(const QString& Folder_, QObject* Parent)
    : QObject(Parent),
      Folder(Folder_),
      Lock(QDir(Folder_).filePath(QString::fromLatin1(SingleInstanceName) + ".lock")) {
    // A lock is stale only when the copy that holds it is gone, however long it has run.
    Lock.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() {
    if (Server) Server->close();  // removes the socket file
}

QString TSingleInstance::DefaultFolder() {
    // Qt creates this folder owner-only (0700) and refuses one owned by someone else.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString TSingleInstance::LockPath() const {
    return Lock.fileName();
}

QString TSingleInstance::SocketPath() const {
    return QDir(Folder).filePath(QString::fromLatin1(SingleInstanceName));
}

TLockResult TSingleInstance::TryLock() {
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir()) return TLockResult::Failed;
    if (Lock.tryLock(0)) return TLockResult::Acquired;
    return Lock.error() == QLockFile::LockFailedError ? TLockResult::HeldByOther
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
    if (Server) return Server->isListening();
    if (!Lock.isLocked()) return false;
    // Holding the lock, any socket file left here belongs to a copy that died.
    QLocalServer::removeServer(SocketPath());
    Server = new QLocalServer(this);
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(Server, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnection);
    return Server->listen(SocketPath());
}

bool TSingleInstance::IsListening() const {
    return Server && Server->isListening();
}

void TSingleInstance::AcceptConnection() {
    while (QLocalSocket* Socket = Server->nextPendingConnection()) {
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
    if (Valid) emit RestoreRequested();
}

void BringToFront(QWidget* Window) {
    if (Window->isMinimized()) Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
    Window->show();
    Window->raise();
    Window->activateWindow();
}

TSingleInstance* RunningInstance() {
    return TheInstance;
}

void SetRunningInstance(TSingleInstance* Instance) {
    TheInstance = Instance;
}

void StartRestoreListener(QWidget* Window) {
    if (!TheInstance || !TheInstance->Listen()) return;
    QObject::connect(TheInstance, &TSingleInstance::RestoreRequested, Window, [Window] {
        BringToFront(Window);
        Trace("restore");
    });
    Trace("listening");
}
