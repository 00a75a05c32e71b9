// The directory tree on a form beside a linked file list, over a fixture folder tree: choosing
// nodes, lazy listing, the shell's change notifications (a burst of them is one update that keeps
// the open nodes), in-place rename with real keys, the folder operations (none of which finds
// the shown folder held as the process's current directory), the context menu (its enabling,
// its pictures, items chosen with real input) and the folder-contents window.
#include <shlobj.h>

#include "filelist/FileNames.h"
#include "filelist/OvDirTree21.h"
#include "filelist/OvDirTree21Contents.h"
#include "filelist/OvDirTree21PopUp.h"
#include "filelist/ShellChangeNotifier.h"
#include "framework/Strings.h"
#include "tests/win/FileListFixture.h"

using namespace wintest;

namespace {

// Every current directory the process is given while a CurrentDirectoryLog lives, by the code
// under test too: its calls go through the program's import, which the log's hook replaces.
std::vector<std::wstring>* currentDirectoriesSet = nullptr;

BOOL WINAPI LoggedSetCurrentDirectory(const wchar_t* path) {
  static const auto platform = reinterpret_cast<BOOL(WINAPI*)(const wchar_t*)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetCurrentDirectoryW")));
  if (currentDirectoriesSet) currentDirectoriesSet->push_back(path ? path : L"");
  return platform(path);
}

struct CurrentDirectoryLog {
  std::vector<std::wstring> set;
  ImportHook hook{L"kernel32.dll", "SetCurrentDirectoryW", reinterpret_cast<void*>(&LoggedSetCurrentDirectory)};
  CurrentDirectoryLog() { currentDirectoriesSet = &set; }
  ~CurrentDirectoryLog() { currentDirectoriesSet = nullptr; }
  CurrentDirectoryLog(const CurrentDirectoryLog&) = delete;
  CurrentDirectoryLog& operator=(const CurrentDirectoryLog&) = delete;
};

class DirTreeTest : public FileListFixture {
 protected:
  void SetUp() override {
    // The quiet pause as the program has it; a burst the test announces is one burst however
    // long the machine takes to announce it.
    ShellChangeNotifier::OverridePauses(ChangeCoalescer::Pauses{150, 60000});
    FileListFixture::SetUp();
    for (const wchar_t* name : {L"alpha", L"alpha\\inner", L"alpha\\inner\\deep", L"beta", L"gamma"})
      CreateDirectoryW((base + name).c_str(), nullptr);
    folder.Create(L"alpha\\one.bin", std::string(1500, 'x'));
    folder.Create(L"alpha\\inner\\two.bin", std::string(100, 'y'));
    folder.Create(L"top.txt", "z");
    list->SetBounds(320, 10, 300, 420);
    tree = new TOvDirTree21(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(10, 10, 300, 420);
    tree->SetFileList(list);
    tree->OnDirChange = [this](TObject*, const std::wstring& path) { dirChanges.push_back(path); };
    Pump();
  }
  void TearDown() override {
    FileListFixture::TearDown();
    ShellChangeNotifier::OverridePauses(std::nullopt);
  }
  HWND TreeWindow() { return tree->Handle(); }
  HTREEITEM Node(const std::wstring& relative) {
    tree->SelectPath(base + relative);
    return tree->Folders().Selected();
  }
  // A real click on the node's caption. Press and release go in together: the tree view follows
  // a pressed button in a loop of its own until it is released, and this thread must not be in
  // that loop before it has sent the release.
  void ClickNode(HTREEITEM node) {
    TreeView_EnsureVisible(TreeWindow(), node);
    RECT rect{};
    ASSERT_TRUE(TreeView_GetItemRect(TreeWindow(), node, &rect, TRUE));
    POINT p{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(TreeWindow(), &p);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
    Pump(30);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump(100);
  }
  HWND Editor() { return TreeView_GetEditControl(TreeWindow()); }
  void TypeAndPress(const std::wstring& text, WORD key) {
    ASSERT_TRUE(Editor()) << "no edit started";
    SetWindowTextW(Editor(), text.c_str());
    PressKey(key);
  }
  // Wine sends no change notification for a plain CreateDirectory or RemoveDirectory: the test
  // announces its changes as a program does, through SHChangeNotify, and waits for the update
  // that follows the burst.
  void Announce(long event, const std::wstring& path) {
    const int before = tree->ShellChangeUpdates();
    SHChangeNotify(event, SHCNF_PATHW | SHCNF_FLUSH, path.c_str(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return tree->ShellChangeUpdates() > before; })) << "no update";
  }
  // The folder the list shows must never be the process's current directory, nor hold it: the
  // platform would refuse to rename, move or remove it. Neither now nor whenever the log saw the
  // current directory set.
  void ExpectOutside(const std::wstring& shown, const CurrentDirectoryLog& log) {
    EXPECT_FALSE(filelist::IsSameOrInside(shown, CurrentDirectory())) << CurrentDirectory();
    for (const std::wstring& set : log.set) EXPECT_FALSE(filelist::IsSameOrInside(shown, set)) << set;
  }
  bool SamePath(const std::wstring& a, const std::wstring& b) {
    return bv::SameText(bv::ExcludeTrailingBackslash(a), bv::ExcludeTrailingBackslash(b));
  }
  // A real right click on the node's caption opens the context menu, and the item's access key
  // is pressed in it. The input comes from a thread of its own: the menu's loop and the item's
  // work (a box of the shell's, perhaps) run on this one.
  void ChooseMenuItem(HTREEITEM node, WORD key) {
    TreeView_EnsureVisible(TreeWindow(), node);
    RECT rect{};
    ASSERT_TRUE(TreeView_GetItemRect(TreeWindow(), node, &rect, TRUE));
    POINT p{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(TreeWindow(), &p);
    bool shown = false;
    WhilePumping([&] {
      SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
      Sleep(30);
      SendMouse(MOUSEEVENTF_RIGHTDOWN);
      SendMouse(MOUSEEVENTF_RIGHTUP);
      for (int waited = 0; waited < 5000 && !shown; waited += 50) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        shown = menu && IsWindowVisible(menu);
        if (!shown) Sleep(50);
      }
      if (shown) PressKey(key);
      Sleep(200);  // the menu closes before anything could press Escape in a box the item opens
    });
    EXPECT_TRUE(shown) << "no menu opened";
  }

  std::wstring base = folder.Path();  // with its trailing backslash
  TOvDirTree21* tree = nullptr;       // owned by the form
  std::vector<std::wstring> dirChanges;
};

}  // namespace

TEST_F(DirTreeTest, StartsWithTheRootOpenOnTheDrives) {
  ShellFolderTree& folders = tree->Folders();
  HTREEITEM root = folders.Root();
  ASSERT_TRUE(root);
  EXPECT_TRUE(folders.Expanded(root));
  EXPECT_FALSE(folders.Children(root).empty());
  EXPECT_EQ(tree->SelectedPath(), L"");
  EXPECT_EQ(tree->About(), L"Version 2.1.8.6");
  EXPECT_TRUE(tree->PopUpMenuEnabled());
  EXPECT_TRUE(tree->DragDropEnabled());
}

TEST_F(DirTreeTest, SelectPathOpensTheNodesDownToTheFolderAndSelectsIt) {
  tree->SelectPath(base + L"ALPHA\\inner\\Deep");
  ShellFolderTree& folders = tree->Folders();
  HTREEITEM selected = folders.Selected();
  ASSERT_TRUE(selected);
  EXPECT_EQ(folders.Caption(selected), L"deep");
  EXPECT_TRUE(SamePath(folders.NodePath(selected), base + L"alpha\\inner\\deep"));
  EXPECT_TRUE(folders.Expanded(folders.Parent(selected)));
  EXPECT_EQ(tree->SelectedPath(), base + L"ALPHA\\inner\\Deep\\");
  EXPECT_EQ(dirChanges, std::vector<std::wstring>{tree->SelectedPath()});
  // Ignored: not a folder.
  tree->SelectPath(base + L"top.txt");
  EXPECT_EQ(folders.Selected(), selected);
  EXPECT_EQ(dirChanges.size(), 1u);
}

TEST_F(DirTreeTest, ClickingAFolderShowsItInTheLinkedListAndTheRootShowsTheDrives) {
  HTREEITEM alpha = Node(L"alpha");
  ASSERT_TRUE(alpha);
  tree->SelectPath(base);  // another node selected, alpha still shown
  ClickNode(alpha);
  EXPECT_TRUE(SamePath(tree->SelectedPath(), base + L"alpha"));
  EXPECT_TRUE(SamePath(list->Directory(), base + L"alpha"));
  ClickNode(tree->Folders().Root());
  EXPECT_EQ(tree->SelectedPath(), L"My Computer");
  EXPECT_EQ(list->Directory(), TOvFilelistView28::kMyComputer);
  EXPECT_FALSE(list->FileColumnsShown());
  EXPECT_EQ(dirChanges.back(), L"My Computer");
}

TEST_F(DirTreeTest, ANodeListsItsSubfoldersOnlyWhenOpened) {
  HTREEITEM alpha = Node(L"alpha");
  ShellFolderTree& folders = tree->Folders();
  HTREEITEM inner = folders.FindChild(alpha, L"inner");
  ASSERT_TRUE(inner);
  EXPECT_TRUE(folders.Children(inner).empty());
  EXPECT_TRUE(folders.HasChildrenMark(inner));
  CreateDirectoryW((base + L"alpha\\inner\\later").c_str(), nullptr);
  ClickNode(inner);
  tree->SetFocus();
  PressKey(VK_RIGHT);  // opens the selected node
  EXPECT_TRUE(folders.Expanded(inner));
  EXPECT_EQ(folders.ChildCaptions(inner), (std::vector<std::wstring>{L"deep", L"later"}));
  // Files are never nodes; only folders, sorted.
  EXPECT_EQ(folders.ChildCaptions(folders.Parent(alpha)), (std::vector<std::wstring>{L"alpha", L"beta", L"gamma"}));
}

TEST_F(DirTreeTest, FoldersMadeAndRemovedOnDiskComeAndGoThroughTheNotifications) {
  tree->SelectPath(base + L"beta");
  ShellFolderTree& folders = tree->Folders();
  std::wstring made = base + L"delta";
  ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr));
  Announce(SHCNE_MKDIR, made);
  HTREEITEM parent = folders.Parent(folders.Selected());
  EXPECT_EQ(folders.ChildCaptions(parent), (std::vector<std::wstring>{L"alpha", L"beta", L"delta", L"gamma"}));
  EXPECT_TRUE(SamePath(tree->SelectedPath(), base + L"beta"));

  // The selected folder itself goes away: the tree and the list fall back to its parent.
  tree->SelectPath(made);
  ASSERT_TRUE(RemoveDirectoryW(made.c_str()));
  Announce(SHCNE_RMDIR, made);
  HTREEITEM selected = folders.Selected();
  ASSERT_TRUE(selected);
  EXPECT_TRUE(SamePath(folders.NodePath(selected), base));
  EXPECT_EQ(folders.ChildCaptions(selected), (std::vector<std::wstring>{L"alpha", L"beta", L"gamma"}));
  EXPECT_TRUE(SamePath(list->Directory(), base));
}

