#pragma once
// Handing a message with an attachment to the user's mail program, through the desktop's
// xdg-email. The mail program takes over from there: the user picks the recipients, edits
// and sends.

#include <functional>
#include <string>

namespace platform {

// Whether a mail program can be asked at all; without one there is no Send command.
bool IsMailAvailable();

// What ComposeMail reports when the desktop has no mail program to hand the message to.
inline constexpr const char* kNoMailProgram = "No mail program is set up on this computer.";

struct MailRequest {
  std::string subject;
  std::string body;
  std::string attachment;  // an absolute path
};

// Starts the mail program without waiting for it; `onDone` runs on the loop's thread with an
// empty text when the message was handed over, else with what went wrong.
void ComposeMail(const MailRequest& request, std::function<void(const std::string& error)> onDone);

}  // namespace platform
