// The shared drives-and-folders tree on a plain tree-view window over a fixture folder tree,
// and the shell change notifications it is kept current with.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "filelist/ShellChangeNotifier.h"
#include "filelist/ShellFolderTree.h"
#include "framework/Exception.h"
#include "framework/Handles.h"
#include "framework/Strings.h"
#include "tests/win/WinTestSupport.h"

using namespace wintest;

namespace {

class ShellFolderTreeTest : public testing::Test {
 protected:
  void SetUp() override {
    // A visible popup placed on screen, so rows have real positions and the first visible row can
    // be checked; it has no owner window to handle its notifications.
    window.reset(CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES,
                                 50, 50, 300, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    // A fatal failure in SetUp ends the test before its body runs, which would otherwise use a
    // null window.
    ASSERT_TRUE(window);
    // The tree works on this window from here on; Rebuild below fills it.
    tree.Attach(window.get());
    // CreateDirectoryW makes no missing parents, so each parent comes before its children;
    // "alpha\\inner" finds the folder made as "Alpha" because Windows paths ignore case.
    for (const wchar_t* name : {L"beta", L"Alpha", L"alpha\\inner", L"alpha\\inner\\deep", L"gamma"})
      CreateDirectoryW((base + name).c_str(), nullptr);
    // A plain file beside the folders, which the tree leaves out and SelectPath refuses.
    folder.Create(L"file.txt");
    // Built only after the folders and file exist, so the first listing already sees them.
    tree.Rebuild(true);
  }
  TempFolder folder;
  // Members are built in declaration order, so folder exists before its Path() is read here;
  // appending a name gives a child's full path.
  std::wstring base = folder.Path();  // with its trailing backslash
  UniqueWindow window;
  // Declared after window, so it is destroyed before the window it is attached to.
  ShellFolderTree tree;
};

}  // namespace

// The root is an unnamed level-0 node with one child per drive in GetLogicalDrives' bit mask.
TEST_F(ShellFolderTreeTest, RootAndDrives) {
  HTREEITEM root = tree.Root();
  ASSERT_TRUE(root);
  EXPECT_EQ(tree.Level(root), 0);
  EXPECT_EQ(tree.NodePath(root), L"");
  DWORD present = GetLogicalDrives();
  std::vector<HTREEITEM> drives = tree.Children(root);
  // __builtin_popcount counts the mask's set bits, one per drive; drives A, C and D give 0b1101
  // and three children.
  ASSERT_EQ(drives.size(), static_cast<size_t>(__builtin_popcount(present)));
  for (HTREEITEM drive : drives) {
    std::wstring path = tree.NodePath(drive);
    ASSERT_EQ(path.size(), 3u);
    // path[0] - L'A' maps the letter to its bit, so "D:\\" tests bit 3, value 8.
    EXPECT_TRUE(present & (1u << (path[0] - L'A'))) << path;
    EXPECT_EQ(tree.Level(drive), 1);
    EXPECT_TRUE(tree.HasChildrenMark(drive));
  }
}

TEST_F(ShellFolderTreeTest, SelectPathOpensTheNodesDownToTheFolder) {
  // The path is asked for in other case than the folders on disk, so the match ignores case.
  HTREEITEM deep = tree.SelectPath(base + L"ALPHA\\Inner\\deep");
  ASSERT_TRUE(deep);
  EXPECT_EQ(tree.Selected(), deep);
  // Both sides are upper-cased, since the path returned need not keep the case of the request.
  EXPECT_EQ(bv::UpperCase(tree.NodePath(deep)), bv::UpperCase(base + L"alpha\\inner\\deep"));
  // deep's parent is inner, whose parent is the folder created as "Alpha", and its caption keeps
  // that case.
  HTREEITEM alpha = tree.Parent(tree.Parent(deep));
  EXPECT_EQ(tree.Caption(alpha), L"Alpha");
  // Only folders, sorted by name; an empty folder has no button.
  EXPECT_EQ(tree.ChildCaptions(tree.Parent(alpha)), (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));
  EXPECT_TRUE(tree.Expanded(alpha));
  EXPECT_TRUE(tree.HasChildrenMark(alpha));
  EXPECT_FALSE(tree.HasChildrenMark(tree.FindChild(tree.Parent(alpha), L"gamma")));
}

// Empty text, a bare "C", a file and a missing folder each give nullptr and leave the earlier
// selection in place.
TEST_F(ShellFolderTreeTest, SelectPathIgnoresWhatIsNoFolderAndStopsWhereNothingMatches) {
  HTREEITEM before = tree.SelectPath(base + L"beta");
  ASSERT_TRUE(before);
  for (const std::wstring& ignored : {std::wstring(), std::wstring(L"C"), base + L"file.txt", base + L"missing"})
    EXPECT_EQ(tree.SelectPath(ignored), nullptr) << ignored;
  EXPECT_EQ(tree.Selected(), before);
}

// Children are listed only on request: a folder added after the tree was built shows up once its
// node is listed.
TEST_F(ShellFolderTreeTest, FoldersAreListedOnlyWhenTheirNodeOpens) {
  HTREEITEM alpha = tree.SelectPath(base + L"alpha");
  ASSERT_TRUE(alpha);
  HTREEITEM inner = tree.FindChild(alpha, L"inner");
  ASSERT_TRUE(inner);
  EXPECT_TRUE(tree.HasChildrenMark(inner));
  // SelectPath opened alpha but not inner, so inner has its mark and no child nodes yet.
  EXPECT_TRUE(tree.Children(inner).empty());
  // Made after Rebuild, so it can appear only if listing reads the disk at that moment.
  CreateDirectoryW((base + L"alpha\\inner\\later").c_str(), nullptr);
  TreeView_Expand(window.get(), inner, TVE_EXPAND);  // a plain window: its owner routes nothing
  EXPECT_TRUE(tree.Children(inner).empty());
  // True on the first listing of the node; the second call below answers false.
  EXPECT_TRUE(tree.ListChildren(inner));
  EXPECT_EQ(tree.ChildCaptions(inner), (std::vector<std::wstring>{L"deep", L"later"}));
  EXPECT_FALSE(tree.ListChildren(inner));  // listed once
}

// The filter gets each entry's name and attributes; this one keeps folders not starting with a dot
// and drops beta.
TEST_F(ShellFolderTreeTest, TheFilterDecidesWhatIsListed) {
  tree.SetFilter([](const std::wstring& name, uint32_t attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && name.front() != L'.' && name != L"beta";
  });
  // Selecting base lists its children under the filter set above, so beta is absent and Alpha
  // still sorts before gamma.
  HTREEITEM parent = tree.SelectPath(base);
  ASSERT_TRUE(parent);
  EXPECT_EQ(tree.ChildCaptions(parent), (std::vector<std::wstring>{L"Alpha", L"gamma"}));
}

TEST_F(ShellFolderTreeTest, AViewSavedBeforeARebuildComesBackWithoutWhatWentAway) {
  // 120 pixels leave room for a few rows, so the first visible row can differ from the top one.
  SetWindowPos(window.get(), nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER);  // a few rows: it scrolls
  // alpha\\other keeps alpha a child after inner goes later; beta\\b1 gives a second open branch.
  for (const wchar_t* name : {L"alpha\\other", L"beta\\b1"}) CreateDirectoryW((base + name).c_str(), nullptr);
  HTREEITEM deep = tree.SelectPath(base + L"alpha\\inner\\deep");  // opens alpha and inner
  ASSERT_TRUE(deep);
  HTREEITEM inner = tree.Parent(deep), alpha = tree.Parent(inner), parent = tree.Parent(alpha);
  HTREEITEM b1 = tree.SelectPath(base + L"beta\\b1");  // opens beta
  ASSERT_TRUE(b1);
  TreeView_Expand(window.get(), alpha, TVE_COLLAPSE);  // inner stays open inside it
  ASSERT_TRUE(tree.Expanded(inner));
  // Scrolls so the node of the fixture folder is the top row.
  TreeView_Select(window.get(), parent, TVGN_FIRSTVISIBLE);
  ASSERT_EQ(TreeView_GetFirstVisible(window.get()), parent);

  // SaveView is taken before Rebuild, which replaces every node and handle it would read.
  auto rebuilt = [&] {
    ShellFolderTree::View view = tree.SaveView();
    tree.Rebuild(true);
    tree.RestoreView(view);
  };
  // The last SelectPath chose b1, so b1 and not deep is the selection to come back.
  rebuilt();
  HTREEITEM selected = tree.Selected();
  ASSERT_TRUE(selected);
  EXPECT_TRUE(bv::SameText(tree.NodePath(selected), base + L"beta\\b1"));
  HTREEITEM beta = tree.Parent(selected);
  parent = tree.Parent(beta);
  // The handles taken before the rebuild are stale; each node is found again, and FindChild
  // matches "alpha" to the caption "Alpha".
  alpha = tree.FindChild(parent, L"alpha");
  ASSERT_TRUE(alpha);
  inner = tree.FindChild(alpha, L"inner");
  ASSERT_TRUE(inner);
  EXPECT_TRUE(tree.Expanded(beta));
  EXPECT_FALSE(tree.Expanded(alpha));
  EXPECT_TRUE(tree.Expanded(inner));
  EXPECT_FALSE(tree.Expanded(tree.FindChild(parent, L"gamma")));
  // The top row comes back to the new node of the same folder.
  EXPECT_EQ(TreeView_GetFirstVisible(window.get()), parent);

  // The selected folder and an open one go away: the selection falls back to the deepest node
  // left on its path, and the closed node that held the open one stays closed.
  RemoveDirectoryW((base + L"beta\\b1").c_str());
  // deep is removed before inner, since RemoveDirectoryW fails on a folder that is not empty.
  RemoveDirectoryW((base + L"alpha\\inner\\deep").c_str());
  RemoveDirectoryW((base + L"alpha\\inner").c_str());
  rebuilt();
  selected = tree.Selected();
  ASSERT_TRUE(selected);
  // b1 is gone, so the selection stops at beta, the deepest node left on its path.
  EXPECT_TRUE(bv::SameText(tree.NodePath(selected), base + L"beta"));
  alpha = tree.FindChild(tree.Parent(selected), L"alpha");
  ASSERT_TRUE(alpha);
  EXPECT_FALSE(tree.Expanded(alpha));  // not opened in place of the node that went
  EXPECT_EQ(tree.FindChild(alpha, L"inner"), nullptr);
}

namespace {

// Wine sends no change notification for a plain CreateDirectory: the test announces its changes
// as a program does, through SHChangeNotify.
void Announce(long event, const std::wstring& path) {
  // SHCNF_FLUSH makes SHChangeNotify return only once the notice is delivered; the pump then runs
  // the messages it caused.
  SHChangeNotify(event, SHCNF_PATHW | SHCNF_FLUSH, path.c_str(), nullptr);
  Pump(50);
}

using Batch = std::vector<ShellChangeNotifier::Change>;

}  // namespace

TEST_F(ShellFolderTreeTest, NotifierDeliversABurstAsOneBatchAndHoldsChangesDuringARebuild) {
  std::vector<Batch> batches;
  // With kFolderEvents, folder creation and removal arrive here, and the update of a file below
  // does not.
  ShellChangeNotifier notifier(ShellChangeNotifier::kFolderEvents, [&](const Batch& changes) { batches.push_back(changes); });
  std::wstring made = base + L"made";
  CreateDirectoryW(made.c_str(), nullptr);
  Announce(SHCNE_MKDIR, made);
  ASSERT_TRUE(PumpUntil([&] { return !batches.empty(); }));
  ASSERT_EQ(batches[0].size(), 1u);
  EXPECT_EQ(batches[0][0].event, SHCNE_MKDIR);
  EXPECT_TRUE(bv::SameText(batches[0][0].path, made)) << batches[0][0].path;

  // Twenty folders made one after the other: one batch, in their order.
  std::vector<std::wstring> burst;
  for (int i = 0; i < 20; ++i) burst.push_back(base + L"burst" + std::to_wstring(i));
  // Sent without Announce's pump, so all twenty arrive before the notifier's quiet pause lets a
  // batch go.
  for (const std::wstring& path : burst) SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW | SHCNF_FLUSH, path.c_str(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return batches.size() == 2; }));
  Pump(300);  // longer than the quiet pause: nothing is left to come
  ASSERT_EQ(batches.size(), 2u);
  std::vector<std::wstring> paths;
  // Both sides are lower-cased, since the reported path need not keep the announced case.
  for (const ShellChangeNotifier::Change& change : batches[1]) paths.push_back(bv::LowerCase(change.path));
  for (std::wstring& path : burst) path = bv::LowerCase(path);
  EXPECT_EQ(paths, burst);

  {
    // While the HoldScope lives, changes are received and counted but not handed to the callback.
    ShellChangeNotifier::HoldScope hold(&notifier);
    RemoveDirectoryW(made.c_str());
    Announce(SHCNE_RMDIR, made);
    Pump(300);  // longer than the quiet pause: held all the same
    EXPECT_EQ(batches.size(), 2u);
    // 22 is the first folder, the twenty of the burst and this removal.
    EXPECT_EQ(notifier.Received(), 22);
  }
  EXPECT_EQ(batches.size(), 2u);  // handed over from the message loop, not from the scope's end
  ASSERT_TRUE(PumpUntil([&] { return batches.size() == 3; }));
  ASSERT_EQ(batches[2].size(), 1u);
  EXPECT_EQ(batches[2][0].event, SHCNE_RMDIR);
  Announce(SHCNE_UPDATEITEM, base + L"file.txt");  // not watched
  Pump(300);
  EXPECT_EQ(batches.size(), 3u);
}

