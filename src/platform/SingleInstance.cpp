/*
 * Implements the claim on a settings file. keysFor turns the path into up to two keys, and take
 * flocks "<key>.lock" in the runtime folder. claim repeats takeKeys and askHolder every 20 ms
 * until every key is held, the holder answers, or the deadline passes. Each Held entry keeps its
 * lock descriptor open until destruction, and once listen is called it also gets a QLocalServer on
 * "<key>.sock" that runs mOnShow and replies "shown". mAnswering gates both listening after later
 * takes and answering connections.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folder "/run/user/1000/abacor", key "801-2a" and ending ".lock" give
// "/run/user/1000/abacor/801-2a.lock".
QString claimFile(const QString& folder, const QString& key, const char* ending)
{
    if (folder.isEmpty() || key.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + key + QLatin1String(ending);
}

QString identity(const struct stat& status)
{
    // Device 0x801 and inode 42 give "801-2a".
    return QString::number(quint64(status.st_dev), 16) + QLatin1Char('-') + QString::number(quint64(status.st_ino), 16);
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The process id its holder wrote in the lock file `path`, or 0.
qint64 processIn(const QString& path)
{
    const int lock = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0)
        return 0;
    char text[32] = {};
    // At most 31 bytes are read, so the zero terminator stays; text that is not a number gives 0.
    const ssize_t size = ::pread(lock, text, sizeof text - 1, 0);
    ::close(lock);
    return size > 0 ? QByteArray(text, size).trimmed().toLongLong() : 0;
}

}   // namespace

// mWhyAlone starts as the folder's refusal, and take() may overwrite it later.
SingleInstance::SingleInstance(const QString& prefsPath, const RuntimeFolder& folder)
    : mPrefsPath(prefsPath), mFolder(folder.path()), mWhyAlone(folder.refusal())
{
}

SingleInstance::~SingleInstance()
{
    // Answering stops before the locks go, and closing each descriptor lets go of its flock.
    stopListening();
    for (const Held& held : mHeld)
        ::close(held.lock);
}

QStringList SingleInstance::keysFor(const QString& prefsPath)
{
    QStringList keys;
    const QFileInfo file(prefsPath);
    struct stat status {};
    // The name key is the folder's identity followed by the first 16 hex digits of the SHA-256 of
    // the file name alone.
    if (::stat(QFile::encodeName(file.path()).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        const QByteArray name =
            QCryptographicHash::hash(QFile::encodeName(file.fileName()), QCryptographicHash::Sha256);
        keys << identity(status) + QLatin1Char('-') + QString::fromLatin1(name.toHex().left(16));
    }
    // stat follows links, so every name of one existing file gives this same key.
    if (::stat(QFile::encodeName(prefsPath).constData(), &status) == 0)
        keys << identity(status);
    return keys;
}

namespace {

QStringList claimFilesFor(const QString& prefsPath, const RuntimeFolder& folder, const char* ending)
{
    QStringList files;
    if (!folder.path().isEmpty())
        for (const QString& key : SingleInstance::keysFor(prefsPath))
            files << claimFile(folder.path(), key, ending);
    return files;
}

}   // namespace

QStringList SingleInstance::lockFilesFor(const QString& prefsPath, const RuntimeFolder& folder)
{
    return claimFilesFor(prefsPath, folder, ".lock");
}

QStringList SingleInstance::socketsFor(const QString& prefsPath, const RuntimeFolder& folder)
{
    return claimFilesFor(prefsPath, folder, ".sock");
}

QString SingleInstance::pathOf(const QString& key, const char* ending) const { return claimFile(mFolder, key, ending); }

SingleInstance::Claim SingleInstance::claim(int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        QString held;
        switch (takeKeys(held)) {
        case Take::Taken:
            // listenOn is called for every held entry, so a key taken only now (the file's, once
            // the file was made) gets a socket too; a server already listening returns true.
            if (mAnswering)
                for (Held& own : mHeld)
                    listenOn(own);
            return Claim::Run;
        case Take::None: return Claim::Run;
        case Take::Held:
            if (askHolder(held, deadline) == Answer::Shown)
                return Claim::Shown;
            break;   // not listening yet, or quitting: the lock goes when it ends
        }
        // The deadline is checked only after a try, so a patience of 0 still makes one.
        if (deadline.hasExpired()) {
            // The pid comes from the lock of the key last found held.
            mHolderProcess = processIn(pathOf(held, ".lock"));
            return Claim::Unreachable;
        }
        QThread::msleep(20);
    }
}

SingleInstance::Take SingleInstance::takeKeys(QString& held)
{
    const QStringList keys = mFolder.isEmpty() ? QStringList() : keysFor(mPrefsPath);
    if (keys.isEmpty())
        return Take::None;
    // Only locks added by this try are undone; keys held from earlier calls stay, since take()
    // returns Taken for them at once.
    const size_t before = mHeld.size();
    for (const QString& key : keys) {
        const Take took = take(key);
        if (took == Take::None)
            return Take::None;
        if (took == Take::Held) {
            held = key;
            // What this try took is let go of while the start waits, so that
            // a start through the same name asks the holder itself.
            while (mHeld.size() > before) {
                ::close(mHeld.back().lock);
                mHeld.pop_back();
            }
            return Take::Held;
        }
    }
    return Take::Taken;
}

SingleInstance::Take SingleInstance::take(const QString& key)
{
    if (std::any_of(mHeld.begin(), mHeld.end(), [&](const Held& held) { return held.key == key; }))
        return Take::Taken;
    const QString path = pathOf(key, ".lock");
    // O_NOFOLLOW makes a link at the lock's name fail to open, so the start runs alone.
    const int lock = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        mWhyAlone = path + QStringLiteral(" cannot be opened: ") + systemReason(errno);
        return Take::None;
    }
    struct stat status {};
    if (::fstat(lock, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        mWhyAlone = path + QStringLiteral(" is not a file of this user's own");
        ::close(lock);
        return Take::None;
    }
    // LOCK_NB returns EWOULDBLOCK at once for a held lock; claim() does the waiting.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lock);
        if (error == EWOULDBLOCK)
            return Take::Held;
        mWhyAlone = path + QStringLiteral(" cannot be locked: ") + systemReason(error);
        return Take::None;
    }
    // The holder's process id, for the notice of a start it does not answer.
    const QByteArray process = QByteArray::number(qint64(::getpid())) + '\n';
    // Truncating first keeps an old longer pid from showing through: "12345\n" written over
    // "9876543\n" would read "12345\n3\n", which does not parse.
    if (::ftruncate(lock, 0) == 0)
        (void)!::pwrite(lock, process.constData(), size_t(process.size()), 0);
    // The descriptor stays open because closing it would release the lock.
    mHeld.push_back(Held{key, lock, nullptr});
    return Take::Taken;
}

SingleInstance::Answer SingleInstance::askHolder(const QString& key, const QDeadlineTimer& deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(pathOf(key, ".sock"));
    // Not listening yet, or gone: the next try tells.
    if (!socket.waitForConnected(500))
        return Answer::HungUp;
    socket.write("show\n");
    socket.flush();
    // It answers from its event loop, once its window (or a notice) is up;
    // one that is quitting hangs up without a word.  One that is busy past
    // the deadline (starting on a slow machine) has the request, and shows
    // itself once it gets to it.
    QByteArray reply;
    while (!reply.contains('\n')) {
        // Bytes already received are read before a hang-up is counted.
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            return Answer::HungUp;
        // Once connected with the request sent, running out of time counts as Shown.
        if (deadline.hasExpired() && socket.bytesAvailable() == 0)
            return Answer::Shown;
        // Waits in slices of at most 100 ms: with 30 ms left it waits 30.
        const qint64 wait = deadline.isForever() ? 100 : std::min<qint64>(deadline.remainingTime(), 100);
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(wait)))
            reply += socket.readAll();
    }
    return reply.startsWith("shown") ? Answer::Shown : Answer::HungUp;
}

bool SingleInstance::listen(std::function<void()> onShow)
{
    // Set before any server exists, so the first connection finds mOnShow.
    mOnShow = std::move(onShow);
    mAnswering = true;
    QString held;
    if (mHeld.empty())
        takeKeys(held);
    bool listening = !mHeld.empty();
    for (Held& held : mHeld)
        listening = listenOn(held) && listening;
    return listening;
}

bool SingleInstance::listenOn(Held& held)
{
    if (!held.server) {
        held.server = new QLocalServer(this);
        answerOn(held.server);
    }
    if (held.server->isListening())
        return true;
    // A socket left by a holder that ended without closing it; only the
    // holder of the lock removes it.
    const QString socket = pathOf(held.key, ".sock");
    // Without this, listen fails on a socket name left by an ended holder.
    QLocalServer::removeServer(socket);
    return held.server->listen(socket);
}

void SingleInstance::answerOn(QLocalServer* server)
{
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A start while this one quits is hung up on without a word.
            if (!mAnswering) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // mAnswering is checked again, since stopListening may run after the connection
                // was accepted; any other request gets no reply, which the asker takes as HungUp.
                if (socket->readAll().startsWith("show") && mAnswering && mOnShow) {
                    mOnShow();
                    socket->write("shown\n");
                }
                socket->disconnectFromServer();
            });
        }
    });
}

void SingleInstance::stopListening()
{
    // Cleared first, so connections still pending are aborted rather than answered.
    mAnswering = false;
    for (const Held& held : mHeld)
        if (held.server)
            held.server->close();
}
