// How the text view grows and paints with a long log. Appends log lines of 80 characters
// in network-sized pieces and prints the time per line and the memory at several sizes
// (the time per line stays flat when appending is linear), then the cost of one repaint
// and of one scroll step with few and with a million lines (equal when only the visible
// rows are painted). A QPlainTextEdit filled with the same lines is the reference.
//
// Usage: textview_bench [lines]   (default 1000000)

#include "framework/textview/TextView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

std::string LogLine(size_t n) {
  std::string line = "200 PORT command successful; consider using PASV. line " + std::to_string(n);
  line.resize(80, '.');
  return line;
}

// Appends `count` lines in pieces of about 4 KB, as a socket would deliver them.
void AppendLines(framework::CTextView& view, size_t first, size_t count) {
  std::string chunk;
  for (size_t i = first; i < first + count; ++i) {
    chunk += LogLine(i);
    chunk += "\r\n";
    if (chunk.size() >= 4096) {
      // Split inside a line end on purpose: the CR waits for its LF.
      view.AppendText(std::string_view(chunk).substr(0, chunk.size() - 1));
      chunk.erase(0, chunk.size() - 1);
    }
  }
  view.AppendText(chunk);
}

double PaintMicroseconds(QWidget* viewport, int rounds) {
  QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < rounds; ++i) viewport->render(&image);
  return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

double ScrollMicroseconds(framework::CTextView& view, int rounds) {
  QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::mt19937 random(7);
  QScrollBar* bar = view.verticalScrollBar();
  std::uniform_int_distribution<int> position(bar->minimum(), bar->maximum());
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < rounds; ++i) {
    bar->setValue(position(random));
    view.viewport()->render(&image);
  }
  return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const size_t total = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;

  framework::CTextView view;
  view.resize(800, 600);
  view.show();
  AppendLines(view, 0, 1000);
  const double paintFew = PaintMicroseconds(view.viewport(), 200);
  const double scrollFew = ScrollMicroseconds(view, 200);

  std::printf("Appending %zu log lines of 80 characters to CTextView\n", total);
  std::printf("%10s %12s %14s %12s %12s\n", "lines", "seconds", "ns per line", "RSS MB", "peak MB");
  const long baseKb = StatusKb("VmRSS:");
  size_t done = 1000;
  QElapsedTimer timer;
  for (size_t target : {total / 8, total / 4, total / 2, total}) {
    if (target <= done) continue;
    timer.start();
    AppendLines(view, done, target - done);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%10zu %12.3f %14.1f %12.1f %12.1f\n", target, seconds,
                seconds * 1e9 / double(target - done), (StatusKb("VmRSS:") - baseKb) / 1024.0,
                StatusKb("VmHWM:") / 1024.0);
    done = target;
  }
  QApplication::processEvents();

  const double paintMany = PaintMicroseconds(view.viewport(), 200);
  const double scrollMany = ScrollMicroseconds(view, 200);
  std::printf("\nOne repaint of an 800x600 view (%d visible rows)\n", view.VisibleRows());
  std::printf("%12s %14s %14s\n", "lines", "repaint us", "scroll+paint us");
  std::printf("%12d %14.1f %14.1f\n", 1000, paintFew, scrollFew);
  std::printf("%12zu %14.1f %14.1f\n", done, paintMany, scrollMany);

  // Reference: the toolkit's plain text editor with a tenth of the lines.
  const size_t peerLines = std::max<size_t>(1, total / 10);
  QPlainTextEdit peer;
  peer.setReadOnly(true);
  peer.resize(800, 600);
  peer.show();
  timer.start();
  for (size_t i = 0; i < peerLines; ++i) peer.appendPlainText(QString::fromStdString(LogLine(i)));
  const double peerSeconds = double(timer.nsecsElapsed()) / 1e9;
  std::printf("\nReference QPlainTextEdit::appendPlainText: %zu lines in %.3f s (%.1f ns per line)\n",
              peerLines, peerSeconds, peerSeconds * 1e9 / double(peerLines));
  std::printf("%12s %14s\n", "lines", "repaint us");
  std::printf("%12zu %14.1f\n", peerLines, PaintMicroseconds(peer.viewport(), 200));
  return 0;
}
