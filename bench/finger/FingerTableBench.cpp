// Fills the finger user table with rows of long cells, as a hostile or merely verbose
// server sends them, and times the fill and the first paint for growing row counts, so
// that the time can be seen to grow with the size of the listing and not faster.
//
//   QT_QPA_PLATFORM=offscreen build/bench/finger/finger_table_bench [CELL_BYTES]
#include "finger/output/ScrollWnd.h"
#include "framework/listctrl/BaseListCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const size_t cellBytes = argc > 1 ? size_t(std::atol(argv[1])) : 4096;
  const std::vector<std::string> titles = {"Login", "Name", "Tty", "Idle", "When", "Office"};
  std::printf("rows  fill+paint ms  ms per row  (cells of %zu bytes)\n", cellBytes);
  for (const int rows : {125, 250, 500, 1000}) {
    finger::CScrollWnd window;
    window.resize(800, 500);
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.SetTableColumns(titles);
    window.ShowTable(true);
    for (int row = 0; row < rows; ++row) {
      std::vector<std::string> cells;
      for (size_t column = 0; column < titles.size(); ++column)
        cells.push_back("u" + std::to_string(row) + std::string(cellBytes, char('a' + column)));
      window.AddTableRow(cells);
    }
    QApplication::processEvents();
    window.Table()->DetailsView()->viewport()->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%4d  %13.1f  %10.3f\n", rows, ms, ms / rows);
  }
  return 0;
}
