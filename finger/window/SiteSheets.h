#pragma once
// The Properties sheet of the shown site (read-only) and the Options sheet of the program.

#include "finger/query/FingerAddress.h"
#include "framework/dialogs/PropertySheet.h"

#include <functional>
#include <string>

class CToolBarArray;
class MOCompl;
class QLineEdit;
class QPlainTextEdit;

namespace finger {

// "General": the site's name, user and port, and the text of a user listing that was not
// part of its table.
class CGeneralPage : public framework::CBasePropertyPage {
 public:
  CGeneralPage(FingerSite site, std::string leftover);
  QLineEdit* SiteBox() const { return site_; }
  QLineEdit* UserBox() const { return user_; }
  QLineEdit* PortBox() const { return port_; }
  QPlainTextEdit* MiscellaneousBox() const { return misc_; }

 protected:
  void OnInitPage() override;

 private:
  FingerSite siteData_;
  std::string leftover_;
  QLineEdit* site_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* port_ = nullptr;
  QPlainTextEdit* misc_ = nullptr;
};

// "Finger Properties", OK only.
std::unique_ptr<framework::CBasePropertySheet> MakePropertiesSheet(const FingerSite& site,
                                                                   const std::string& leftover,
                                                                   QWidget* parent);

// The tool bar page of the Options sheet.
class CToolbarsPage : public framework::CBasePropertyPage {
 public:
  CToolbarsPage(CToolBarArray& bars, std::function<std::string(int)> textOf);
  MOCompl* Customizer() const { return customizer_; }
  void OnOK() override;

 protected:
  void OnInitPage() override;

 private:
  CToolBarArray& bars_;
  std::function<std::string(int)> textOf_;
  MOCompl* customizer_ = nullptr;
};

// "Finger Options".
std::unique_ptr<framework::CBasePropertySheet> MakeOptionsSheet(CToolBarArray& bars,
                                                                std::function<std::string(int)> textOf,
                                                                QWidget* parent);

}  // namespace finger
