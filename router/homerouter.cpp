/*
 * Asks the router to forward a port, over UPnP or NAT-PMP, and to take it back. open uses the way
 * that is already known; otherwise it searches for a UPnP gateway and, where none is found, turns
 * to NAT-PMP. UPnP commands go one after another through command, each started in the callback of
 * the one before, and end in opened. Both ways end in answer, which hands the result to m_answered
 * from the event loop. m_upnp and m_natPmp keep what worked, and close and removal go by them as
 * well.
 */
#include "router/homerouter.h"

#include "limits/descriptors.h"
#include "router/endremoval.h"
#include "router/natpmpexchange.h"

#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

namespace {

using Clock = std::chrono::steady_clock;
using Result = RouterAnswer::Result;

// For each command, not for the whole request: opening a given port can take AddPortMapping twice
// and then GetExternalIPAddress, so about nine seconds.
constexpr std::chrono::seconds kRequestLimit{3};
constexpr std::chrono::seconds kNatPmpLimit{3};
// Descriptors a request takes at once at its start: the search's socket, the gateway's
// lookup and a connection, or NAT-PMP's socket.
constexpr int kDescriptorsPerRequest = 3;
// A command that could not start for want of a descriptor.
constexpr int kNoDescriptors = -100;
constexpr const char *kDescription = "Kodarix";
// UPnP's own codes for the answers that ask for another try.
constexpr int kUpnpConflict = 718;
constexpr int kUpnpOnlyPermanentLeases = 725;
// An IGD that has no AddAnyPortMapping answers one of these.
constexpr int kUpnpInvalidAction = 401;
constexpr int kUpnpNotImplemented = 602;
// Free ports tried where the router cannot choose one itself.
constexpr int kRandomTries = 4;

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

QString upnpError(int code)
{
    const char *text = strupnperror(code);
    return QCoreApplication::translate("Router", "%1 (UPnP-fout %2)")
        .arg(text ? QString::fromLatin1(text) : QCoreApplication::translate("Router", "onbekende fout"))
        .arg(code);
}

// The numbers in the texts are the protocol's own result codes. libnatpmp's constants have other
// values, and the default case shows such a value as it is.
QString natPmpError(int code)
{
    switch (code) {
    case NATPMP_ERR_UNSUPPORTEDVERSION:
        return QCoreApplication::translate("Router", "versie niet ondersteund (NAT-PMP-code 1)");
    case NATPMP_ERR_NOTAUTHORIZED:
        return QCoreApplication::translate("Router", "niet toegestaan (NAT-PMP-code 2)");
    case NATPMP_ERR_NETWORKFAILURE:
        return QCoreApplication::translate("Router", "geen verbinding met internet (NAT-PMP-code 3)");
    case NATPMP_ERR_OUTOFRESOURCES:
        return QCoreApplication::translate("Router", "geen plaats voor meer poorten (NAT-PMP-code 4)");
    case NATPMP_ERR_UNSUPPORTEDOPCODE:
        return QCoreApplication::translate("Router", "opdracht niet ondersteund (NAT-PMP-code 5)");
    default:
        return QCoreApplication::translate("Router", "NAT-PMP-fout %1").arg(code);
    }
}

RouterAnswer answerOf(Result result)
{
    RouterAnswer answer;
    answer.result = result;
    return answer;
}

} // namespace

HomeRouter::HomeRouter(QObject *parent)
    : QObject(parent)
{
}

HomeRouter::~HomeRouter() = default;

