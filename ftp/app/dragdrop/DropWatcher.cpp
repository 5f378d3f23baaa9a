/*
 * Filters the drag events of the watched viewports and steers one pane and one sink with them. An
 * enter or a move finds the spot under the cursor, highlights it and asks the sink about the data;
 * the timer started at the enter goes on scrolling from the last position while the cursor rests.
 * A leave or a drop stops the timer and clears the mark. A drop's paths then go to the sink, whose
 * answer decides whether the event is accepted.
 */
#include "ftp/app/dragdrop/DropWatcher.h"

#include "ftp/app/dragdrop/FileDropData.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

namespace {

constexpr std::chrono::milliseconds kScrollInterval{100};

}  // namespace

CDropWatcher::CDropWatcher(CDropPane& pane, CDropSink& sink) : pane_(pane), sink_(sink) {
  scrollTimer_.setInterval(kScrollInterval);
  connect(&scrollTimer_, &QTimer::timeout, this, [this] { pane_.AutoScroll(lastPos_); });
}

void CDropWatcher::Watch(QWidget* viewport) {
  viewport->setAcceptDrops(true);
  viewport->installEventFilter(this);
}

void CDropWatcher::Over(const QPoint& pos, QDropEvent& event) {
  lastPos_ = pos;
  const DropSpot spot = pane_.SpotAt(pos);
  pane_.Highlight(spot);
  if (spot.kind == DropSpot::Kind::Refused || !sink_.AcceptsData(event.mimeData(), event.possibleActions())) {
    event.ignore();
    return;
  }
  event.setDropAction(Qt::CopyAction);
  event.accept();
}

void CDropWatcher::Leave() {
  scrollTimer_.stop();
  pane_.Highlight({});
}

bool CDropWatcher::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* enter = static_cast<QDragEnterEvent*>(event);
      // Data the site never takes is refused here and gets no further moves; any other is
      // judged again at every move, by the item under the cursor.
      if (!sink_.AcceptsData(enter->mimeData(), enter->possibleActions())) {
        enter->ignore();
        return true;
      }
      Over(enter->position().toPoint(), *enter);
      // Over may just have ignored the event for a Refused spot. It is accepted all the same,
      // since Qt sends no moves to a widget that ignored the enter, and the drag could then not
      // reach another folder.
      enter->setDropAction(Qt::CopyAction);
      enter->accept();
      scrollTimer_.start();
      return true;
    }
    case QEvent::DragMove: {
      auto* move = static_cast<QDragMoveEvent*>(event);
      Over(move->position().toPoint(), *move);
      return true;
    }
    case QEvent::DragLeave:
      Leave();
      return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QPoint pos = drop->position().toPoint();
      const DropSpot spot = pane_.SpotAt(pos);
      // Qt sends no leave after a drop, so the timer and the mark are ended here; the spot is a
      // copy and stays usable.
      Leave();
      const std::vector<std::string> paths =
          sink_.AcceptsData(drop->mimeData(), drop->possibleActions()) && spot.kind != DropSpot::Kind::Refused
              ? LocalFilePaths(*drop->mimeData())
              : std::vector<std::string>();
      const std::optional<std::string> folder =
          spot.kind == DropSpot::Kind::Folder ? std::optional<std::string>(spot.folder) : std::nullopt;
      // The source hears of a drop that sent nothing as a failed one.
      if (paths.empty() || !sink_.DropPaths(paths, folder)) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}
