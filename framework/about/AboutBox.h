#pragma once
// CAboutBox: the About box both programs show: the program's icon, a product text of
// three lines, the build stamp and the suite's picture. A double click with Shift, Ctrl
// and Alt held plays the program's animation once in the picture's place.

#include <QBasicTimer>
#include <QDialog>

#include <string>

class QLabel;
namespace framework { class CClipControl; }

struct AboutInfo {
  std::string programTitle;  // "Orbelink FTP": the window says "About Orbelink FTP"
  std::string iconImage;     // a suite image name, "app/ftp"
  bool hasAnimation = false;
  std::string buildDate;  // empty: the day this build was configured
  std::string buildTime;  // empty: not shown
};

class CAboutBox : public QDialog {
 public:
  static constexpr int kPictureWidth = 310;
  static constexpr int kPictureHeight = 155;

  explicit CAboutBox(const AboutInfo& info, QWidget* parent = nullptr);

  bool AnimationShown() const;
  QLabel* Picture() const { return picture_; }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  QLabel* picture_;
  framework::CClipControl* clip_ = nullptr;
  QBasicTimer watch_;
};