TEST_F(DirTreeTest, ABurstOfNotificationsIsOneUpdateThatKeepsTheOpenNodesAndTheSelection) {
  CreateDirectoryW((base + L"beta\\b1").c_str(), nullptr);
  list->SetShowFolders(true);
  ShellFolderTree& folders = tree->Folders();
  // The user opened beta and alpha's inner, and chose alpha.
  HTREEITEM alpha = Node(L"alpha");
  HTREEITEM parent = folders.Parent(alpha);
  TreeView_Expand(TreeWindow(), folders.FindChild(parent, L"beta"), TVE_EXPAND);
  TreeView_Expand(TreeWindow(), folders.FindChild(alpha, L"inner"), TVE_EXPAND);
  tree->SelectPath(base);
  ClickNode(alpha);
  ASSERT_TRUE(SamePath(list->Directory(), base + L"alpha"));
  int reads = 0;
  list->OnSelectionChange = [&reads](TObject*) { ++reads; };  // raised once by every read
  const int updates = tree->ShellChangeUpdates();

  // A folder copied into the shown one, with two hundred subfolders: the shell announces each.
  std::vector<std::wstring> made{base + L"alpha\\copy"};
  for (int i = 100; i < 300; ++i) made.push_back(base + L"alpha\\copy\\sub" + std::to_wstring(i));
  for (const std::wstring& path : made) ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << path;
  for (const std::wstring& path : made) SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW | SHCNF_FLUSH, path.c_str(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return tree->ShellChangeUpdates() > updates; }));
  Pump(400);  // longer than the quiet pause: nothing is left to come
  EXPECT_EQ(tree->ShellChangeUpdates() - updates, 1);
  EXPECT_EQ(reads, 1);

  alpha = folders.Selected();
  ASSERT_TRUE(alpha);
  EXPECT_TRUE(SamePath(folders.NodePath(alpha), base + L"alpha"));
  EXPECT_TRUE(SamePath(tree->SelectedPath(), base + L"alpha"));
  parent = folders.Parent(alpha);
  EXPECT_TRUE(folders.Expanded(alpha));
  EXPECT_TRUE(folders.Expanded(folders.FindChild(parent, L"beta")));
  EXPECT_TRUE(folders.Expanded(folders.FindChild(alpha, L"inner")));
  EXPECT_FALSE(folders.Expanded(folders.FindChild(parent, L"gamma")));
  EXPECT_EQ(folders.ChildCaptions(alpha), (std::vector<std::wstring>{L"copy", L"inner"}));
  EXPECT_TRUE(SamePath(list->Directory(), base + L"alpha"));
  EXPECT_GE(FindListItem(list->Handle(), L"copy"), 0);
}

