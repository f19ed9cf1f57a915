/*
 * Builds the request of a SOAP action and reads the answer to it in one pass. Envelope and header
 * fields both name the service and action, so a request needs the same pair in both.
 */
#include "router/soap.h"

#include <QString>
#include <QXmlStreamReader>

QByteArray soapEnvelope(const QByteArray &service, const QByteArray &action, const SoapArguments &arguments)
{
    QByteArray body = "<?xml version=\"1.0\"?>\r\n"
                      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:"
        + action + " xmlns:u=\"" + service + "\">";
    // Escaping lets a value hold an ampersand or angle bracket without breaking the XML.
    for (const auto &[name, value] : arguments)
        body += '<' + name + '>' + QString::fromLatin1(value).toHtmlEscaped().toLatin1() + "</" + name + '>';
    return body + "</u:" + action + "></s:Body></s:Envelope>\r\n";
}

QList<std::pair<QByteArray, QByteArray>> soapHeaders(const QByteArray &service, const QByteArray &action)
{
    return {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", '"' + service + '#' + action + '"'}};
}

bool readSoapAnswer(const QByteArray &body, const QList<QByteArray> &wanted, QHash<QByteArray, QByteArray> &values,
                    int &errorCode)
{
    QXmlStreamReader reader(body);
    errorCode = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // This is the local name, so the namespace prefix an answer uses makes no difference.
        const QByteArray name = reader.name().toLatin1();
        if (name == "errorCode")
            errorCode = reader.readElementText().trimmed().toInt();
        else if (wanted.contains(name))
            values.insert(name, reader.readElementText().trimmed().toLatin1());
    }
    // Values read before an error stay in values, also when this gives false.
    return !reader.hasError();
}
