#pragma once
// How a socket error reaches the user: the programs install a prompter that shows dialogs,
// tests install one that answers from a script.

#include <string>

enum class RetryChoice { Retry, Cancel };

class CSocketErrorPrompter {
 public:
  virtual ~CSocketErrorPrompter() = default;

  // A message box with an exclamation icon and an OK button.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;

  // The connection-retry dialog for a failed connect to `host`. When ping is available it
  // also offers Ping, which pings the host and leaves the dialog open.
  virtual RetryChoice AskRetry(const std::string& caption, const std::string& text,
                               const std::string& host) = 0;

  // Whether the retry dialog offers Ping; without it the button is not there at all.
  virtual bool PingAvailable() const = 0;
};

// The prompter socket errors are shown through (borrowed; null shows nothing).
void SetSocketErrorPrompter(CSocketErrorPrompter* prompter);
CSocketErrorPrompter* CurrentSocketErrorPrompter();