TEST_F(DirTreeTest, InPlaceRenameRefusesInvalidNames) {
  struct Case {
    const wchar_t* typed;
    std::vector<std::wstring> messages;
  } cases[] = {
      {L"a:b", {L"Error - Invalid Directory Name\ra:b"}},
      {L"x*y", {L"Error - Invalid Directory Name\rx*y"}},
      {L"semi;colon", {L"Error - Invalid Directory Name\rsemi;colon"}},
      {L"CON", {L"Error - Invalid Directory Name\rCON"}},
      {L"", {}},  // only a beep
  };
  for (const Case& c : cases) {
    messages.clear();
    Node(L"beta");
    tree->SetFocus();
    PressKey(VK_F2);
    TypeAndPress(c.typed, VK_RETURN);
    EXPECT_EQ(messages, c.messages) << c.typed;
    EXPECT_TRUE(folder.Exists(L"beta")) << c.typed;
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::wstring>{L"alpha", L"beta", L"gamma", L"top.txt"}));
}

TEST_F(DirTreeTest, InPlaceRenameAsksAndRenames) {
  Node(L"beta");
  tree->SetFocus();
  PressKey(VK_F2);
  TypeAndPress(L"kept", VK_RETURN);  // answered No
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Do you want to rename the selected folder\r\r    From  : beta\r    To     : kept");
  EXPECT_TRUE(folder.Exists(L"beta"));
  answers = {IDYES};
  Node(L"beta");
  tree->SetFocus();
  PressKey(VK_F2);
  TypeAndPress(L"Betty", VK_RETURN);
  EXPECT_TRUE(folder.Exists(L"Betty"));
  EXPECT_FALSE(folder.Exists(L"beta"));
  EXPECT_EQ(tree->Folders().Caption(tree->Folders().Selected()), L"Betty");
  EXPECT_TRUE(SamePath(list->Directory(), base + L"Betty"));
}