// An externalPort of 0 leaves the choice to the router, or to addRandom. m_answered holds a single
// callback: another open before the answer replaces it.
void HomeRouter::open(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease,
                      std::function<void(const RouterAnswer &)> answered)
{
    m_answered = std::move(answered);
    // Otherwise no router would answer, for a reason of this program's own.
    if (freeDescriptors() < kDescriptorsPerRequest)
        return answer(answerOf(Result::NoDescriptors));
    if (m_natPmp)
        return openWithNatPmp(internalPort, externalPort, lease);
    if (m_upnp)
        return openWithUpnp(internalPort, externalPort, lease);
    if (m_search)
        m_search.release()->deleteLater();
    m_search = std::make_unique<GatewaySearch>(m_http, internalPort, defaultGateway());
    m_search->start([this, internalPort, externalPort, lease](GatewaySearch::Outcome outcome,
                                                              const FoundGateway &found) {
        // Its own call is still under way.
        m_search.release()->deleteLater();
        if (outcome == GatewaySearch::Outcome::NoDescriptors)
            return answer(answerOf(Result::NoDescriptors));
        if (outcome == GatewaySearch::Outcome::Found) {
            m_upnp = found;
            return openWithUpnp(internalPort, externalPort, lease);
        }
        // No UPnP gateway was found, which says nothing about NAT-PMP: the gateway may know that
        // alone.
        openWithNatPmp(internalPort, externalPort, lease);
    });
}

// done tells that the attempt is over, not that it worked: a refusal or a lapsed time calls it
// just the same.
void HomeRouter::close(quint16 internalPort, quint16 externalPort, std::function<void()> done)
{
    if (m_natPmp) {
        NatPmpExchange *natpmp = newNatPmp();
        natpmp->ask(
            [internalPort, externalPort](natpmp_t &handle) {
                // A lifetime of 0 takes the forwarding back.
                return sendnewportmappingrequest(&handle, NATPMP_PROTOCOL_TCP, internalPort, externalPort, 0);
            },
            NATPMP_RESPTYPE_TCPPORTMAPPING, internalPort, Clock::now() + kNatPmpLimit,
            [natpmp, done](int, const natpmpresp_t &) {
                natpmp->deleteLater();
                done();
            });
        return;
    }
    if (!m_upnp) {
        // Nothing was opened by a known router, but done still comes later, as it does on the
        // other paths.
        QTimer::singleShot(0, this, done);
        return;
    }
    command("DeletePortMapping",
            {{"NewRemoteHost", {}}, {"NewExternalPort", number(externalPort)}, {"NewProtocol", "TCP"}}, {},
            [done](int, const Values &) { done(); });
}

// The function returned carries its own copies of the ports, URL and service type and needs
// nothing of this object, so it can run on another thread. It is empty where no router is known;
// test it before calling.
RouterRemoval HomeRouter::removal(quint16 internalPort, quint16 externalPort) const
{
    if (m_natPmp)
        return natPmpRemoval(internalPort, externalPort);
    if (m_upnp)
        return upnpRemoval(m_upnp->description.controlUrl, m_upnp->description.serviceType, externalPort);
    return {};
}

// m_upnp must be set. done gets UPNPCOMMAND_SUCCESS with the values found, the router's own error
// code, or a negative code where nothing usable came; opened relies on that sign.
void HomeRouter::command(const QByteArray &action, const SoapArguments &arguments, const QList<QByteArray> &wanted,
                         CommandDone done)
{
    if (!m_http.mayStart()) {
        QTimer::singleShot(0, this, [done] { done(kNoDescriptors, {}); });
        return;
    }
    const QByteArray service = m_upnp->description.serviceType;
    HttpRequest request;
    request.url = m_upnp->description.controlUrl;
    request.method = "POST";
    request.headers = soapHeaders(service, action);
    request.body = soapEnvelope(service, action, arguments);
    m_http.exchange(request, Clock::now() + kRequestLimit, [wanted, done](const HttpAnswer &answer) {
        if (answer.outcome != HttpAnswer::Outcome::Complete)
            return done(UPNPCOMMAND_HTTP_ERROR, {});
        Values found;
        int errorCode = 0;
        if (!readSoapAnswer(answer.body, wanted, found, errorCode))
            return done(UPNPCOMMAND_INVALID_RESPONSE, {});
        // Looked at before the HTTP status, as a SOAP fault comes with status 500. A conflict,
        // 718, would otherwise turn into a plain HTTP error, and addRandom would not try its next
        // port.
        if (errorCode != 0)
            return done(errorCode, {});
        if (answer.status != 200)
            return done(UPNPCOMMAND_HTTP_ERROR, {});
        done(UPNPCOMMAND_SUCCESS, found);
    });
}

