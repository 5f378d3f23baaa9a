/*
 * Draws one picture of a fixed page size for a cover page, the start of a document, or a file that
 * can't be shown. DrawFirstPage tries the file as a picture, then as a PDF where that support is
 * built in, then as plain text, and returns nothing if none fits. The caller can then use
 * DrawNamePage instead. Apart from PDF pages, which are rendered straight to the page size, the
 * drawings start from a blank white page and keep the same margin.
 */
#include "faxhost/preview/PageImages.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QTextDocument>

#ifdef VELMORA_HAVE_QTPDF
#include <QPdfDocument>
#endif

namespace faxtide {
namespace {

// In pixels on each side: a page of 413 by 585 leaves 357 by 529 for the content.
constexpr int kMargin = 28;

QImage BlankPage() {
  QImage page(PreviewPageSize(), QImage::Format_RGB32);
  page.fill(Qt::white);
  return page;
}

QImage Fitted(const QImage& picture) {
  QImage page = BlankPage();
  QPainter p(&page);
  QSize room = page.size() - QSize(2 * kMargin, 2 * kMargin);
  // Large pictures shrink but small ones are never enlarged. One of 714 by 400 becomes 357 by 200;
  // one 100 wide keeps its size and starts at x = 28 + (357 - 100) / 2 = 156. All sit at the top
  // margin.
  QImage scaled = picture.size().boundedTo(room) == picture.size()
                      ? picture
                      : picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  p.drawImage(kMargin + (room.width() - scaled.width()) / 2, kMargin, scaled);
  return page;
}

QImage TextPage(const QString& text) {
  QImage page = BlankPage();
  QPainter p(&page);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(9);
  p.setFont(font);
  p.setPen(Qt::black);
  // Long lines may break inside a word, and text beyond the rectangle is cut off, so one page is
  // enough for input of any length.
  p.drawText(QRect(kMargin, kMargin, page.width() - 2 * kMargin, page.height() - 2 * kMargin),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
  return page;
}

// PostScript is text too, but a program that draws the page, not the page.
bool IsText(const QString& path) {
  QMimeType type = QMimeDatabase().mimeTypeForFile(path);
  return type.inherits("text/plain") && !type.inherits("application/postscript");
}

}  // namespace

QSize PreviewPageSize() { return {413, 585}; }

bool CanDrawPdf() {
#ifdef VELMORA_HAVE_QTPDF
  return true;
#else
  return false;
#endif
}

QImage DrawCoverPage(const std::string& html) {
  QImage page = BlankPage();
  QTextDocument document;
  document.setHtml(QString::fromStdString(html));
  document.setTextWidth(page.width() - 2 * kMargin);
  QFont font = document.defaultFont();
  font.setPixelSize(11);
  document.setDefaultFont(font);
  QPainter p(&page);
  // Moves the document's origin to the margin corner. The clip below is therefore given in
  // document coordinates, and content lower than 529 pixels is cut rather than run into the bottom
  // margin.
  p.translate(kMargin, kMargin);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(0, 0, page.width() - 2 * kMargin, page.height() - 2 * kMargin);
  // Text with no colour of its own would otherwise take the palette's colour, which may be light
  // on a dark desktop and vanish on the white page.
  context.palette.setColor(QPalette::Text, Qt::black);
  p.setClipRect(context.clip);
  document.documentLayout()->draw(&p, context);
  return page;
}

std::optional<QImage> DrawFirstPage(const QString& path) {
  QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return std::nullopt;
  QImageReader reader(path);
  if (reader.canRead()) {
    QImage picture = reader.read();
    // Reading can fail even after canRead said yes, as with a damaged file; the other kinds are
    // then tried.
    if (!picture.isNull()) return Fitted(picture);
  }
#ifdef VELMORA_HAVE_QTPDF
  if (QMimeDatabase().mimeTypeForFile(path).name() == "application/pdf") {
    QPdfDocument pdf;
    if (pdf.load(path) == QPdfDocument::Error::None && pdf.pageCount() > 0) {
      QImage first = pdf.render(0, PreviewPageSize());
      if (!first.isNull()) return first;
    }
    // A PDF that can't be loaded or rendered ends the search here instead of being tried as text.
    return std::nullopt;
  }
#endif
  if (IsText(path)) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // A page holds no more than this; the rest of the file is not read.
    return TextPage(QString::fromUtf8(file.read(8 * 1024)));
  }
  return std::nullopt;
}

QImage DrawNamePage(const QString& path, const QString& why) {
  QImage page = BlankPage();
  QPainter p(&page);
  p.setPen(QColor(90, 90, 90));
  // drawRect paints one pixel more than the rectangle's width and height, so the extra 1 keeps the
  // right and bottom margins equal to the others.
  p.drawRect(page.rect().adjusted(kMargin, kMargin, -kMargin - 1, -kMargin - 1));
  QFont font = p.font();
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  QRect inside = page.rect().adjusted(kMargin + 12, kMargin + 12, -kMargin - 12, -kMargin - 12);
  p.drawText(inside, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWrapAnywhere,
             QFileInfo(path).fileName() + "\n\n");
  font.setBold(false);
  font.setPixelSize(11);
  p.setFont(font);
  // Lowering only the top edge by 60 moves the centre down by 30 pixels, which puts the reason
  // below the name. The line breaks after the name lift it in turn.
  p.drawText(inside.adjusted(0, 60, 0, 0), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
             why);
  return page;
}

}  // namespace faxtide
