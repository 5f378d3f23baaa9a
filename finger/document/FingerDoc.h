#pragma once
// The finger site the program shows: host, port and user, the query running for it, the
// site file it came from, and its title. The window that shows it answers the host
// interface: it draws the status and the title and asks the user where asking is needed.

#include "finger/query/FingerAddress.h"
#include "finger/query/FingerSocket.h"

#include <memory>
#include <optional>
#include <string>

namespace finger {

class CFingerOutput;

class CFingerDocHost {
 public:
  virtual ~CFingerDocHost() = default;
  // The text is shown with the animation; nothing keeps the text shown so far.
  virtual void SetStatus(QueryAnimation animation, const std::optional<std::string>& text) = 0;
  virtual void TitleChanged(const std::string& title) = 0;
  // Queries start only while the window is shown.
  virtual bool WindowVisible() const = 0;
  // Before the document is replaced or closed: saves or not as the user says; false when
  // the user cancelled.
  virtual bool SaveModified() = 0;
  // A query for the site is starting; its answer goes to the output.
  virtual void QueryStarting(const FingerSite& site) = 0;
};

class CFingerDoc : public CFingerQueryOwner {
 public:
  CFingerDoc(CFingerDocHost& host, CFingerOutput& output);
  ~CFingerDoc() override;

  // Opens the address as the site and starts its query; false, changing nothing else,
  // when the address names no site a query can be made for.
  bool OpenAddress(const std::string& address);
  // After the save-if-changed question: takes the site and starts its query. False when
  // the user cancelled the question.
  bool OpenSite(const FingerSite& site);
  // Reads a site file into the document and starts its query. On failure the document
  // is unchanged and `error` says why.
  bool OpenFile(const std::string& path, std::string& error);
  // Writes the site to the file; on success the document is named by it and unmodified.
  bool SaveFile(const std::string& path, std::string& error);
  // After the save-if-changed question: no site, an empty output, the window stays.
  bool Close();

  // The query.
  void StartQuery();
  void StopQuery();
  void EndConnection();
  bool CanStop() const { return IsOpen() && socket_ && socket_->Connecting(); }
  bool CanRefresh() const { return IsOpen(); }
  const CFingerSocket* Query() const { return socket_.get(); }

  bool IsOpen() const { return !displayName_.empty(); }
  const FingerSite& Site() const { return site_; }
  const std::string& DisplayName() const { return displayName_; }
  std::string GetAddress() const { return FingerAddressOf(site_); }
  const std::string& GetHostName() const { return site_.host; }
  const std::string& FilePath() const { return filePath_; }
  bool Modified() const { return modified_; }
  // "name", "name in folder" for a site from a file, or "Finger Site (not connected)".
  std::string Title() const;

  // CFingerQueryOwner.
  void SetStatus(QueryAnimation animation, std::optional<std::string> text) override;
  void QueryFinished(CFingerSocket& query) override;

 private:
  void TakeSite(const FingerSite& site);
  void ClearSite();
  void UpdateTitle();
  void FreeSocket();

  CFingerDocHost& host_;
  CFingerOutput& output_;
  FingerSite site_;
  std::string displayName_;
  std::string filePath_;
  bool modified_ = false;
  std::unique_ptr<CFingerSocket> socket_;
};

}  // namespace finger
