/*
 * Puts together a dialog from an icon, a product text, a build line, a fixed-size picture and an
 * OK button that accepts it. MakeAboutBox hands ownership to the caller, who may show it in any
 * way; ShowAboutBox runs it and destroys it as soon as exec returns.
 */
#include "finger/window/AboutBox.h"

#include "finger/images/FingerImages.h"
#include "finger/texts/FingerTexts.h"
#include "resources/images/SuiteImages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace finger {
namespace {

constexpr const char* kBuildDate = "Nov 25 1995";
constexpr const char* kBuildTime = "14:19:12";

}  // namespace

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent) {
  auto dialog = std::make_unique<QDialog>(parent);
  // The length goes with the pointer, so the conversion does not rely on a terminating zero.
  const QString title = QString::fromUtf8(texts::kProgramTitle.data(), qsizetype(texts::kProgramTitle.size()));
  dialog->setWindowTitle(QObject::tr("About %1").arg(title));

  auto* icon = new QLabel;
  icon->setPixmap(FingerIcon().pixmap(48, 48));
  icon->setAccessibleName(QObject::tr("Program icon"));
  auto* product = new QLabel(QObject::tr("<b>%1</b><br>Finger client of the Velmora Internet suite<br>"
                                         "Version %2")
                                 .arg(title, QStringLiteral("0.1.0")));
  product->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* build = new QLabel(QObject::tr("Build: %1 %2").arg(kBuildDate, kBuildTime));
  auto* picture = new QLabel;
  // Rendered for the screen's pixel ratio, while the label keeps 310 by 155 in logical units.
  picture->setPixmap(SuitePixmap("app/about", QSize(310, 155), dialog->devicePixelRatioF()));
  picture->setFixedSize(310, 155);
  picture->setAccessibleName(QObject::tr("Velmora"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(product);
  text->addWidget(build);
  text->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(text, 1);
  // The labels were made without a parent; they become the dialog's children once their layouts
  // hang under this one.
  auto* layout = new QVBoxLayout(dialog.get());
  layout->addLayout(top);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  layout->addWidget(buttons);
  return dialog;
}

void ShowAboutBox(QWidget* parent) { MakeAboutBox(parent)->exec(); }

}  // namespace finger
