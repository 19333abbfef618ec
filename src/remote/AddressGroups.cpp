/*
 * Turns a client's address into the text key that limits are counted under, for one address or for
 * its whole network prefix.
 */
#include "remote/AddressGroups.h"

namespace {

constexpr int Ipv6PrefixBytes = 8;

std::string Ipv6Prefix(const QHostAddress& address)
{
    Q_IPV6ADDR bytes = address.toIPv6Address();
    // Clearing the lower eight bytes gives all hosts of one /64 the same text.
    for (int i = Ipv6PrefixBytes; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString().toStdString() + "/64";
}

}

std::string AddressGroup(const QHostAddress& address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4).toString().toStdString() : Ipv6Prefix(address);
}

std::string AddressPrefix(const QHostAddress& address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    // The mask clears the last octet.
    return isIpv4 ? QHostAddress(ipv4 & 0xffffff00U).toString().toStdString() + "/24" : Ipv6Prefix(address);
}
