// The user listing of Debian's own finger server: in.fingerd running its finger program
// over logins the test makes, shown as a table whose users can be followed.
#include "finger/app/FingerApp.h"
#include "finger/output/ScrollWnd.h"
#include "finger/window/MainFrame.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "tests/fixtures/finger/LoggedInFingerd.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace finger {
namespace {

using ::testing::ElementsAre;

// Lets a main window query a finger server that reports three made-up logins, then checks how the
// reply ends up in the table. The address without a user asks for the listing, the event loop runs
// until the query is gone, and only then are the titles and cells read through the table's model.
// Where the server can't run, the test is skipped rather than failed.
TEST(FingerListingTest, DebiansFingerServerListsItsUsersAsATable) {
  test_servers::LoggedInFingerd fingerd({{"root", "pts/0", "192.0.2.7", 30},
                                         {"daemon", "pts/1", "", 90},
                                         {"nobody", "tty3", "host.example.org", 600}});
  if (!fingerd.Running()) GTEST_SKIP() << fingerd.Problem();
  TempSettings settings;
  CFingerApp app;
  CMainFrame frame(app);
  ASSERT_TRUE(frame.CreateFrame());
  frame.resize(760, 380);
  frame.show();
  ASSERT_TRUE(frame.Document().OpenAddress("finger://127.0.0.1:" + std::to_string(fingerd.Port())));
  // The reply arrives through the event loop, so the table can't be read before Query() has turned
  // null.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return frame.Document().Query() == nullptr; }));

  CScrollWnd* output = frame.Output();
  ASSERT_TRUE(output->TableShown()) << output->LeftoverText();
  framework::CBaseListCtrl* table = output->Table();
  QAbstractItemModel* model = table->Model();
  std::vector<std::string> titles;
  for (int column = 0; column < model->columnCount(); ++column)
    titles.push_back(model->headerData(column, Qt::Horizontal).toString().toStdString());
  EXPECT_THAT(titles, ElementsAre("Login", "Name", "Tty", "Idle", "Login Time", "Office", "Office Phone"));
  // Keyed by login, so the checks don't depend on the order in which the server lists its users. A
  // login listed twice would overwrite its own entry and leave fewer than three.
  std::map<std::string, std::pair<std::string, std::string>> rows;  // login: terminal, office
  for (int row = 0; row < model->rowCount(); ++row) {
    rows[table->ColumnText(row, 0).toStdString()] = {table->ColumnText(row, 2).toStdString(),
                                                    table->ColumnText(row, 5).toStdString()};
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows["root"].first, "pts/0");
  // The remote host shows up in the Office column, in parentheses.
  EXPECT_EQ(rows["root"].second, "(192.0.2.7)");
  EXPECT_EQ(rows["daemon"].first.back(), '1');  // "pts/1", with "*" when it refuses messages
  EXPECT_EQ(rows["nobody"].second, "(host.example.org)");
  testing_support::SaveScreenshot(frame.grab(), "finger-debian-listing");
}

}  // namespace
}  // namespace finger
