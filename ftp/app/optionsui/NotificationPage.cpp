/*
 * Shows how a completed transfer is announced, and whether the host is refreshed, as four check
 * boxes and a pair of radio buttons. OnInitPage copies the options record into the controls; OnOK
 * copies the controls back and stores the record through the save service. In between, a toggle by
 * the user reaches Changed, which marks the page modified. The record is held by reference, so
 * what OnOK writes is at once visible to whoever else holds it.
 */
#include "ftp/app/optionsui/NotificationPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ftp_options {

CNotificationPage::CNotificationPage(SiteSettings& options, const OptionsServices& services)
    : COptionsPage(tr("Notification"), options, services) {
  auto* announce = new QGroupBox(tr("When a transfer completes"), this);
  flash_ = new QCheckBox(tr("&Flash icon"), announce);
  restore_ = new QCheckBox(tr("&Restore minimized application"), announce);
  sound_ = new QCheckBox(tr("&Play sound"), announce);
  auto* announceLayout = new QVBoxLayout(announce);
  announceLayout->addWidget(flash_);
  announceLayout->addWidget(restore_);
  announceLayout->addWidget(sound_);

  auto* group = new QGroupBox(tr("Group transfers"), this);
  each_ = new QRadioButton(tr("Notify after &each transfer"), group);
  all_ = new QRadioButton(tr("Notify when a&ll transfers are complete"), group);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(each_);
  groupLayout->addWidget(all_);

  refresh_ = new QCheckBox(tr("Refre&sh host where applicable"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(announce);
  layout->addWidget(group);
  layout->addWidget(refresh_);
  layout->addStretch(1);

  Help().SetHelp({
      {flash_, tr("Flashes the program's window when a transfer completes.")},
      {restore_, tr("Brings a minimised program back when a transfer completes.")},
      {sound_, tr("Plays the sound chosen for completed transfers.")},
      {each_, tr("Announces every transfer as it completes.")},
      {all_, tr("Announces a group of transfers once, when the last one completes.")},
      {refresh_, tr("Lists a folder again after a command changed it.")},
  });
  // all_ needs no connection: the two radio buttons share a parent and exclude each other, so
  // picking either one toggles each_ and Changed runs once.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           flash_, restore_, sound_, refresh_, each_}) {
    connect(button, &QAbstractButton::toggled, this, [this] { Changed(); });
  }
}

void CNotificationPage::OnInitPage() {
  // setChecked emits toggled when the state differs, so without filling_ merely opening the page
  // could mark it modified.
  filling_ = true;
  const SiteSettings& options = Options();
  flash_->setChecked(options.flashIcon);
  restore_->setChecked(options.restoreApplication);
  sound_->setChecked(options.playSound);
  refresh_->setChecked(options.refreshHostWhereApplicable);
  (options.groupTransfers == 0 ? all_ : each_)->setChecked(true);
  filling_ = false;
}

void CNotificationPage::OnOK() {
  SiteSettings& options = Options();
  options.flashIcon = flash_->isChecked();
  options.restoreApplication = restore_->isChecked();
  options.playSound = sound_->isChecked();
  options.refreshHostWhereApplicable = refresh_->isChecked();
  // Zero means one announcement for the whole group. OnInitPage shows other values as each_, so a
  // stored 2 would come back as 1.
  options.groupTransfers = each_->isChecked() ? 1 : 0;
  SaveOptions();
}

}  // namespace ftp_options