// The client is this computer's address as seen towards the router, so that a computer with
// several networks gets the traffic on the right one. m_upnp must be set.
SoapArguments HomeRouter::mapping(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease) const
{
    return {{"NewRemoteHost", {}},
            {"NewExternalPort", number(externalPort)},
            {"NewProtocol", "TCP"},
            {"NewInternalPort", number(internalPort)},
            {"NewInternalClient", m_upnp->lanAddress},
            {"NewEnabled", "1"},
            {"NewPortMappingDescription", kDescription},
            {"NewLeaseDuration", number(lease.count())}};
}

void HomeRouter::openWithUpnp(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease)
{
    if (externalPort != 0) {
        command("AddPortMapping", mapping(internalPort, externalPort, lease), {},
                [this, internalPort, externalPort, lease](int code, const Values &) {
                    if (code != kUpnpOnlyPermanentLeases)
                        return opened(code, externalPort, lease);
                    // In UPnP a lease of 0 lasts until it is taken back. The answer then carries
                    // this 0: a caller that asked for 3600 seconds learns that it got a lasting
                    // forwarding instead.
                    const std::chrono::seconds forGood{0};
                    command("AddPortMapping", mapping(internalPort, externalPort, forGood), {},
                            [this, externalPort, forGood](int again, const Values &) {
                                opened(again, externalPort, forGood);
                            });
                });
        return;
    }
    // The internal port is only the preferred external one. The router may reserve another, so the
    // port to tell is the one in NewReservedPort.
    command("AddAnyPortMapping", mapping(internalPort, internalPort, lease), {"NewReservedPort"},
            [this, internalPort, lease](int code, const Values &values) {
                // An IGD of the first version cannot choose: a few free ports are tried.
                if (code == kUpnpInvalidAction || code == kUpnpNotImplemented)
                    return addRandom(internalPort, lease, kRandomTries);
                // After a failure values is empty and the port comes out as 0; opened reads it
                // only on success.
                opened(code, values.value("NewReservedPort").toUShort(), lease);
            });
}

void HomeRouter::addRandom(quint16 internalPort, std::chrono::seconds lease, int triesLeft)
{
    // The upper end is left out: 49152 up to and including 65535, the range for dynamic ports.
    const auto port = quint16(QRandomGenerator::global()->bounded(49152, 65536));
    command("AddPortMapping", mapping(internalPort, port, lease), {},
            [this, internalPort, lease, triesLeft, port](int code, const Values &) {
                // Only a conflict is answered with another port. Starting from 4, the tries count
                // down to 1, and a conflict on that last one goes to opened, which reports Taken.
                if (code == kUpnpConflict && triesLeft > 1)
                    return addRandom(internalPort, lease, triesLeft - 1);
                opened(code, port, lease);
            });
}

