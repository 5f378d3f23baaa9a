#include "faxwizard/PageFour.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace pagewing {

CPageFour::CPageFour() : CFaxPage(26826, 26821, 26909, 110, 2) {
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel("You are now ready to send your fax.", Body()), 0, 0, 1, 2);
  const char* labels[5] = {"To:", "Number:", "Subject:", "Delivery time:", "Attachments:"};
  const char* names[5] = {"summaryTo", "summaryNumber", "summarySubject", "summaryDelivery",
                          "summaryAttachments"};
  for (int i = 0; i < 5; ++i) {
    values_[static_cast<size_t>(i)] = new QLabel(Body());
    values_[static_cast<size_t>(i)]->setObjectName(names[i]);
    grid->addWidget(new QLabel(labels[i], Body()), i + 1, 0);
    grid->addWidget(values_[static_cast<size_t>(i)], i + 1, 1);
  }
  preview_ = new QCheckBox("&Preview the fax before sending", Body());
  preview_->setObjectName("preview");
  grid->addWidget(preview_, 6, 0, 1, 2);
  auto* note = new QLabel("If you choose to preview the fax, the Faxtide Viewer will appear.", Body());
  note->setWordWrap(true);
  grid->addWidget(note, 7, 0, 1, 2);
  grid->addWidget(new QLabel("To send your fax, click Finish.", Body()), 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
}

bool CPageFour::OnSetActive() {
  for (size_t i = 0; i < values_.size(); ++i)
    values_[i]->setText(QString::fromStdString(summary_[i]));
  return true;
}

bool CPageFour::Preview() const { return preview_->isChecked(); }

}  // namespace pagewing
