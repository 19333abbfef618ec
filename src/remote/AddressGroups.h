#pragma once

#include <QHostAddress>
#include <string>

// How the server counts clients. A laptop holds one IPv4 address of its
// network but may take as many IPv6 addresses of its /64 as it likes
// (privacy addresses), and a student's laptop can hold many addresses of
// the classroom's /24: limits that must not be dodged that way count per
// group or per prefix.

// One IPv4 address (also when mapped into IPv6), or one IPv6 /64.
std::string AddressGroup(const QHostAddress& address);
// An IPv4 /24, or an IPv6 /64.
std::string AddressPrefix(const QHostAddress& address);
