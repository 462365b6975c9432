#pragma once
// The address the Ping and Tracert dialog accepts. It ends up on a command
// line, so only the two forms below pass; everything else (blanks, shell
// characters, a leading "-" that would read as an option, IPv6, non-ASCII
// names) is refused before anything runs.
#include <QString>

namespace quilvo {

// Four decimal numbers 0..255 joined by ".", without leading zeros (the
// system tools read "010" as octal, so "192.168.010.1" would go elsewhere).
bool IsDottedIpv4(const QString &text);
// At most 253 characters of dot-separated labels; a label is 1..63 ASCII
// letters, digits and hyphens and neither starts nor ends with a hyphen.
// Digits and dots alone are no name (they must be a dotted IPv4 address).
bool IsHostName(const QString &text);
// IsDottedIpv4 or IsHostName.
bool IsPingAddress(const QString &text);

// The message that refuses an address.
QString PingAddressRefusal();

} // namespace quilvo
