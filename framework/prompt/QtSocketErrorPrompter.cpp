#include "framework/prompt/QtSocketErrorPrompter.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

CQtSocketErrorPrompter::CQtSocketErrorPrompter(QWidget* parent, PingOpener openPing)
    : parent_(parent), openPing_(std::move(openPing)) {}

void CQtSocketErrorPrompter::ShowError(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

RetryChoice CQtSocketErrorPrompter::AskRetry(const std::string& caption, const std::string& text,
                                             const std::string& host) {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Retry | QMessageBox::Cancel, parent_);
  box.setObjectName("connectionRetryBox");
  box.setDefaultButton(QMessageBox::Retry);
  if (openPing_) {
    QPushButton* ping = box.addButton(QObject::tr("&Ping"), QMessageBox::ActionRole);
    ping->setObjectName("pingButton");
    // A message box closes on any of its buttons; Ping must leave it open, so the button
    // loses the box's connection and only opens the ping dialog.
    ping->disconnect();
    const PingOpener openPing = openPing_;
    QObject::connect(ping, &QPushButton::clicked, [openPing, host] { openPing(host); });
  }
  box.exec();
  return box.clickedButton() == box.button(QMessageBox::Retry) ? RetryChoice::Retry : RetryChoice::Cancel;
}
