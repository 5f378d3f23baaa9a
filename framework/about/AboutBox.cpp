/*
 * Shows a program's icon, texts and picture, and on a hidden gesture swaps the picture for an
 * animation. The constructor puts picture_ and, if the program has one, clip_ into the same grid
 * cell with the clip hidden. A double click with the right keys starts the clip and the watch_
 * timer, and timerEvent() polls until the clip has ended, then swaps the two back.
 */
#include "framework/about/AboutBox.h"

#include "framework/ping/ClipControl.h"
#include "framework/text/ResText.h"
#include "resources/images/SuiteImages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 48;
// The picture returns at most about this many milliseconds after the clip ends.
constexpr int kWatchMs = 100;

}  // namespace

CAboutBox::CAboutBox(const AboutInfo& info, QWidget* parent)
    : QDialog(parent), picture_(new QLabel(this)) {
  const QString title = QString::fromStdString(info.programTitle);
  setWindowTitle(QStringLiteral("About %1").arg(title));

  auto* icon = new QLabel(this);
  icon->setPixmap(SuitePixmap(info.iconImage, QSize(kIconSize, kIconSize), devicePixelRatioF()));
  icon->setAccessibleName(QStringLiteral("Program icon"));
  // Passing all four texts to one arg() call replaces the markers in a single pass, so a "%2"
  // inside the title would stay as it is.
  const QString product = QStringLiteral("%1\nVersion %2\nPart of the %3 %4")
                              .arg(title, QStringLiteral(VELMORA_VERSION),
                                   QString::fromStdString(LoadResText(1)),
                                   QString::fromStdString(LoadResText(2)));
  auto* productText = new QLabel(product, this);
  // QLabel otherwise guesses the format and could read the title as rich text.
  productText->setTextFormat(Qt::PlainText);
  const QString date = info.buildDate.empty() ? QStringLiteral(VELMORA_BUILD_DATE)
                                              : QString::fromStdString(info.buildDate);
  auto* build = new QLabel(info.buildTime.empty() ? QStringLiteral("Built %1").arg(date)
                                                  : QStringLiteral("Built %1 at %2")
                                                        .arg(date, QString::fromStdString(info.buildTime)),
                           this);
  build->setObjectName(QStringLiteral("buildStamp"));
  productText->setObjectName(QStringLiteral("productText"));
  picture_->setPixmap(SuitePixmap("app/about", QSize(kPictureWidth, kPictureHeight),
                                  devicePixelRatioF()));
  picture_->setFixedSize(kPictureWidth, kPictureHeight);
  picture_->setAccessibleName(QStringLiteral("Suite picture"));
  if (info.hasAnimation) {
    clip_ = new framework::CClipControl(this);
    clip_->setAccessibleName(QStringLiteral("Animation"));
    // An explicit hide() keeps the child from appearing along with the dialog.
    clip_->hide();
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setWhatsThis(QStringLiteral("Closes this window."));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(productText, 0, 1);
  grid->addWidget(build, 1, 1);
  grid->addWidget(picture_, 2, 0, 1, 2, Qt::AlignCenter);
  if (clip_ != nullptr) grid->addWidget(clip_, 2, 0, 1, 2, Qt::AlignCenter);
  grid->addWidget(buttons, 3, 0, 1, 2);
  // The dialog keeps to the layout's size hint and cannot be resized by the user.
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

bool CAboutBox::AnimationShown() const { return clip_ != nullptr && clip_->isVisible(); }

void CAboutBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  // All three keys must be down, and further modifiers do not matter. Without an animation the
  // event goes to QDialog, so clip_ is valid below.
  if (clip_ == nullptr || (event->modifiers() & all) != all) return QDialog::mouseDoubleClickEvent(event);
  picture_->hide();
  clip_->show();
  clip_->Play(0, -1, 1);
  watch_.start(kWatchMs, this);
}

// watch_ is started only after clip_ was found to be non-null, so the clip needs no test here.
// Ticks of other timers belong to QDialog.
void CAboutBox::timerEvent(QTimerEvent* event) {
  if (event->timerId() != watch_.timerId()) return QDialog::timerEvent(event);
  if (clip_->IsPlaying()) return;
  // Played once: the picture comes back.
  watch_.stop();
  clip_->hide();
  picture_->show();
}
