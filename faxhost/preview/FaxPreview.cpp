/*
 * Turns a fax job into a list of page pictures and shows them in a dialog for a last check before
 * sending. PreviewPages draws the cover from the values CoverFieldsOf gathers, then one picture
 * per document, with a name page standing in for a file that can't be drawn. The dialog's
 * constructor builds that list first and lays out the widgets from it, so the pictures are
 * snapshots that don't follow later changes to the job or its files. Nothing is sent here: the
 * buttons only set the dialog's result.
 */
#include "faxhost/preview/FaxPreview.h"

#include <pwd.h>
#include <unistd.h>

#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "faxhost/preview/PageImages.h"

namespace faxtide {
namespace {

// The sender as the system knows the user: the full name, else the login name.
std::string Sender() {
  // getpwuid returns storage that a later call may overwrite, so the texts are copied into strings
  // at once. The user information field is a comma-separated list with the full name first: "Fax
  // Desk,Room 4" gives "Fax Desk", while ",Room 4" gives an empty name and falls back to the login
  // name.
  const passwd* user = getpwuid(getuid());
  if (!user) return {};
  std::string full = user->pw_gecos ? user->pw_gecos : "";
  full = full.substr(0, full.find(','));
  return full.empty() ? user->pw_name : full;
}

// The print file goes ahead of the attachments. The cover's document count and the preview's pages
// both come from this list, so they agree.
std::vector<std::string> Documents(const FaxJob& job) {
  std::vector<std::string> files;
  if (!job.printFile.empty()) files.push_back(job.printFile);
  files.insert(files.end(), job.attachments.begin(), job.attachments.end());
  return files;
}

}  // namespace

CoverFields CoverFieldsOf(const FaxJob& job) {
  CoverFields fields;
  if (!job.recipients.empty()) {
    const FaxRecipient& first = job.recipients.front();
    fields.to = first.name;
    // With three recipients the cover reads the first name followed by " and 2 more", but the
    // number is still the first recipient's alone.
    if (job.recipients.size() > 1)
      fields.to += " and " + std::to_string(job.recipients.size() - 1) + " more";
    fields.number = first.number;
  }
  fields.from = Sender();
  // The wizard sends a blank for an empty subject or message; the page shows none.
  fields.subject = job.subject == " " ? "" : job.subject;
  fields.message = job.coverMessage == " " ? "" : job.coverMessage;
  fields.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  // Counts files, not their pages: none gives "0 documents", one gives "1 document".
  size_t documents = Documents(job).size();
  fields.pages = "cover page and " + std::to_string(documents) +
                 (documents == 1 ? " document" : " documents");
  return fields;
}

std::vector<PreviewPage> PreviewPages(const FaxJob& job) {
  std::vector<PreviewPage> pages;
  if (job.sendCover) {
    std::string html = FilledCoverPage(job.quickCover ? "" : job.coverPage, CoverFieldsOf(job));
    // The filled HTML is kept beside its picture, so the cover's text can be read without looking
    // at the image.
    pages.push_back({"Cover page", true, DrawCoverPage(html), QString::fromStdString(html)});
  }
  for (const std::string& file : Documents(job)) {
    QString path = QString::fromStdString(file);
    QString name = QFileInfo(path).fileName();
    // A file that can't be drawn still gets an entry, with drawn set to false, so no document
    // drops out of the preview.
    if (std::optional<QImage> first = DrawFirstPage(path))
      pages.push_back({name + ": first page", true, *first, {}});
    else
      pages.push_back({name, false,
                       DrawNamePage(path, "This kind of document cannot be shown here. It is "
                                          "sent as it is."),
                       {}});
  }
  return pages;
}

CFaxPreview::CFaxPreview(const FaxJob& job, QWidget* parent)
    : CHelpDialog(2, parent), pages_(PreviewPages(job)) {
  setWindowTitle("Faxtide Viewer");
  setObjectName("faxPreview");
  auto* column = new QVBoxLayout(this);
  std::string to = job.recipients.empty() ? std::string() : job.recipients.front().name;
  auto* intro = new QLabel(
      QString("This is the fax as it will go out%1. Check it, then click Send; Cancel takes "
              "you back without sending.")
          .arg(to.empty() ? QString() : " to " + QString::fromStdString(to)),
      this);
  intro->setWordWrap(true);
  column->addWidget(intro);
  // Made without a parent, because the scroll area takes ownership of it in setWidget.
  auto* strip = new QWidget;
  auto* row = new QHBoxLayout(strip);
  for (const PreviewPage& page : pages_) {
    auto* cell = new QVBoxLayout;
    auto* picture = new QLabel(strip);
    picture->setPixmap(QPixmap::fromImage(page.image));
    picture->setFrameShape(QFrame::Box);
    picture->setAccessibleName(page.caption);
    auto* caption = new QLabel(page.caption, strip);
    caption->setAlignment(Qt::AlignHCenter);
    cell->addWidget(picture);
    cell->addWidget(caption);
    row->addLayout(cell);
  }
  row->addStretch(1);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("pages");
  scroll->setAccessibleName("Pages of the fax");
  // Set only after the cells are in place: the scroll area sizes the strip from its layout here,
  // and a layout added later would not show. With pictures 413 wide, the minimum width below comes
  // to 2 * 413 + 60 = 886 pixels.
  scroll->setWidget(strip);
  // Room for two pages side by side, whole in height.
  scroll->setMinimumSize(2 * PreviewPageSize().width() + 60,
                         strip->sizeHint().height() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
  column->addWidget(scroll, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* send = buttons->addButton("&Send", QDialogButtonBox::AcceptRole);
  send->setObjectName("sendButton");
  send->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

}  // namespace faxtide