TEST_F(DirTreeTest, TheShownFolderRenamedInPlaceNeverHoldsTheCurrentDirectory) {
  CurrentDirectoryLog log;
  ASSERT_TRUE(log.hook.Active());
  folder.Create(L"beta\\Blur.8bf");
  folder.Create(L"beta\\notes.txt");
  const std::vector<std::wstring> files{L"Blur.8bf", L"notes.txt"};
  HTREEITEM beta = Node(L"beta");
  tree->SelectPath(base);  // another node selected: the click chooses beta
  ClickNode(beta);
  ASSERT_TRUE(SamePath(list->Directory(), base + L"beta"));
  EXPECT_EQ(Rows(), files);
  ExpectOutside(base + L"beta", log);
  tree->SetFocus();
  PressKey(VK_F2);
  ASSERT_TRUE(Editor());
  ExpectOutside(base + L"beta", log);  // while the new name is typed
  answers = {IDYES};
  TypeAndPress(L"Betty", VK_RETURN);
  EXPECT_EQ(messages.size(), 1u);  // the question
  EXPECT_TRUE(folder.Exists(L"Betty\\Blur.8bf"));
  EXPECT_FALSE(folder.Exists(L"beta"));
  EXPECT_TRUE(SamePath(list->Directory(), base + L"Betty"));
  EXPECT_EQ(Rows(), files);
  ExpectOutside(base + L"beta", log);
  ExpectOutside(base + L"Betty", log);
}

TEST_F(DirTreeTest, RootAndDrivesCannotBeRenamed) {
  ShellFolderTree& folders = tree->Folders();
  TreeView_SelectItem(TreeWindow(), folders.Root());
  tree->SetFocus();
  PressKey(VK_F2);
  EXPECT_FALSE(Editor());
  tree->SetReadOnly(true);
  Node(L"beta");
  PressKey(VK_F2);
  EXPECT_FALSE(Editor());
}

TEST_F(DirTreeTest, NewFolderIsNamedInPlaceWithoutAQuestion) {
  Node(L"gamma");
  tree->SetFocus();
  PressKey('N', false, true);
  EXPECT_TRUE(folder.Exists(L"gamma\\New Folder"));
  TypeAndPress(L"Named", VK_RETURN);
  EXPECT_EQ(messages, std::vector<std::wstring>{});
  EXPECT_TRUE(folder.Exists(L"gamma\\Named"));
  EXPECT_FALSE(folder.Exists(L"gamma\\New Folder"));

  // Where "New Folder" exists already nothing happens.
  CreateDirectoryW((base + L"beta\\New Folder").c_str(), nullptr);
  Node(L"beta");
  tree->NewFolder();
  EXPECT_FALSE(Editor());
  EXPECT_EQ(messages, std::vector<std::wstring>{});

  tree->NewFolder(nullptr, L"bad|name");
  EXPECT_EQ(messages, std::vector<std::wstring>{L"Folder Name contains invalid characters"});
  messages.clear();
  tree->NewFolder(tree->Folders().Root());
  EXPECT_EQ(messages, std::vector<std::wstring>{L"ERROR - Can't add drives"});
}

TEST_F(DirTreeTest, AFolderIsNeverPastedIntoItselfOrItsSubfolder) {
  Node(L"alpha");
  tree->MarkFolder(TTransferMode::tmMove);
  TransferState::Transfer marked = TransferState::Shared().Pending();
  EXPECT_EQ(marked.paths.size(), 1u);
  EXPECT_TRUE(marked.paths.size() == 1 && SamePath(marked.paths[0], base + L"alpha"));
  EXPECT_EQ(marked.mode, TTransferMode::tmMove);
  for (const wchar_t* into : {L"alpha", L"alpha\\inner"}) {
    messages.clear();
    Node(into);
    tree->PasteFolder();
    EXPECT_EQ(messages, std::vector<std::wstring>{L"\"alpha\" cannot be copied or moved into itself !"}) << bv::WideToUtf8(into);
    EXPECT_TRUE(tree->FilesToPaste());  // nothing moved: the cut still stands
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::wstring>{L"alpha", L"beta", L"gamma", L"top.txt"}));
  EXPECT_TRUE(folder.Exists(L"alpha\\inner\\deep"));
  EXPECT_FALSE(folder.Exists(L"alpha\\inner\\alpha"));
}

