#include "router/boundedhttp.h"

#include "limits/descriptors.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = HttpAnswer::Outcome;

// Descriptors an exchange alone takes at most: its connection, and the probe for this
// computer's address before it.
constexpr int kDescriptorsPerExchange = 2;

// CR and LF are among these: the URL and the method end up in the request line, where a line break
// would begin a header of its own. The cast keeps bytes from 0x80 up from comparing as negative,
// so they pass.
bool hasControlCharacter(const QByteArray &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The URL to follow, or nothing: plain http, to a numeric address, without a user.
std::optional<QUrl> targetOf(const QByteArray &text)
{
    if (hasControlCharacter(text))
        return std::nullopt;
    const QUrl url(QString::fromLatin1(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty()
        || QHostAddress(url.host()).isNull())
        return std::nullopt;
    return url;
}

// This computer's address towards the device: the one the kernel chooses for a UDP
// socket connected there, which sends nothing.
QByteArray localAddressTowards(const QUrl &url)
{
    QUdpSocket probe;
    probe.connectToHost(QHostAddress(url.host()), quint16(url.port(80)));
    QHostAddress local = probe.localAddress();
    if (probe.state() != QAbstractSocket::ConnectedState || local.isNull())
        return {};
    local.setScopeId({});
    return local.toString().toLatin1();
}

// Whether an error of the reply is the device's own HTTP status, with a whole answer.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError
            && error != QNetworkReply::ContentReSendError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

Outcome outcomeOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return Outcome::Refused;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // Qt's transfer timeout
        return Outcome::TimedOut;
    default:
        return Outcome::Malformed;
    }
}

} // namespace

// One exchange under way: what has come of the answer, and whether it has been told.
struct BoundedHttp::Exchange
{
    QPointer<QNetworkReply> reply;
    QByteArray body;
    bool settled = false;
};

bool BoundedHttp::mayStart() const
{
    const int free = freeDescriptors();
    if (!m_threadStarted || underWay() > 0)
        return free >= kDescriptorReserve;
    return free >= kDescriptorsPerExchange;
}

int BoundedHttp::underWay() const
{
    return int(std::count_if(m_underWay.cbegin(), m_underWay.cend(),
                             [](const auto &exchange) { return !exchange->settled; }));
}

void BoundedHttp::exchange(const HttpRequest &request, Clock::time_point deadline,
                           std::function<void(const HttpAnswer &)> done, qsizetype limit)
{
    const std::optional<QUrl> url = targetOf(request.url);
    if (!url || hasControlCharacter(request.method) || request.method.contains(' ')) {
        // Refused from the event loop, unless cancelled first.
        const auto refused = std::make_shared<Exchange>();
        m_underWay << refused;
        QTimer::singleShot(0, &m_manager, [refused, done] {
            if (!std::exchange(refused->settled, true))
                done(HttpAnswer{});
        });
        return;
    }
    // Devices on the local network are reached directly.
    m_manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest wanted(*url);
    wanted.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wanted.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    wanted.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wanted.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wanted.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    wanted.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Closed after the answer: no connection is kept, with its descriptor.
    wanted.setRawHeader("Connection", "close");
    // Asked for as it is, so that Qt inflates nothing: the limit is on what comes.
    wanted.setRawHeader("Accept-Encoding", "identity");
    wanted.setRawHeader("User-Agent", "Kodarix");
    for (const auto &[name, value] : request.headers)
        wanted.setRawHeader(name, value);
    const auto left = std::max<qint64>(
        1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    wanted.setTransferTimeout(int(std::min<qint64>(left, INT_MAX)));

    const QByteArray localAddress = localAddressTowards(*url);
    m_threadStarted = true;
    QNetworkReply *reply = request.method == "GET" ? m_manager.get(wanted)
                                                   : m_manager.sendCustomRequest(wanted, request.method, request.body);
    // The manager holds no more of an answer than the limit before it is read: a fast
    // device is held back by TCP rather than by memory.
    reply->setReadBufferSize(limit + 1);
    const auto progress = std::make_shared<Exchange>();
    progress->reply = reply;
    m_underWay.removeIf([](const auto &exchange) { return exchange->settled; });
    m_underWay << progress;
    const auto settle = [reply, progress, done, localAddress](HttpAnswer answer) {
        if (progress->settled)
            return;
        progress->settled = true;
        answer.localAddress = localAddress;
        reply->deleteLater();
        done(answer);
    };
    const auto stop = [reply, settle](Outcome outcome) {
        HttpAnswer answer;
        answer.outcome = outcome;
        settle(answer);
        reply->abort();
    };
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [stop] { stop(Outcome::TimedOut); });
    timer->start(int(std::min<qint64>(left, INT_MAX)));
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, limit] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit)
            stop(Outcome::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, progress, stop, limit] {
        progress->body += reply->read(limit + 1 - progress->body.size());
        if (progress->body.size() > limit)
            stop(Outcome::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, progress, settle, limit] {
        if (progress->settled)
            return;
        progress->body += reply->read(limit + 1 - progress->body.size());
        HttpAnswer answer;
        const QNetworkReply::NetworkError error = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (progress->body.size() > limit) {
            answer.outcome = Outcome::TooLarge;
        } else if (status.isValid() && (error == QNetworkReply::NoError || isStatusError(error))) {
            answer.outcome = Outcome::Complete;
            answer.status = status.toInt();
            answer.body = progress->body;
        } else {
            answer.outcome = outcomeOf(error);
        }
        settle(answer);
    });
}

void BoundedHttp::cancelAll()
{
    const QList<std::shared_ptr<Exchange>> underWay = std::exchange(m_underWay, {});
    for (const std::shared_ptr<Exchange> &exchange : underWay) {
        if (exchange->settled)
            continue;
        exchange->settled = true;
        if (QNetworkReply *reply = exchange->reply) {
            reply->abort();
            reply->deleteLater();
        }
    }
}
