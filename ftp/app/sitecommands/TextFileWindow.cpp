#include "ftp/app/sitecommands/TextFileWindow.h"

#include "framework/textview/TextView.h"
#include "ftp/app/document/FtpDocTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {

// More than any listing or read-me a person reads in a window; the rest is left out.
constexpr qint64 kLargestShown = 16 * 1024 * 1024;

}  // namespace

CTextFileWindow* CTextFileWindow::Open(const std::string& path, QWidget* parent) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  auto* window = new CTextFileWindow(path, parent);
  const QByteArray bytes = file.read(kLargestShown);
  // Line by line: the file may end its lines with CR LF or LF alone.
  QList<QByteArray> lines = bytes.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (QByteArray line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    window->view_->AddLine(std::string_view(line.constData(), static_cast<size_t>(line.size())));
  }
  window->show();
  window->raise();
  return window;
}

CTextFileWindow::CTextFileWindow(const std::string& path, QWidget* parent)
    : QWidget(parent, Qt::Window), view_(new framework::CTextView(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
  setWindowTitle(QStringLiteral("%1 - %2").arg(name, QString::fromUtf8(ftp_doc_text::kProgramName.data(), static_cast<qsizetype>(ftp_doc_text::kProgramName.size()))));
  view_->setAccessibleName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  resize(640, 480);
  view_->setFocus();
}
