#pragma once
// CFingerDoc: the finger site the program shows — host, port and user, the query running
// for it, and its site file. The shared base document keeps the file, the title, the
// status line and the modified flags; the window follows it through the base's listener
// and answers its questions through the base's prompter and this document's host.

#include "finger/query/FingerAddress.h"
#include "finger/query/FingerSocket.h"
#include "framework/document/BaseDoc.h"

#include <memory>
#include <optional>
#include <string>

namespace finger {

class CFingerOutput;

class CFingerDocHost {
 public:
  virtual ~CFingerDocHost() = default;
  // Queries start only while the window is shown.
  virtual bool WindowVisible() const = 0;
  // The New Finger dialog or the wizard; nothing when the user cancelled.
  virtual std::optional<FingerSite> ChooseSite() = 0;
  // A query for the site is starting; its answer goes to the output.
  virtual void QueryStarting(const FingerSite& site) = 0;
};

class CFingerDoc : public COleBaseDoc, public CFingerQueryOwner {
 public:
  CFingerDoc(CFingerDocHost& host, CFingerOutput& output);
  ~CFingerDoc() override;

  // Opens the address as the site and starts its query; false, changing nothing, when the
  // address names no site a query can be made for.
  bool OpenAddress(const std::string& address);
  // Takes a chosen site and starts its query (the caller asked to save changes first).
  void OpenSite(const FingerSite& site);
  // Reads a site file and starts its query; on failure the document is unchanged.
  DocumentLoad OpenSiteFile(const std::string& path);
  // After the save-if-changed question: no site, an empty output, the window stays.
  bool Close();

  // The query.
  void StartQuery();
  void StopQuery();
  void EndConnection();
  bool CanStop() const { return IsOpen() && socket_ && socket_->Connecting(); }
  bool CanRefresh() const { return IsOpen(); }
  const CFingerSocket* Query() const { return socket_.get(); }
  const FingerSite& Site() const { return site_; }

  // COleBaseDoc.
  void StartSession() override { StartQuery(); }
  void StopSession() override { StopQuery(); }
  bool AskForSite() override;
  bool IsOpen() const override { return !displayName_.empty(); }
  std::string GetDisplayName() const override { return displayName_; }
  std::string GetAddress() const override { return FingerAddressOf(site_); }
  std::string GetHostName() const override { return site_.host; }
  int GetStateIndex() const override { return 0; }

  // CFingerQueryOwner.
  void SetStatus(QueryAnimation animation, std::optional<std::string> text) override;
  void QueryFinished(CFingerSocket& query) override;

 protected:
  bool WriteDocument(std::string& out) override;
  DocumentLoad ReadDocument(std::string_view bytes) override;

 private:
  void TakeSite(const FingerSite& site);
  void ClearSite();
  void FreeSocket();

  CFingerDocHost& host_;
  CFingerOutput& output_;
  FingerSite site_;
  std::string displayName_;
  std::unique_ptr<CFingerSocket> socket_;
  bool readAddressOnly_ = false;
};

// The document string of the finger program's document template.
DocTemplateStrings FingerDocStrings();

}  // namespace finger