TEST_F(DirTreeTest, CopyAndPasteAFolder) {
  Node(L"alpha");
  tree->SetFocus();
  PressKey('C', false, true);
  Node(L"beta");
  tree->SetFocus();
  PressKey('V', false, true);
  EXPECT_EQ(messages, std::vector<std::wstring>{});
  EXPECT_TRUE(folder.Exists(L"beta\\alpha\\inner\\two.bin"));
  EXPECT_TRUE(folder.Exists(L"alpha\\one.bin"));
  EXPECT_TRUE(tree->FilesToPaste());  // a copy can be pasted again
  EXPECT_TRUE(SamePath(tree->SelectedPath(), base + L"beta"));
}

TEST_F(DirTreeTest, APasteDoesWhatTheNewestClipboardSaysWhereverItWasMarked) {
  // A file copied in the list, then a folder cut in the tree or in another list, then a paste
  // in the first list: the cut is the newest mark, so the folder moves and the file copied
  // before stays where it was. Nothing the first list saw earlier turns its copy into a move.
  tree->SetBounds(10, 10, 300, 200);
  TOvFilelistView28* other = AddList(10, 220, 300, 210);
  other->SetShowFolders(true);
  other->SetDirectory(base);
  folder.Create(L"beta\\b.txt");
  auto copyTopFile = [&] {
    list->SetDirectory(base);
    Select(FindListItem(list->Handle(), L"top.txt"));
    PressKey('C', false, true);
  };
  auto pasteIntoBeta = [&] {
    list->SetDirectory(base + L"beta\\");
    Select(FindListItem(list->Handle(), L"b.txt"));
    PressKey('V', false, true);
  };
  struct Case {
    const wchar_t* cut;
    bool inTree;  // cut in the tree, otherwise in the other list
  } cases[] = {{L"gamma", true}, {L"alpha", false}};
  for (const Case& c : cases) {
    std::string what = c.inTree ? "cut in the tree" : "cut in another list";
    copyTopFile();
    if (c.inTree) {
      Node(c.cut);
      tree->SetFocus();
    } else {
      other->UpdateFileList();
      Select(FindListItem(other->Handle(), c.cut), other);
    }
    PressKey('X', false, true);
    pasteIntoBeta();
    EXPECT_TRUE(folder.Exists(L"top.txt")) << what;
    EXPECT_FALSE(folder.Exists(L"beta\\top.txt")) << what;
    EXPECT_TRUE(folder.Exists(L"beta\\" + std::wstring(c.cut))) << what;
    EXPECT_FALSE(folder.Exists(c.cut)) << what;
  }
  // The copy as the newest mark: the file is in both folders.
  copyTopFile();
  pasteIntoBeta();
  EXPECT_TRUE(folder.Exists(L"top.txt"));
  EXPECT_TRUE(folder.Exists(L"beta\\top.txt"));
  EXPECT_EQ(messages, std::vector<std::wstring>{});
}

TEST_F(DirTreeTest, DeleteFolderFromTheMenuRemovesItsNodeAndShowsTheParent) {
  // A real right click and the item's access key; the shell asks, and under Wine it asks again
  // whether to delete what cannot go to the trash: every question is answered yes.
  // The list shows the folder (the right click chooses it) and never holds it as the current
  // directory, which the platform would refuse to remove.
  CurrentDirectoryLog log;
  ASSERT_TRUE(log.hook.Active());
  CreateDirectoryW((base + L"gamma\\sub").c_str(), nullptr);
  folder.Create(L"gamma\\sub\\note.txt", "n");
  HTREEITEM gamma = Node(L"gamma");
  ASSERT_TRUE(gamma);
  HTREEITEM parent = tree->Folders().Parent(gamma);
  DialogAnswer yes(IDYES, 4000, 2);
  ChooseMenuItem(gamma, 'D');  // "&Delete Folder"
  EXPECT_GE(yes.AnsweredCount(), 1);
  Pump(100);
  EXPECT_EQ(messages, std::vector<std::wstring>{});
  EXPECT_EQ(GetFileAttributesW((base + L"gamma").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(tree->Folders().FindChild(parent, L"gamma"), nullptr);
  EXPECT_EQ(tree->Folders().Selected(), parent);
  EXPECT_TRUE(SamePath(tree->SelectedPath(), base));
  EXPECT_TRUE(SamePath(list->Directory(), base));
  EXPECT_EQ(FindListItem(list->Handle(), L"gamma"), -1);
  ExpectOutside(base + L"gamma", log);
  // What went to the trash is taken out of it again.
  wchar_t home[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"WINEHOMEDIR", home, MAX_PATH)) {
    std::wstring trash = home;
    if (trash.rfind(L"\\??\\", 0) == 0) trash.erase(0, 4);
    trash = bv::IncludeTrailingBackslash(trash) + L".local\\share\\Trash\\";
    SHFILEOPSTRUCTW op{};
    std::wstring from = trash + L"files\\gamma" + std::wstring(1, L'\0');
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationW(&op);
    DeleteFileW((trash + L"info\\gamma.trashinfo").c_str());
  }
}

TEST_F(DirTreeTest, TreeSizeOfAFolder) {
  Node(L"alpha");
  tree->ShowTreeSize();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"===== TREE SIZE =====\r\rFolder \"alpha\"\rand all its Sub-Folders \r =  1,600 Bytes\r"
                         L"     (i.e. 1.56 KB )");
  messages.clear();
  Node(L"gamma");
  tree->ShowTreeSize();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(L" =  0 Bytes\r     (i.e. 0.00 KB )"), std::wstring::npos) << messages[0];
}

