#pragma once
// The Finger Connect Wizard: the user types a host and a user, or picks a topic and then a
// site from the directory of public finger services.

#include "finger/query/FingerAddress.h"
#include "framework/dialogs/WizardSheet.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QListWidget;

namespace finger {

enum WizardPageId : int {
  kWelcomePage = 301,
  kSiteNamePage = 302,
  kUserNamePage = 303,
  kReadyPage = 304,
  kKnowSitePage = 305,
  kSiteListPage = 306,
  kTopicPage = 307,
};

// What the wizard's run gave.
struct WizardOutcome {
  enum class End { kCancelled, kFinishedOnFirstPage, kSite };
  End end = End::kCancelled;
  FingerSite site;
};

class CFingerWizard : public framework::CBaseWizardSheet {
 public:
  using Warning = std::function<void(QWidget* parent, const QString& text)>;

  explicit CFingerWizard(QWidget* parent = nullptr);

  void SetWarning(Warning warn) { warn_ = std::move(warn); }
  // The result once the sheet has ended.
  WizardOutcome Outcome() const;

  // What the pages keep, for the pages and for tests.
  bool finishedOnFirstPage = false;
  bool knowsSite = false;
  std::string directoryAddress;
  std::string siteName;
  int port = kFingerPort;
  std::string userName;
  Warning warn_;
};

// A site name as typed on the wizard's page: a host, "host:port" or "[IPv6 address]:port";
// nothing when a port is there but is not a number from 1 to 65535. An IPv6 address
// without brackets is taken whole as the host.
struct HostAndPort {
  std::string host;
  int port = kFingerPort;
  bool operator==(const HostAndPort&) const = default;
};
std::optional<HostAndPort> SplitHostAndPort(const std::string& text);

// The topic the list page shows; it lasts as long as the program runs.
int& WizardTopic();

// Runs the wizard modally.
WizardOutcome RunFingerWizard(QWidget* parent);

}  // namespace finger
