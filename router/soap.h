#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <utility>

// The SOAP of an Internet Gateway Device's actions: what a request sends and what its
// answer says.
using SoapArguments = QList<std::pair<QByteArray, QByteArray>>;

// The envelope of an action with its arguments, in the order the action lists them.
QByteArray soapEnvelope(const QByteArray &service, const QByteArray &action, const SoapArguments &arguments);
// The header fields that name the action.
QList<std::pair<QByteArray, QByteArray>> soapHeaders(const QByteArray &service, const QByteArray &action);

// The values an answer names, among wanted, and the UPnP error code of a fault (0: none).
// False when the body is no XML.
bool readSoapAnswer(const QByteArray &body, const QList<QByteArray> &wanted, QHash<QByteArray, QByteArray> &values,
                    int &errorCode);
