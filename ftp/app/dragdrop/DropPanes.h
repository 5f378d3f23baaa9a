#pragma once
// The explorer window's two panes as places to drop local files: which remote folder lies
// under the cursor, how it is shown as the drop target, and how the pane scrolls while a
// drag rests over it. A drop elsewhere in a pane goes to the engine's current folder.

#include "ftp/app/model/FolderTree.h"

#include <QPoint>

#include <cstdint>
#include <string>

class CFileList;
class CFtpEngine;
class DList;
class QAbstractItemView;
class QTreeWidgetItem;

namespace framework {
class CBaseListCtrl;
}

struct DropSpot {
  enum class Kind { Elsewhere, Folder, Refused };
  Kind kind = Kind::Elsewhere;
  std::string folder;       // the remote folder a drop on a Folder spot goes to
  std::int64_t item = -1;   // the pane's own name for the item under the cursor
};

class CDropPane {
 public:
  virtual ~CDropPane() = default;
  virtual DropSpot SpotAt(const QPoint& viewportPos) const = 0;
  // Marks the folder of `spot` as the drop target; any other spot clears the mark.
  virtual void Highlight(const DropSpot& spot) = 0;
  // One step of scrolling for a drag over `viewportPos`.
  virtual void AutoScroll(const QPoint& viewportPos) = 0;
};

// Every folder of the tree but the host item is a target.
class CTreeDropPane final : public CDropPane {
 public:
  CTreeDropPane(DList& tree, const CFolderTree& folders) : tree_(tree), folders_(folders) {}
  DropSpot SpotAt(const QPoint& viewportPos) const override;
  void Highlight(const DropSpot& spot) override;
  // One item up near the top, one down near the bottom, else sideways towards the cursor.
  void AutoScroll(const QPoint& viewportPos) override;

 private:
  QTreeWidgetItem* Marked() const;

  DList& tree_;
  const CFolderTree& folders_;
  NodeId marked_ = kNoNode;
};

// The folder rows of the file list are targets, below the engine's current folder.
class CListDropPane final : public CDropPane {
 public:
  CListDropPane(framework::CBaseListCtrl& list, const CFileList& files, const CFtpEngine& engine,
                const CFolderTree& folders)
      : list_(list), files_(files), engine_(engine), folders_(folders) {}
  DropSpot SpotAt(const QPoint& viewportPos) const override;
  void Highlight(const DropSpot& spot) override;
  // Near an edge the list moves towards it; elsewhere the item under the cursor comes
  // into view.
  void AutoScroll(const QPoint& viewportPos) override;

 private:
  framework::CBaseListCtrl& list_;
  const CFileList& files_;
  const CFtpEngine& engine_;
  const CFolderTree& folders_;
};