// A throwing callback does not stop the notifier: its message is recorded once and the next change
// still arrives.
TEST_F(ShellFolderTreeTest, NotifierShowsWhatItsCallbackThrowsAndGoesOn) {
  int calls = 0;
  ShellChangeNotifier notifier(ShellChangeNotifier::kFolderEvents, [&](const Batch&) {
    ++calls;
    throw Exception(L"The update failed");
  });
  auto shown = [] {
    const std::vector<std::wstring>& errors = RecordedErrors();
    return std::count(errors.begin(), errors.end(), L"The update failed");
  };
  // The second round shows the notifier still delivers after the first callback threw.
  for (int round = 1; round <= 2; ++round) {
    RecordedErrors().clear();
    Announce(SHCNE_MKDIR, base + L"made" + std::to_wstring(round));
    EXPECT_TRUE(PumpUntil([&] { return calls == round; })) << round;
    EXPECT_EQ(shown(), 1) << round;
  }
  RecordedErrors().clear();
}

TEST_F(ShellFolderTreeTest, NotifierThatCannotRegisterSaysWhy) {
  struct Case {
    const wchar_t* module;
    WORD ordinal;
    const wchar_t* text;
  } cases[] = {
      {L"no-such-shell.dll", 2, L"Unable to load Shell32.dll"},
      {L"shell32.dll", 65000, L"Unable to link to function SHChangeNotifyRegister"},
  };
  for (const Case& c : cases) {
    // The module to load and the ordinal to look up in it: one case fails to load, the other fails
    // to resolve, and each gives its own message.
    ShellChangeNotifier::OverrideShellModule(c.module, c.ordinal);
    std::wstring text;
    // The constructor throws here, so text stays empty if it does not.
    try {
      ShellChangeNotifier notifier(ShellChangeNotifier::kFolderEvents, nullptr);
    } catch (const Exception& error) {
      text = error.Message();
    }
    // Reset right after the attempt, so the next case and later tests use the real shell module.
    ShellChangeNotifier::OverrideShellModule(nullptr, 0);
    EXPECT_EQ(text, c.text);
  }
}

// The callback resets the unique_ptr that owns the notifier, so the notifier is destroyed during
// its own delivery.
TEST_F(ShellFolderTreeTest, NotifierDestroyedByItsOwnCallbackStopsSafely) {
  std::unique_ptr<ShellChangeNotifier> notifier;
  int calls = 0;
  notifier = std::make_unique<ShellChangeNotifier>(ShellChangeNotifier::kFolderEvents,
                                                   [&](const Batch&) {
                                                     ++calls;
                                                     notifier.reset();
                                                   });
  {
    // Held so both changes wait and go out together once the scope ends.
    ShellChangeNotifier::HoldScope hold(notifier.get());
    Announce(SHCNE_MKDIR, base + L"one");
    Announce(SHCNE_MKDIR, base + L"two");
  }
  EXPECT_TRUE(PumpUntil([&] { return calls > 0; }));
  Pump(300);
  // One call: the held batch went out once and the destroyed notifier delivered nothing more.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(notifier);
  // A change after destruction reaches no callback.
  Announce(SHCNE_MKDIR, base + L"three");
  EXPECT_EQ(calls, 1);
}
