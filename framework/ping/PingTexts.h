/*
 * Fetches the dialog's changing texts by number from the text resources. The window title and the
 * times are templates filled with one argument, a host name or a number of milliseconds; StartPing
 * shows Unavailable when the dialog cannot be opened.
 */
#pragma once
// The texts the Ping dialog shows.

#include "framework/text/ResText.h"

#include <QString>

#include <string>

namespace framework::ping_texts {

inline QString Text(int number) { return QString::fromStdString(LoadResText(number)); }
inline QString Resolving() { return Text(83); }
inline QString UnknownHost() { return Text(84); }
inline QString Resolved() { return Text(85); }
inline QString Title(const QString& host) {
  return QString::fromStdString(FormatResText(86, {host.toStdString()}));
}
inline QString Milliseconds(int64_t ms) {
  return QString::fromStdString(FormatResText(87, {std::to_string(ms)}));
}
inline QString NoReply() { return Text(88); }
inline QString Placeholder() { return Text(89); }
inline QString Numeric() { return Text(90); }
inline QString Unavailable() { return Text(5046); }

}  // namespace framework::ping_texts