void HomeRouter::opened(int code, quint16 port, std::chrono::seconds lease)
{
    // Tested first, as this code is negative too: further down it would count as a silent router
    // and drop m_upnp, though no command was sent.
    if (code == kNoDescriptors)
        return answer(answerOf(Result::NoDescriptors));
    if (code == UPNPCOMMAND_SUCCESS) {
        // The forwarding stands by now, so whatever becomes of this question the result is Opened;
        // without a readable address, externalAddress is just left unset.
        command("GetExternalIPAddress", {}, {"NewExternalIPAddress"}, [this, port, lease](int got, const Values &values) {
            RouterAnswer answer = answerOf(Result::Opened);
            answer.externalPort = port;
            answer.lease = lease;
            const QHostAddress parsed(QString::fromLatin1(values.value("NewExternalIPAddress")));
            if (got == UPNPCOMMAND_SUCCESS && !parsed.isNull())
                answer.externalAddress = parsed.toString();
            this->answer(answer);
        });
        return;
    }
    RouterAnswer refused = answerOf(code == kUpnpConflict ? Result::Taken : Result::Refused);
    refused.error = upnpError(code);
    // No answer at all: the router may have gone; the next request looks again.
    if (code < 0)
        m_upnp.reset();
    answer(refused);
}

// Asks two things in turn on one exchange: the public address, which also shows whether a NAT-PMP
// router is there at all, and then the forwarding.
void HomeRouter::openWithNatPmp(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease)
{
    NatPmpExchange *natpmp = newNatPmp();
    // Ends every path, success included. The exchange is deleted later because this runs inside
    // its own callback.
    const auto giveUp = [this, natpmp](const RouterAnswer &given) {
        natpmp->deleteLater();
        answer(given);
    };
    natpmp->ask([](natpmp_t &handle) { return sendpublicaddressrequest(&handle); }, NATPMP_RESPTYPE_PUBLICADDRESS, 0,
                Clock::now() + kNatPmpLimit,
                [this, natpmp, giveUp, internalPort, externalPort, lease](int result, const natpmpresp_t &response) {
                    if (!isNatPmpRouterAnswer(result))
                        return giveUp(answerOf(Result::NoRouter));
                    QString address;
                    // The address is in network byte order and QHostAddress takes the host's: the
                    // bytes 0A 00 00 01 must become 0x0A000001, which a little-endian machine
                    // would read as 0x0100000A. If the router answered with an error, the address
                    // stays empty and the forwarding is asked for all the same.
                    if (result == 0)
                        address = QHostAddress(qFromBigEndian(quint32(response.pnu.publicaddress.addr.s_addr))).toString();
                    natpmp->ask(
                        [internalPort, externalPort, lease](natpmp_t &handle) {
                            return sendnewportmappingrequest(&handle, NATPMP_PROTOCOL_TCP, internalPort, externalPort,
                                                             uint32_t(lease.count()));
                        },
                        NATPMP_RESPTYPE_TCPPORTMAPPING, internalPort, Clock::now() + kNatPmpLimit,
                        [this, giveUp, address](int mapped, const natpmpresp_t &granted) {
                            if (!isNatPmpRouterAnswer(mapped))
                                return giveUp(answerOf(Result::NoRouter));
                            if (mapped != 0) {
                                RouterAnswer refused = answerOf(Result::Refused);
                                refused.error = natPmpError(mapped);
                                return giveUp(refused);
                            }
                            RouterAnswer answer = answerOf(Result::Opened);
                            answer.externalAddress = address;
                            // Port and lifetime are those granted, not those asked: a NAT-PMP
                            // router may choose another port or a shorter time.
                            answer.externalPort = granted.pnu.newportmapping.mappedpublicport;
                            answer.lease = std::chrono::seconds{granted.pnu.newportmapping.lifetime};
                            // Set only once a forwarding was granted: from then on open skips the
                            // search, and close and removal speak NAT-PMP.
                            m_natPmp = true;
                            giveUp(answer);
                        });
                });
}

// Always by way of the event loop, so a request refused at once is answered after open has
// returned, like the others. m_answered is emptied before the call, so the callback can call open
// again without losing its new callback. If this object goes first, nothing is called.
void HomeRouter::answer(const RouterAnswer &given)
{
    QTimer::singleShot(0, this, [this, given] {
        if (const auto answered = std::exchange(m_answered, {}))
            answered(given);
    });
}

NatPmpExchange *HomeRouter::newNatPmp()
{
    return new NatPmpExchange(this);
}
