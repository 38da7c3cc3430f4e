#include "platform/HttpFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {

std::unique_ptr<HttpFetcher>& slot()
{
    static std::unique_ptr<HttpFetcher> fetcher;
    return fetcher;
}

}  // namespace

HttpFetcher& HttpFetcher::instance()
{
    if (!slot())
        slot() = std::make_unique<NetworkHttpFetcher>();
    return *slot();
}

void HttpFetcher::install(std::unique_ptr<HttpFetcher> fetcher)
{
    slot() = std::move(fetcher);
}

void NetworkHttpFetcher::addTrustedCertificates(const QList<QSslCertificate>& certificates)
{
    extraTrusted_ += certificates;
}

HttpFetcher::Reply NetworkHttpFetcher::get(const QUrl& url, int timeoutMs)
{
    Reply result;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setProtocol(QSsl::TlsV1_2OrLater);
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!extraTrusted_.isEmpty())
            ssl.addCaCertificates(extraTrusted_);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut)
        result.error = QStringLiteral("No answer within %1 ms").arg(timeoutMs);
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    else
        result.body = reply->readAll();
    delete reply;
    return result;
}
