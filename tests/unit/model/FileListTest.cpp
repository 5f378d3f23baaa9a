// Sorting and finding in the file list.

#include "ftp/app/model/FileList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds small file lists by hand and compares their order, focus, revision, search hits and
// selection counts with written-out results. Sample gives the sorting and counting tests three
// files and two folders in mixed order and letter case; the search tests add rows of their own.
// Within a test the steps build on each other, since sorting, finding and clearing change the
// state the next call starts from.
CFileList Sample() {
  CFileList list;
  auto file = [](std::string name, std::int64_t size, std::string info) {
    FileRow row;
    row.name = std::move(name);
    row.size = size;
    row.info = std::move(info);
    return row;
  };
  auto folder = [](std::string name, int image, std::string info) {
    FileRow row;
    row.name = std::move(name);
    row.image = image;
    row.info = std::move(info);
    return row;
  };
  list.Add(file("readme.TXT", 300, "b"));
  list.Add(folder("zeta", kImageListed, "A"));
  list.Add(file("Alpha.c", 20, "C"));
  list.Add(folder("link", kImageLink, "c"));
  list.Add(file("beta.txt", 1000, "a"));
  return list;
}

std::vector<std::string> Names(const CFileList& list) {
  std::vector<std::string> names;
  for (const FileRow& row : list.Rows()) names.push_back(row.name);
  return names;
}

}  // namespace

