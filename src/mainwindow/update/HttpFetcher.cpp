#include "mainwindow/update/HttpFetcher.h"

#include "mainwindow/update/HttpModuleLoader.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace {

// What the user-interface thread and a fetch's worker share.
struct Handoff {
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    QObject* receiver = nullptr;   // under `mutex`; null once nobody waits
};

// Waits on the user-interface thread for one fetch's reply, as a child of
// the caller's context: when the context goes, the fetch is abandoned and
// its reply dropped.  The time-out runs on the program's clock from the
// moment the fetch is asked for: when it falls due first, the caller gets a
// time-out error at once and the worker's reply, should one still come, is
// dropped.
class PendingFetch : public QObject {
public:
    PendingFetch(std::shared_ptr<Handoff> handoff, HttpFetcher::Done done, int timeoutMs, QObject* context)
        : QObject(context), mHandoff(std::move(handoff)), mDone(std::move(done)), mTimeOut([this, timeoutMs] {
              HttpFetcher::Reply late;
              late.error = QStringLiteral("No answer within %1 ms").arg(timeoutMs);
              deliver(late);
          })
    {
        {
            std::lock_guard lock(mHandoff->mutex);
            mHandoff->receiver = this;
        }
        mTimeOut.start(timeoutMs);
    }

    ~PendingFetch() override { abandon(); }

    // Hands `reply` to this object's thread.  From any thread, while the
    // caller holds the handoff's mutex (so the object cannot go meanwhile);
    // an object destroyed before the event is delivered takes it along.
    static void post(QObject* receiver, const HttpFetcher::Reply& reply)
    {
        QMetaObject::invokeMethod(
            receiver, [receiver, reply] { static_cast<PendingFetch*>(receiver)->deliver(reply); },
            Qt::QueuedConnection);
    }

private:
    // Nobody waits for the worker any more: it stops, and its reply is not
    // handed over.
    void abandon()
    {
        std::lock_guard lock(mHandoff->mutex);
        mHandoff->receiver = nullptr;
        mHandoff->abandoned = true;
    }

    // The first of the reply and the time-out is handed over; the other is
    // dropped.
    void deliver(const HttpFetcher::Reply& reply)
    {
        if (mDelivered)
            return;
        mDelivered = true;
        mTimeOut.stop();
        abandon();
        // `done` may destroy the context, and this object with it.
        const HttpFetcher::Done done = std::move(mDone);
        deleteLater();
        done(reply);
    }

    std::shared_ptr<Handoff> mHandoff;
    HttpFetcher::Done mDone;
    ClockTimer mTimeOut;
    bool mDelivered = false;
};

}   // namespace

void HttpFetcher::getLater(const QUrl& url, QObject* context, Done done, int timeoutMs)
{
    const Reply reply = get(url, timeoutMs);
    QTimer::singleShot(0, context, [done = std::move(done), reply] { done(reply); });
}

HttpFetcher::Reply NetworkHttpFetcher::get(const QUrl& url, int timeoutMs)
{
    Reply result;
    bool finished = false;
    QEventLoop loop;
    {
        QObject context;
        getLater(
            url, &context,
            [&](const Reply& reply) {
                result = reply;
                finished = true;
                loop.quit();
            },
            timeoutMs);
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return result;
}

void NetworkHttpFetcher::getLater(const QUrl& url, QObject* context, Done done, int timeoutMs)
{
    auto handoff = std::make_shared<Handoff>();
    auto* pending = new PendingFetch(handoff, std::move(done), timeoutMs, context);
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        Reply refused;
        refused.error = QStringLiteral("Not an https address: ") + url.toDisplayString().left(80);
        PendingFetch::post(pending, refused);
        return;
    }
    HttpModule::Request request;
    request.url = url.toEncoded();
    request.caFile = mCaFile.toLocal8Bit();
    request.maxReplyBytes = kMaxReplyBytes;
    request.maxRedirects = kMaxRedirects;
    const QStringList moduleFiles = mModuleFiles.isEmpty()
                                      ? HttpModuleLoader::candidateFiles(QCoreApplication::applicationDirPath())
                                      : mModuleFiles;
    QThreadPool::globalInstance()->start([handoff, request, moduleFiles] {
        // The module is loaded here, off the user-interface thread, the
        // first time a fetch runs.
        Reply reply;
        QString why;
        if (const HttpModule::GetFunction fetch = HttpModuleLoader::load(moduleFiles, &why))
            fetch(request, handoff->abandoned, reply);
        else
            reply.error = why;
        std::lock_guard lock(handoff->mutex);
        if (handoff->receiver)
            PendingFetch::post(handoff->receiver, reply);
    });
}
