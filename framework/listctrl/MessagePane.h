#pragma once
// A pane that covers a list with one centred text, such as "This directory is
// inaccessible.", hidden until the list has something to say.

#include <QWidget>

namespace framework {

class CMessagePane : public QWidget {
 public:
  explicit CMessagePane(QWidget* parent);
  void SetText(const QString& text);
  const QString& Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace framework