TEST_F(DirTreeTest, MenuItemsFollowTheSelectionAndTheLanguage) {
  EmptyTheClipboard();
  TOvDirTree21PopUp& menu = tree->PopUpMenu();
  auto enabled = [&](int tag) { return !(GetMenuState(menu.Handle(), static_cast<UINT>(tag), MF_BYCOMMAND) & MF_GRAYED); };
  TreeView_SelectItem(TreeWindow(), tree->Folders().Root());
  menu.UpdateEnabling();
  EXPECT_FALSE(enabled(1));
  EXPECT_TRUE(enabled(9));
  EXPECT_TRUE(enabled(10));
  EXPECT_FALSE(enabled(11));
  Node(L"alpha");
  menu.UpdateEnabling();
  for (int tag : {1, 2, 3, 4, 5, 7, 11}) EXPECT_TRUE(enabled(tag)) << tag;
  EXPECT_FALSE(enabled(6));
  tree->MarkFolder(TTransferMode::tmCopy);
  menu.UpdateEnabling();
  EXPECT_TRUE(enabled(6));
  tree->MarkFolder(TTransferMode::tmMove);
  Node(L"beta");
  tree->PasteFolder();
  menu.UpdateEnabling();
  EXPECT_TRUE(folder.Exists(L"beta\\alpha"));
  EXPECT_FALSE(enabled(6));  // what was moved is no longer offered, until something is marked again

  wchar_t caption[64] = {};
  GetMenuStringW(menu.Handle(), 1, caption, 64, MF_BYCOMMAND);
  EXPECT_STREQ(caption, L"&New Folder");
  tree->SetPopUpMenuEnabled(false);
  tree->SetLanguage(TLanguage::lnGerman);
  EXPECT_TRUE(tree->PopUpMenuEnabled());
  GetMenuStringW(menu.Handle(), 1, caption, 64, MF_BYCOMMAND);
  EXPECT_STREQ(caption, L"&Neuer Ordner");
  tree->SetPopUpMenuEnabled(false);
  tree->SetLanguage(TLanguage::lnGerman);  // the same language again changes nothing
  EXPECT_FALSE(tree->PopUpMenuEnabled());
}

TEST_F(DirTreeTest, DraggingTheShownFolderOntoAnotherMovesIt) {
  CurrentDirectoryLog log;
  ASSERT_TRUE(log.hook.Active());
  folder.Create(L"gamma\\g.txt");
  HTREEITEM gamma = Node(L"gamma");
  tree->ChooseNode(gamma);  // the list shows it
  ASSERT_TRUE(SamePath(list->Directory(), base + L"gamma"));
  HTREEITEM beta = tree->Folders().FindChild(tree->Folders().Parent(gamma), L"beta");
  ASSERT_TRUE(beta);
  RECT from{}, to{};
  TreeView_GetItemRect(TreeWindow(), gamma, &from, TRUE);
  TreeView_GetItemRect(TreeWindow(), beta, &to, TRUE);
  POINT start{(from.left + from.right) / 2, (from.top + from.bottom) / 2};
  POINT end{(to.left + to.right) / 2, (to.top + to.bottom) / 2};
  ClientToScreen(TreeWindow(), &start);
  ClientToScreen(TreeWindow(), &end);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, start.x, start.y);
  Pump(30);
  // Press and the first moves go in together: the tree view follows the pressed button in a loop
  // of its own until the mouse has moved far enough to start a drag.
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 6; ++step)
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, start.x + (end.x - start.x) * step / 6,
              start.y + (end.y - start.y) * step / 6);
  Pump(100);
  SendMouse(MOUSEEVENTF_LEFTUP);
  Pump(100);
  EXPECT_TRUE(folder.Exists(L"beta\\gamma\\g.txt"));
  EXPECT_FALSE(folder.Exists(L"gamma"));
  EXPECT_TRUE(SamePath(list->Directory(), base + L"beta"));
  ExpectOutside(base + L"gamma", log);
  ExpectOutside(base + L"beta\\gamma", log);
}

