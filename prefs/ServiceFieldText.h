#pragma once
// How the fields of the service preferences read into the working copy and
// show it again.
#include <cstddef>
#include <cstdint>
#include <string>

class KRTNetAddr;

// A limit's text: numeric for the loopback addresses too, so that the shown
// text parses back to the same limit ("localhost" would not).
std::string LimitText(const KRTNetAddr& limit);
// Reads a limit field into `limit`, whose type stays: all its bytes go to
// zero first; an IPv4 or IPv6 text that does not convert leaves them so. A
// MAC text is read as six hexadecimal groups joined by ":", else by "-";
// each group read gives its low 8 bits in order, also when fewer than six
// are read (the rest stay zero).
void ParseLimitText(const std::string& text, KRTNetAddr& limit);

// The statistics interval: the leading digits of the field (at most four
// can be typed); an empty field counts as 0.
uint32_t ReadIntervalText(const std::string& text);

// The labels of the fields that a message names, and of those that two
// pages show, each written here once: the page shows it and the check names
// the field by it (FieldNameOf), so that a renamed label renames the
// message too. Labels of one page that no message names stay with it.
// General page: the port messages.
constexpr char kUdpSourcePortLabel[] = "UDP Source Port (def.: 65352):";
constexpr char kUdpDestinationPortLabel[] = "UDP Dest. Port (def.: 65353):";
constexpr char kTcpPortLabel[] = "TCP Source Port (def.: 63624):";
// User Database page; the Interfaces page shows the name label too.
constexpr char kNameLabel[] = "Name:";
constexpr char kPasswordLabel[] = "Password:";
// Addressing page, in the order of LimitIndex.
constexpr const char* kLimitLabels[] = {"Min. MAC Address:",  "Default MAC Address:",  "Max. MAC Address:",
                                        "Min. IPv4 Address:", "Default IPv4 Address:", "Max. IPv4 Address:",
                                        "Min. IPv6 Address:", "Default IPv6 Address:", "Max. IPv6 Address:"};
// Statistics page.
constexpr char kIntervalLabel[] = "Interval:";
constexpr char kStatisticsFileLabel[] = "File:";

// Record fields the preferences fill: user names, passwords and aliases;
// the statistics file name and the controller's folders.
constexpr size_t kUserTextBytes = 16;
constexpr size_t kAliasBytes = 16;
constexpr size_t kStatisticsFileBytes = 64;
constexpr size_t kFolderBytes = 64;
// "\"%s\" is too long:\nat most %u bytes fit." with the name of the field
// that `label` shows.
std::string TooLongText(const char* label, size_t maxBytes);
