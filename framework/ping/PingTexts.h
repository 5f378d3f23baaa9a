#pragma once
// The texts the Ping dialog shows.

#include <QCoreApplication>
#include <QString>

namespace framework::ping_texts {

inline QString Resolving() { return QCoreApplication::translate("Ping", "Resolving host name..."); }
inline QString UnknownHost() { return QCoreApplication::translate("Ping", "Unknown host."); }
inline QString Resolved() { return QCoreApplication::translate("Ping", "Host name resolved."); }
inline QString Title(const QString& host) { return QCoreApplication::translate("Ping", "Ping %1").arg(host); }
inline QString Milliseconds(qint64 ms) { return QCoreApplication::translate("Ping", "%1 ms").arg(ms); }
inline QString NoReply() { return QCoreApplication::translate("Ping", "No reply"); }
inline QString Placeholder() { return QStringLiteral("-"); }
inline QString Numeric() { return QCoreApplication::translate("Ping", "Numeric address."); }
inline QString Unavailable() {
  return QCoreApplication::translate(
      "Ping", "Ping is not available: this system lets the program open no ICMP socket.");
}

}  // namespace framework::ping_texts
