// Printing a text view: every row, page by page, in the view's font and run colours.
#include "framework/textview/TextView.h"

#include "framework/textview/TextViewPrompter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace framework {

// Returns the number of pages begun, or 0 when the device cannot be painted on. Columns beyond the
// page width are cut off, not wrapped. With a page 1000 high and cells of 30, a page takes 33
// rows, so row 40 is the eighth on page two.
int CTextView::PrintTo(QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  // Rebuilt for the device so that font and metrics use its resolution, not the screen's.
  painter.setFont(QFont(font(), &device));
  const QFontMetrics metrics(painter.font(), &device);
  const int cellWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  const int cellHeight = std::max(1, metrics.height());
  const QRect page = painter.viewport();
  const int rowsPerPage = std::max(1, page.height() / cellHeight);
  const int columns = std::max(1, page.width() / cellWidth);
  int pages = 0;
  // The minimum of 1 makes an empty text print one blank page.
  for (size_t first = 0; first < std::max<size_t>(lines_.RowCount(), 1); first += size_t(rowsPerPage)) {
    if (pages > 0 && !device.newPage()) break;
    ++pages;
    const size_t last = std::min(lines_.RowCount(), first + size_t(rowsPerPage));
    for (size_t row = first; row < last; ++row) {
      const DisplayRow& display = lines_.Row(row);
      const LineCells cells = lines_.Cells(display.line);
      const std::span<const ColourRun> runs = lines_.Runs(display.line);
      const int baseline = int(row - first) * cellHeight + metrics.ascent();
      const int end = std::min<int>(int(display.length), columns);
      // Runs count cells from the start of the line, so on a wrapped row the index first skips the
      // runs of earlier rows; it never goes back within a row.
      size_t runIndex = 0;
      for (int column = 0; column < end; ++column) {
        const size_t cell = display.start + size_t(column);
        while (runIndex + 1 < runs.size() && runs[runIndex + 1].start <= cell) ++runIndex;
        const char32_t ch = cells[cell];
        if (ch == U' ') continue;
        // Paper is white: the resting colour prints black, whatever the screen's theme.
        const uint8_t foreground = runs.empty() ? 7 : runs[runIndex].foreground;
        painter.setPen(foreground == 7 ? QColor(Qt::black) : Foreground(foreground));
        // Each character is placed by its column, which keeps the grid whatever the glyph's own
        // width.
        painter.drawText(column * cellWidth, baseline, QString::fromUcs4(&ch, 1));
      }
    }
  }
  painter.end();
  return pages;
}

void CTextView::Print() {
  QPrinter printer;
  if (Prompter().ChoosePrinter(this, printer)) PrintTo(printer);
}

void CTextView::PrintPreview() {
  Prompter().ShowPrintPreview(this, [this](QPrinter& printer) { PrintTo(printer); });
}

}  // namespace framework
