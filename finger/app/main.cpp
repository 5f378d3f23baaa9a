// The finger program: a graphical Finger client.
#include "finger/app/FingerApp.h"
#include "finger/images/FingerImages.h"
#include "finger/window/MainFrame.h"
#include "framework/gui/ApplicationAccessible.h"
#include "framework/net/SocketErrorPrompter.h"
#include "framework/ping/StartPing.h"
#include "framework/prompt/QtSocketErrorPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class MessageBoxPrompter final : public CAppPrompter {
 public:
  // Runs modally: the call returns only once the user has closed the box.
  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override {
    QMessageBox box(icon == Icon::kStop          ? QMessageBox::Critical
                    : icon == Icon::kExclamation ? QMessageBox::Warning
                    : icon == Icon::kInformation ? QMessageBox::Information
                                                 : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text));
    box.exec();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("finger"));
  QApplication::setWindowIcon(finger::FingerIcon());
  framework::InstallApplicationAccessible();

  // Declared after QApplication and so destroyed before it, which the application's widgets need.
  finger::CFingerApp app;
  MessageBoxPrompter prompter;
  app.SetPrompter(&prompter);
  // The frame does not exist yet, so the callback captures the application and asks for the frame
  // when a ping is started.
  CQtSocketErrorPrompter socketErrors(nullptr, [&app](const std::string& host) {
    framework::StartPing(app.Frame(), host, false);
  });
  SetSocketErrorPrompter(&socketErrors);

  // QApplication has taken the toolkit's own switches out of the command line.
  const QStringList arguments = QApplication::arguments();
  std::vector<std::string> words;
  for (const QString& word : arguments) words.push_back(word.toStdString());
  // Drops the program name, allowing for an empty list. StartProgram() runs only if
  // StartApplication() succeeded.
  if (!app.StartApplication({words.begin() + (words.empty() ? 0 : 1), words.end()}) || !app.StartProgram()) {
    // The registered pointer refers to a local object, so it is cleared on both ways out of
    // main().
    SetSocketErrorPrompter(nullptr);
    return 1;
  }
  // Possible only now, since StartProgram() creates the frame; in a run without a main window the
  // parent is null.
  socketErrors.SetParent(app.Frame());
  const int code = app.RunProgram();
  SetSocketErrorPrompter(nullptr);
  return code;
}