TEST_F(DirTreeTest, MenuItemsCarryTheirPictures) {
  TOvDirTree21PopUp& menu = tree->PopUpMenu();
  HMENU handle = menu.Handle();
  std::vector<UINT> withPicture, withoutPicture;
  for (int i = 0; i < GetMenuItemCount(handle); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_BITMAP | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(handle, static_cast<UINT>(i), TRUE, &info));
    if (info.fType & MFT_SEPARATOR) continue;
    HBITMAP picture = info.hbmpItem == HBMMENU_CALLBACK ? menu.Pictures().PictureOf(info.dwItemData) : nullptr;
    BITMAP size{};
    if (picture && GetObjectW(picture, sizeof(size), &size) && size.bmWidth == 16 && size.bmHeight == 16)
      withPicture.push_back(info.wID);
    else
      withoutPicture.push_back(info.wID);
  }
  EXPECT_EQ(withPicture, (std::vector<UINT>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(withoutPicture, std::vector<UINT>{});

  // The tree, owner of the open menu, measures and draws them.
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA;
  GetMenuItemInfoW(handle, 8, FALSE, &info);
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemData = info.dwItemData;
  SendMessageW(TreeWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  EXPECT_EQ(measure.itemWidth, 16u);
  EXPECT_EQ(measure.itemHeight, 16u);
}

TEST_F(DirTreeTest, FolderContentsListShowsItsHintWhenTheTreeShowsHints) {
  // Quick hints that stay up; the application's own pauses come back afterwards.
  struct HintSettings {
    int pause = Application->HintPause(), hidePause = Application->HintHidePause();
    bool show = Application->ShowHint();
    ~HintSettings() {
      Application->SetHintPause(pause);
      Application->SetHintHidePause(hidePause);
      Application->SetShowHint(show);
    }
  } saved;
  Application->SetHintPause(100);
  Application->SetHintHidePause(0);
  Application->SetShowHint(true);
  auto moveTo = [](HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
    Pump(20);
  };
  auto hintText = [] {
    HWND hint = Application->HintWindow().Handle();
    for (int waited = 0; waited < 1500 && !(hint && IsWindowVisible(hint)); waited += 10) {
      Pump(10);
      hint = Application->HintWindow().Handle();
    }
    wchar_t text[128] = {};
    if (hint && IsWindowVisible(hint)) GetWindowTextW(hint, text, 128);
    return std::wstring(text);
  };
  for (bool treeShowsHints : {true, false}) {
    tree->SetShowHint(treeShowsHints);
    Node(L"alpha");
    tree->ShowFolderContents();
    ASSERT_TRUE(tree->FolderContents());
    HWND list = tree->FolderContents()->ListWindow();
    RECT client{};
    GetClientRect(list, &client);
    moveTo(list, client.right + 200, client.bottom / 2);  // away, over the linked list
    moveTo(list, client.right / 2, client.bottom / 2);
    EXPECT_EQ(hintText(), treeShowsHints ? L"LeftClick - Select\rDblClick  - Open" : L"") << treeShowsHints;
  }
}

TEST_F(DirTreeTest, FolderContentsListsThePlainFilesAndOkChoosesOne) {
  folder.Create(L"alpha\\b.txt", "b");
  folder.Create(L"alpha\\A.dat", "a");
  std::vector<std::wstring> fileChanges;
  tree->OnFileChange = [&](TObject*, const std::wstring& file) { fileChanges.push_back(file); };
  tree->SetColor(MakeColor(0xF0, 0xE8, 0xC0));
  ShellFolderTree& folders = tree->Folders();
  HTREEITEM alpha = Node(L"alpha");
  ChooseMenuItem(alpha, 'F');  // "&Folder Contents"
  TOvDirTree21Contents* contents = tree->FolderContents();
  ASSERT_TRUE(contents);
  HWND window = contents->Handle();
  wchar_t caption[128] = {};
  GetWindowTextW(window, caption, 128);
  EXPECT_STREQ(caption, L"Files in \" ..\\alpha \"");
  EXPECT_EQ(contents->FileNames(), (std::vector<std::wstring>{L"A.dat", L"b.txt", L"one.bin"}));
  EXPECT_EQ(ListView_GetBkColor(contents->ListWindow()), RGB(0xF0, 0xE8, 0xC0));
  EXPECT_FALSE(folders.Expanded(folders.Root()));

  // Docked: a child filling the tree, a tool-window caption without border icons, the OK button
  // 60 x 22 at the lower right.
  EXPECT_EQ(GetParent(window), TreeWindow());
  RECT docked{}, client{};
  GetWindowRect(window, &docked);
  GetClientRect(TreeWindow(), &client);
  MapWindowPoints(TreeWindow(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_TRUE(EqualRect(&docked, &client));
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE), exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  RECT ok{}, inside{};
  GetWindowRect(contents->OkButtonWindow(), &ok);
  GetClientRect(window, &inside);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&inside), 2);
  EXPECT_EQ(ok.right - ok.left, 60);
  EXPECT_EQ(ok.bottom - ok.top, 22);
  EXPECT_EQ(ok.right, inside.right);
  EXPECT_EQ(ok.bottom, inside.bottom);
  RECT listRect{};
  GetWindowRect(contents->ListWindow(), &listRect);
  EXPECT_EQ(listRect.bottom, inside.bottom - 22);

  // A real click on a file and on OK.
  HWND files = contents->ListWindow();
  int row = FindListItem(files, L"b.txt");
  ASSERT_GE(row, 0);
  POINT centre = ListItemCentre(files, row);
  ClickAt(files, centre.x, centre.y);
  ClickAt(contents->OkButtonWindow(), 30, 11);
  Pump(50);
  EXPECT_EQ(fileChanges, std::vector<std::wstring>{base + L"alpha\\b.txt"});
  EXPECT_EQ(tree->SelectedFile(), base + L"alpha\\b.txt");
  EXPECT_EQ(tree->FolderContents(), nullptr);
  EXPECT_FALSE(IsWindow(window));
  ASSERT_TRUE(folders.Selected());
  EXPECT_TRUE(SamePath(folders.NodePath(folders.Selected()), base + L"alpha"));
  EXPECT_TRUE(folders.Expanded(folders.Root()));

  // OK with no file chosen gives an empty file.
  ChooseMenuItem(folders.Selected(), 'F');
  ASSERT_TRUE(tree->FolderContents());
  window = tree->FolderContents()->Handle();
  ClickAt(tree->FolderContents()->OkButtonWindow(), 30, 11);
  Pump(50);
  EXPECT_EQ(fileChanges, (std::vector<std::wstring>{base + L"alpha\\b.txt", L""}));
  EXPECT_EQ(tree->SelectedFile(), L"");
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(SamePath(tree->SelectedPath(), base + L"alpha"));
}

TEST_F(DirTreeTest, FolderContentsOfADriveAndNotOfTheRoot) {
  std::wstring drive = base.substr(0, 3);
  tree->SelectPath(drive);
  tree->ShowFolderContents();
  ASSERT_TRUE(tree->FolderContents());
  wchar_t caption[128] = {};
  GetWindowTextW(tree->FolderContents()->Handle(), caption, 128);
  EXPECT_EQ(std::wstring(caption), L"Files in \" " + drive + L" \"");
  tree->FolderContents()->OnOk(L"");
  Pump(50);
  EXPECT_FALSE(tree->FolderContents());
  EXPECT_TRUE(SamePath(tree->SelectedPath(), drive));

  TreeView_SelectItem(TreeWindow(), tree->Folders().Root());
  tree->ShowFolderContents();
  EXPECT_FALSE(tree->FolderContents());
}

namespace {

// The shell's "open" as the code under test asks for it while a ShellOpenWatch lives.
struct ShellOpenCall {
  std::wstring verb, file;
  bool contentsVisible = false;
};
std::vector<ShellOpenCall>* shellOpenCalls = nullptr;
HWND watchedContents = nullptr;

HINSTANCE WINAPI WatchedShellExecute(HWND, const wchar_t* verb, const wchar_t* file, const wchar_t*, const wchar_t*, int) {
  shellOpenCalls->push_back({verb ? verb : L"", file ? file : L"", IsWindowVisible(watchedContents) != FALSE});
  return reinterpret_cast<HINSTANCE>(42);  // success, nothing started
}

struct ShellOpenWatch {
  std::vector<ShellOpenCall> calls;
  ImportHook hook{L"shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(&WatchedShellExecute)};
  ShellOpenWatch() { shellOpenCalls = &calls; }
  ~ShellOpenWatch() { shellOpenCalls = nullptr; }
};

}  // namespace

TEST_F(DirTreeTest, DoubleClickInFolderContentsOpensTheFileWhileTheWindowIsHidden) {
  ShellOpenWatch watch;
  ASSERT_TRUE(watch.hook.Active());
  Node(L"alpha");
  tree->ShowFolderContents();
  TOvDirTree21Contents* contents = tree->FolderContents();
  ASSERT_TRUE(contents);
  watchedContents = contents->Handle();
  HWND files = contents->ListWindow();
  POINT centre = ListItemCentre(files, FindListItem(files, L"one.bin"));
  ClickAt(files, centre.x, centre.y, true);
  ASSERT_EQ(watch.calls.size(), 1u);
  EXPECT_EQ(watch.calls[0].verb, L"Open");
  EXPECT_EQ(watch.calls[0].file, base + L"alpha\\one.bin");
  EXPECT_FALSE(watch.calls[0].contentsVisible);
  EXPECT_TRUE(IsWindowVisible(watchedContents));
  EXPECT_EQ(tree->FolderContents(), contents);  // still open, nothing chosen yet
  EXPECT_EQ(tree->SelectedFile(), L"");
  watchedContents = nullptr;
}
