#pragma once
// Takes the drags that come over a pane's viewports: highlights the folder under the
// cursor, scrolls the pane while the drag rests near its edges (one step per 100 ms at
// most), and hands a drop's local files on. A drop is always a copy, so that the source
// never deletes its files for a send that has only been queued.

#include "ftp/app/dragdrop/DropPanes.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;
class QWidget;

class CDropSink {
 public:
  virtual ~CDropSink() = default;
  // Whether data like this may land on the site now (local files, not the program's own).
  virtual bool AcceptsData(const QMimeData* data, Qt::DropActions possible) const = 0;
  // A drop: the local files, to `folder` or to the current folder; false when nothing is
  // sent.
  virtual bool DropPaths(const std::vector<std::string>& paths, const std::optional<std::string>& folder) = 0;
};

class CDropWatcher final : public QObject {
 public:
  CDropWatcher(CDropPane& pane, CDropSink& sink);
  // Watches `viewport` (a pane may have several views, one shown at a time).
  void Watch(QWidget* viewport);
  bool Scrolling() const { return scrollTimer_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Accepts or refuses a drop at `pos` and highlights the folder there.
  void Over(const QPoint& pos, QDropEvent& event);
  void Leave();

  CDropPane& pane_;
  CDropSink& sink_;
  QTimer scrollTimer_;
  QPoint lastPos_;
};
