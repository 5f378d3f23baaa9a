#pragma once
// The fax program's viewer before a fax goes out: the cover page filled with the job's
// values, then the first page of each document, or its name where the page cannot be
// drawn here. Send lets the fax go; Cancel holds it back.

#include <QImage>
#include <QString>
#include <vector>

#include "faxhost/automation/FaxJob.h"
#include "faxhost/coverpages/CoverPages.h"
#include "faxhost/ui/HelpDialog.h"

namespace faxtide {

struct PreviewPage {
  QString caption;  // "Cover page", "report.txt: first page", "chart.ps"
  bool drawn = false;
  QImage image;
  QString text;  // the cover page: its filled HTML
};

// The values of the cover page for the job's first recipient.
CoverFields CoverFieldsOf(const FaxJob& job);
// The pages the preview shows, in the order they go out.
std::vector<PreviewPage> PreviewPages(const FaxJob& job);

class CFaxPreview : public CHelpDialog {
 public:
  CFaxPreview(const FaxJob& job, QWidget* parent);
  const std::vector<PreviewPage>& Pages() const { return pages_; }

 private:
  std::vector<PreviewPage> pages_;
};

}  // namespace faxtide
