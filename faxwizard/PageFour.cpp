#include "faxwizard/PageFour.h"

#include "faxhost/ui/HelpDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "faxwizard/FxWizSheet.h"
#include "faxwizard/WizardTexts.h"

namespace pagewing {
namespace {

// A summary value, shown whole however long: it wraps between words and breaks a word
// too long for a line (a number without blanks) rather than cut it off. The user checks
// these texts here, so they are shown as typed, never read as markup.
class CSummaryValue : public QLabel {
 public:
  explicit CSummaryValue(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Lay(width, nullptr); }
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text()), fontMetrics().lineSpacing()};
  }
  QSize minimumSizeHint() const override {
    return {fontMetrics().averageCharWidth() * 8, fontMetrics().lineSpacing()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    Lay(width(), &painter);
  }

 private:
  // Lays the text out `width` wide, draws it when there is a painter, gives its height.
  int Lay(int width, QPainter* painter) const {
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(width);
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    if (painter) layout.draw(painter, QPointF(0, 0));
    return static_cast<int>(std::ceil(y));
  }
};

}  // namespace

CPageFour::CPageFour() : CFaxPage(26826, 26821, 26909, 110, 2) {
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel("You are now ready to send your fax.", Body()), 0, 0, 1, 2);
  const char* labels[5] = {"To:", "Number:", "Subject:", "Delivery time:", "Attachments:"};
  const char* names[5] = {"summaryTo", "summaryNumber", "summarySubject", "summaryDelivery",
                          "summaryAttachments"};
  for (int i = 0; i < 5; ++i) {
    // The label comes first, so that a screen reader reads it before its value, and is
    // tied to the value.
    auto* label = new QLabel(labels[i], Body());
    QLabel* value = values_[static_cast<size_t>(i)] = new CSummaryValue(Body());
    value->setObjectName(names[i]);
    label->setBuddy(value);
    grid->addWidget(label, i + 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(value, i + 1, 1);
  }
  preview_ = new QCheckBox("&Preview the fax before sending", Body());
  preview_->setObjectName("preview");
  preview_->setWhatsThis("Shows the fax as it will be sent before it goes out.");
  faxtide::SetHelpTopic(this, "fax/wizard.html#finish");
  grid->addWidget(preview_, 6, 0, 1, 2);
  auto* note = new QLabel("If you choose to preview the fax, the Faxtide Viewer will appear.", Body());
  note->setWordWrap(true);
  grid->addWidget(note, 7, 0, 1, 2);
  finishHint_ = new QLabel(text::kReadyToFinish, Body());
  finishHint_->setObjectName("finishHint");
  finishHint_->setWordWrap(true);
  grid->addWidget(finishHint_, 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(1, 1);
}

bool CPageFour::OnSetActive() {
  for (size_t i = 0; i < values_.size(); ++i) {
    QString value = QString::fromStdString(summary_[i]);
    values_[i]->setText(value);
    // An empty value would be read out by its label's name.
    values_[i]->setAccessibleName(value.isEmpty() ? QString("none") : value);
  }
  CFxWizSheet* sheet = FaxSheet();
  finishHint_->setText(!sheet->NumberValid()                                  ? text::kNoNumberYet
                       : !sheet->CoverChosen() && !sheet->SomethingToSend() ? text::kNothingToSendYet
                                                                            : text::kReadyToFinish);
  // A word-wrapped label is not given the lines a longer text needs by itself.
  finishHint_->setMinimumHeight(finishHint_->heightForWidth(finishHint_->width()));
  return true;
}

bool CPageFour::Preview() const { return preview_->isChecked(); }

}  // namespace pagewing
