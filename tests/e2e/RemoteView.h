#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string>
#include <vector>

#include "Files.h"

// The real program's remote view as the network sees it, on Linux and under
// Wine alike.

// Qt's sockets need an application object; made once for the process.
void NeedApplication();

// A port nothing listens on now.
quint16 FreePort();

// The viewer's address on each of this machine's network addresses, sorted.
std::vector<std::string> ViewerAddresses(quint16 port);

// What a phone reads from the QR codes on the screen, one address each, sorted.
std::vector<std::string> QrCodesOnScreen(const std::string& display, const TTempFolder& folder);

// The whole answer, head and body, to one request sent from a loopback
// address (as a phone on the classroom network would send it); empty when
// nothing answered.
QByteArray AnswerFrom(const char* address, quint16 port, const QByteArray& head, const QByteArray& body = {});
