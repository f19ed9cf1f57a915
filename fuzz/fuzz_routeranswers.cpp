// Feeds arbitrary bytes, as any device on the local network may send them, to what the
// router's client reads of them: an answer to its search (read by hand) and a device's
// description (read by miniupnpc), with the checks on where they lead.
#include "router/controlurl.h"
#include "router/gatewaydescription.h"

#include <QHostAddress>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray kDescriptionUrl = "http://192.168.1.1:5000/rootDesc.xml";

void silent(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A refused URL is logged each time; the run would be mostly that.
    qInstallMessageHandler(silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QHostAddress sender(QStringLiteral("192.168.1.1"));
    // A search's answer leads only to plain http on the address that sent it.
    if (const std::optional<QByteArray> url = gatewayDescriptionUrl(bytes, sender)) {
        const QUrl followed(QString::fromLatin1(*url), QUrl::StrictMode);
        if (followed.scheme() != QLatin1String("http") || QHostAddress(followed.host()) != sender)
            __builtin_trap();
    }
    // A description leads only to a control URL that may be followed.
    if (const std::optional<GatewayDescription> gateway = gatewayFromDescription(bytes, kDescriptionUrl, 1200))
        if (!isAcceptableControlUrl(gateway->controlUrl, kDescriptionUrl, 1200) || gateway->serviceType.isEmpty())
            __builtin_trap();
    return 0;
}