TEST(FileListSort, FoldersFirstThenByColumn) {
  struct Case {
    ListColumn column;
    std::vector<std::string> names;
  };
  // The ties show the finer rules. Folders lead for each column, and equal keys keep the order of
  // adding: by Size zeta stays before link, and by Type readme.TXT stays before beta.txt, since
  // .TXT and .txt count as the same type. Information ignores case as well, so a, b, C gives
  // beta.txt, readme.TXT, Alpha.c.
  const Case cases[] = {
      {ListColumn::Name, {"link", "zeta", "Alpha.c", "beta.txt", "readme.TXT"}},
      {ListColumn::Size, {"zeta", "link", "Alpha.c", "readme.TXT", "beta.txt"}},
      {ListColumn::Type, {"zeta", "link", "Alpha.c", "readme.TXT", "beta.txt"}},
      {ListColumn::Information, {"zeta", "link", "beta.txt", "readme.TXT", "Alpha.c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.column));
    CFileList list = Sample();
    list.Sort(c.column);
    EXPECT_EQ(Names(list), c.names);
    EXPECT_EQ(list.SortColumn(), c.column);
  }
}

TEST(FileListSort, FocusFollowsTheRow) {
  CFileList list = Sample();
  // Index 4 is right only before the sort. By name beta.txt moves to index 3, behind link, zeta
  // and Alpha.c, and the focus has to move with it.
  list.SelectOnly(4);  // beta.txt
  list.Sort(ListColumn::Name);
  ASSERT_TRUE(list.Focused());
  EXPECT_EQ(list.Rows()[*list.Focused()].name, "beta.txt");
}

// A view that follows the list appends rows while the revision stays, and refills when it
// rises; a sort that finds the rows in order already leaves them but still counts as a
// new order.
TEST(FileListSort, RevisionRisesOnEveryNewFillOrOrderButNotOnAdd) {
  CFileList list = Sample();
  const std::uint64_t filled = list.Revision();
  FileRow more;
  more.name = "gamma";
  list.Add(more);
  EXPECT_EQ(list.Revision(), filled);
  list.Sort(ListColumn::Name);
  const std::uint64_t sorted = list.Revision();
  EXPECT_GT(sorted, filled);
  const std::vector<FileRow> before = list.Rows();
  list.Sort(ListColumn::Name);
  EXPECT_GT(list.Revision(), sorted);
  ASSERT_EQ(list.Rows().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(list.Rows()[i].name, before[i].name);
  list.Clear();
  // The second sort already brought the revision to at least sorted + 1, so if it added just one,
  // this holds only when Clear raises the revision too.
  EXPECT_GT(list.Revision(), sorted + 1);
}

TEST(FileListFind, CasesAndWords) {
  struct Case {
    const char* id;
    std::vector<std::string> names;
    std::string text;
    FindOptions options;
    std::vector<int> hits;  // the rows Find, then Find Next, then Find Next... land on; -1 none
  };
  const std::vector<std::string> names = {"report.txt", "Report-2020.doc", "myreport", "notes"};
  // The flags are, in order, search down, match case, whole word. A search does not wrap: -1
  // follows the last hit. A dot or a hyphen ends a word, so report.txt and Report-2020.doc match
  // but myreport does not. In case 06 the search has to go on past the occurrence inside xreport.
  const Case cases[] = {
      {"01-any case, down", names, "report", {true, false, false}, {0, 1, 2, -1}},
      {"02-match case", names, "Report", {true, true, false}, {1, -1}},
      {"03-whole word", names, "report", {true, false, true}, {0, 1, -1}},
      {"04-up", names, "report", {false, false, false}, {2, 1, 0, -1}},
      {"05-no match", names, "zzz", {true, false, false}, {-1}},
      {"06-later occurrence is a word", {"xreport report"}, "report", {true, false, true}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CFileList list;
    for (const std::string& name : c.names) {
      FileRow row;
      row.name = name;
      list.Add(row);
    }
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      const auto hit = i == 0 ? list.Find(c.text, c.options) : list.FindNext();
      EXPECT_EQ(hit ? static_cast<int>(*hit) : -1, c.hits[i]) << "search " << i;
      if (hit) {
        EXPECT_TRUE(list.Rows()[*hit].selected);
        EXPECT_EQ(list.Focused(), hit);
      }
    }
  }
}

TEST(FileListFind, EmptyingTheListStartsTheNextSearchFromTheTop) {
  CFileList list;
  for (const char* name : {"a1", "a2"}) {
    FileRow row;
    row.name = name;
    list.Add(row);
  }
  EXPECT_EQ(list.Find("a", {}), std::optional<std::size_t>(0));
  EXPECT_EQ(list.FindNext(), std::optional<std::size_t>(1));
  list.Clear();
  for (const char* name : {"a1", "a2"}) {
    FileRow row;
    row.name = name;
    list.Add(row);
  }
  // The text "a" outlives Clear but the position does not: a search carried on from row 1 would
  // find nothing more.
  EXPECT_EQ(list.FindNext(), std::optional<std::size_t>(0));
}

TEST(FileListSelection, CountsFollowEveryChange) {
  struct Step {
    const char* what;
    std::function<void(CFileList&)> change;
    std::int64_t files;
    std::int64_t folders;
  };
  // The steps run in turn on one list, so the counts are running totals. Selecting a row twice
  // counts once, SelectOnly and Find drop the other selections, and turning the selected "new"
  // into a folder moves it between the counters, from 2 and 0 to 1 and 1.
  const Step steps[] = {
      {"select a file and a folder", [](CFileList& l) { l.SetSelected(0, true), l.SetSelected(1, true); }, 1, 1},
      {"select again", [](CFileList& l) { l.SetSelected(0, true); }, 1, 1},
      {"past the end", [](CFileList& l) { l.SetSelected(99, true); }, 1, 1},
      {"sort", [](CFileList& l) { l.Sort(ListColumn::Size); }, 1, 1},
      {"select only one", [](CFileList& l) { l.SelectOnly(*l.IndexOf("beta.txt")); }, 1, 0},
      {"an added selected row", [](CFileList& l) {
         FileRow row;
         row.name = "new";
         row.selected = true;
         l.Add(row);
       }, 2, 0},
      {"a file made a folder", [](CFileList& l) { l.SetImage(*l.IndexOf("new"), kImageInaccessible); }, 1, 1},
      {"deselect", [](CFileList& l) { l.SetSelected(*l.IndexOf("new"), false); }, 1, 0},
      {"find", [](CFileList& l) { l.Find("zeta", {}); }, 0, 1},
      {"clear the selection", [](CFileList& l) { l.ClearSelection(); }, 0, 0},
      {"select all, then empty", [](CFileList& l) {
         for (std::size_t i = 0; i < l.Rows().size(); ++i) l.SetSelected(i, true);
         l.Clear();
       }, 0, 0},
  };
  CFileList list = Sample();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(list);
    std::int64_t files = 0, folders = 0;
    // Counting afresh from the rows checks the list's own counters against the rows and not just
    // against the table.
    for (const FileRow& row : list.Rows()) (row.IsFolder() ? folders : files) += row.selected;
    EXPECT_EQ(files, step.files);
    EXPECT_EQ(folders, step.folders);
    EXPECT_EQ(list.SelectedFiles(), files);
    EXPECT_EQ(list.SelectedFolders(), folders);
  }
}
