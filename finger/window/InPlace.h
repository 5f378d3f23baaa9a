#pragma once
// CInPlace: the main window's view. It draws nothing itself; it holds the output window
// and keeps it over its whole area.

#include <QWidget>

namespace finger {

class CScrollWnd;

class CInPlace : public QWidget {
 public:
  explicit CInPlace(QWidget* parent = nullptr);
  CScrollWnd* Output() const { return output_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CScrollWnd* output_;
};

}  // namespace finger
