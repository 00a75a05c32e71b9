// See ShellFolderTree.h.
#include "filelist/ShellFolderTree.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "filelist/DirTreeNodes.h"
#include "filelist/FindFileEnumerator.h"
#include "framework/Handles.h"
#include "framework/Strings.h"

namespace {

// Indexes into the system image list; both stay 0 when a lookup fails.
struct ShellIcons {
  int normal = 0;
  int open = 0;
};

// The open picture falls back to the normal one when the shell gives none, so a node never
// switches to index 0 on expanding.
ShellIcons IconsOfPath(const std::wstring& path, DWORD extraFlags = 0) {
  ShellIcons icons;
  SHFILEINFOW info{};
  if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON | extraFlags))
    icons.normal = info.iIcon;
  info = {};
  icons.open = SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info),
                              SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON | extraFlags)
                   ? info.iIcon
                   : icons.normal;
  return icons;
}

// The plain folder pictures, asked once: every folder node shows them.
const ShellIcons& FolderIcons() {
  // A function-local static, initialised on first use and only once. SHGFI_USEFILEATTRIBUTES makes
  // the shell answer from FILE_ATTRIBUTE_DIRECTORY alone, so the name "folder" need not exist on
  // disk.
  static const ShellIcons icons = [] {
    ShellIcons found;
    SHFILEINFOW info{};
    const DWORD flags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES;
    if (SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info), flags)) found.normal = info.iIcon;
    info = {};
    found.open = SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info), flags | SHGFI_OPENICON)
                     ? info.iIcon
                     : found.normal;
    return found;
  }();
  return icons;
}

// Keeps the system's "insert a disk" box away while removable drives are listed.
class QuietDriveErrors {
 public:
  // SetErrorMode returns the mode it replaces; the destructor puts that mode back when the scope
  // ends, also when an exception leaves it.
  QuietDriveErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~QuietDriveErrors() { SetErrorMode(previous_); }

 private:
  UINT previous_;
};

constexpr uint32_t kDefaultFolderMask = 0x97;  // FolderFilterMask of the default FolderType

}  // namespace

// By default only subfolders that pass IsListableSubfolder with the default mask become nodes,
// both in ListChildren and in the check for a child button.
ShellFolderTree::ShellFolderTree()
    : filter_([](const std::wstring& name, uint32_t attributes) {
        return dirtree::IsListableSubfolder(name, attributes, kDefaultFolderMask);
      }) {}

ShellFolderTree::~ShellFolderTree() = default;

// An enumerator set from outside wins. Otherwise one FindFileEnumerator is made on first use and
// kept for later listings.
DirectoryEnumerator& ShellFolderTree::Enumerator() {
  if (enumerator_) return *enumerator_;
  if (!platformEnumerator_) platformEnumerator_ = std::make_unique<FindFileEnumerator>();
  return *platformEnumerator_;
}

// A null handle detaches the tree. The path "C:\\" serves only to get the system small-icon list,
// whose indexes IconsOfPath and FolderIcons return.
void ShellFolderTree::Attach(HWND tree) {
  tree_ = tree;
  if (!tree_) return;
  SHFILEINFOW info{};
  auto images = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (images) TreeView_SetImageList(tree_, images, TVSIL_NORMAL);
}

// The caption is copied because pszText is not const; the control copies the text during the
// insert. A null parent means a top-level item. cChildren shows the expand button before any child
// is listed.
HTREEITEM ShellFolderTree::AddNode(HTREEITEM parent, const std::wstring& caption, int image, int selectedImage,
                                   bool hasChildren) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  std::wstring text = caption;
  insert.item.pszText = text.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.cChildren = hasChildren ? 1 : 0;
  return TreeView_InsertItem(tree_, &insert);
}

// Clears the whole tree and adds one root, captioned with the shell's display name for the drives
// folder. It falls back to kRootPath and image 0 when that lookup fails. Drives are added only
// when asked.
HTREEITEM ShellFolderTree::Rebuild(bool withDrives) {
  if (!tree_) return nullptr;
  TreeView_DeleteAllItems(tree_);
  std::wstring caption = dirtree::kRootPath;
  int icon = 0;
  LPITEMIDLIST drives = nullptr;
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives))) {
    UniqueItemIdList item(drives);
    SHFILEINFOW info{};
    if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item.get()), 0, &info, sizeof(info),
                       SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) {
      if (info.szDisplayName[0]) caption = info.szDisplayName;
      icon = info.iIcon;
    }
  }
  HTREEITEM root = AddNode(nullptr, caption, icon, icon, true);
  if (withDrives) EnsureDrives();
  return root;
}

HTREEITEM ShellFolderTree::Root() const { return tree_ ? TreeView_GetRoot(tree_) : nullptr; }

// The root's children are the drives, so any child at all means EnsureDrives has already run.
bool ShellFolderTree::HasDrives() const {
  HTREEITEM root = Root();
  return root && TreeView_GetChild(tree_, root);
}

// Runs once per rebuild: it returns when the root already has children. Bit i of GetLogicalDrives
// is drive letter A plus i, so a mask of 0b100 adds only C. The remote flags are refreshed here
// for IsRemoteDrive.
void ShellFolderTree::EnsureDrives() {
  HTREEITEM root = Root();
  if (!root || HasDrives()) return;
  QuietDriveErrors quiet;
  remote_.fill(false);
  DWORD present = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(present & (1u << i))) continue;
    wchar_t letter = static_cast<wchar_t>(L'A' + i);
    std::wstring path{letter, L':', L'\\'};
    remote_[static_cast<size_t>(i)] = GetDriveTypeW(path.c_str()) == DRIVE_REMOTE;
    SHFILEINFOW info{};
    // The result is ignored: when the call fails, the zeroed info leaves an empty display name for
    // DriveCaption.
    SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME);
    ShellIcons icons = IconsOfPath(path);
    AddNode(root, dirtree::DriveCaption(letter, info.szDisplayName), icons.normal, icons.open, true);
  }
}

// Case-insensitive. Anything outside A to Z answers false, as does any drive not flagged by the
// last EnsureDrives.
bool ShellFolderTree::IsRemoteDrive(wchar_t letter) const {
  letter = static_cast<wchar_t>(towupper(letter));
  return letter >= L'A' && letter <= L'Z' && remote_[static_cast<size_t>(letter - L'A')];
}

// Decides only whether a node gets an expand button; the folder's children are listed later, when
// it expands.
bool ShellFolderTree::HasListableSubfolder(const std::wstring& folder) {
  // The enumerator cannot stop early; the folder is read once and the first hit is enough.
  bool found = false;
  Enumerator().Enumerate(dirtree::JoinNodePath(folder, L"*.*"), [&](const FoundItem& item) {
    if (!found && filter_(item.name, item.attributes)) found = true;
  });
  return found;
}

// Levels below 1 are the root, or no node, whose children come from EnsureDrives. A node that
// already has children was listed before, so each node is listed only once. Clearing the mark
// first removes the button from a folder with no listable subfolders.
bool ShellFolderTree::ListChildren(HTREEITEM node) {
  int level = Level(node);
  if (level < 1 || TreeView_GetChild(tree_, node)) return false;
  std::wstring path = NodePath(node);
  if (path.empty()) return false;
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  QuietDriveErrors quiet;
  SetHasChildrenMark(node, false);
  std::vector<std::wstring> names;
  Enumerator().Enumerate(dirtree::JoinNodePath(path, L"*.*"), [&](const FoundItem& item) {
    if (filter_(item.name, item.attributes)) names.push_back(item.name);
  });
  // On a remote drive every subfolder gets a button without reading it, which saves one network
  // listing per child. A remote child with no subfolders loses its button when it is expanded.
  bool remote = IsRemoteDrive(path[0]);
  const ShellIcons& icons = FolderIcons();
  for (const std::wstring& name : names) {
    bool hasChildren = remote || HasListableSubfolder(dirtree::JoinNodePath(path, name));
    AddNode(node, name, icons.normal, icons.open, hasChildren);
  }
  TreeView_SortChildren(tree_, node, FALSE);
  SetCursor(previous);
  return true;
}

// Collapsing does nothing; expanding lists the node's children the first time it opens.
void ShellFolderTree::OnItemExpanding(const NMTREEVIEWW& info) {
  if (info.action & TVE_EXPAND) ListChildren(info.itemNew.hItem);
}

void ShellFolderTree::SetHasChildrenMark(HTREEITEM node, bool value) {
  TVITEMW item{};
  item.mask = TVIF_CHILDREN | TVIF_HANDLE;
  item.hItem = node;
  item.cChildren = value ? 1 : 0;
  TreeView_SetItem(tree_, &item);
}

bool ShellFolderTree::HasChildrenMark(HTREEITEM node) const {
  TVITEMW item{};
  item.mask = TVIF_CHILDREN | TVIF_HANDLE;
  item.hItem = node;
  return TreeView_GetItem(tree_, &item) && item.cChildren != 0;
}

bool ShellFolderTree::Expanded(HTREEITEM node) const {
  return node && (TreeView_GetItemState(tree_, node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

HTREEITEM ShellFolderTree::Selected() const { return tree_ ? TreeView_GetSelection(tree_) : nullptr; }

// Counts ancestors: the root is 0, a drive 1, and a folder on a drive 2 or more.
int ShellFolderTree::Level(HTREEITEM node) const {
  if (!node || !tree_) return -1;
  int level = 0;
  for (HTREEITEM up = TreeView_GetParent(tree_, node); up; up = TreeView_GetParent(tree_, up)) ++level;
  return level;
}

HTREEITEM ShellFolderTree::Parent(HTREEITEM node) const { return node ? TreeView_GetParent(tree_, node) : nullptr; }

// Captions longer than MAX_PATH characters come back truncated, and a failed lookup gives an empty
// string.
std::wstring ShellFolderTree::Caption(HTREEITEM node) const {
  if (!node) return {};
  wchar_t text[MAX_PATH + 1] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_HANDLE;
  item.hItem = node;
  item.pszText = text;
  item.cchTextMax = MAX_PATH;
  return TreeView_GetItem(tree_, &item) ? std::wstring(text) : std::wstring();
}

// The captions are collected leaf first. For root > drive > Windows > System32 that gives
// [System32, Windows, drive caption, root caption]; the root is dropped, the drive caption becomes
// the start of the path, and rbegin()+1 then adds Windows and System32 in that order.
std::wstring ShellFolderTree::NodePath(HTREEITEM node) const {
  std::vector<std::wstring> names;
  for (HTREEITEM up = node; up; up = TreeView_GetParent(tree_, up)) names.push_back(Caption(up));
  if (names.size() < 2) return {};  // the root (or no node)
  names.pop_back();                 // the root
  std::wstring path = dirtree::DrivePathOfCaption(names.back());
  if (path.empty()) return {};
  for (auto name = names.rbegin() + 1; name != names.rend(); ++name) path = dirtree::JoinNodePath(path, *name);
  return path;
}

std::vector<HTREEITEM> ShellFolderTree::Children(HTREEITEM node) const {
  std::vector<HTREEITEM> children;
  if (!node) return children;
  for (HTREEITEM child = TreeView_GetChild(tree_, node); child; child = TreeView_GetNextSibling(tree_, child))
    children.push_back(child);
  return children;
}

std::vector<std::wstring> ShellFolderTree::ChildCaptions(HTREEITEM node) const {
  std::vector<std::wstring> captions;
  for (HTREEITEM child : Children(node)) captions.push_back(Caption(child));
  return captions;
}

// The children sit one level below the node, and that level tells NodeElement how to read each
// caption. The first match wins.
HTREEITEM ShellFolderTree::FindChild(HTREEITEM node, const std::wstring& element) const {
  int level = Level(node) + 1;
  for (HTREEITEM child : Children(node))
    if (dirtree::ElementMatches(dirtree::NodeElement(Caption(child), level), element)) return child;
  return nullptr;
}

// Returns the deepest node reached. complete stays true only when every element matched, and an
// empty path gives the root. Each step lists the current node's children first, so following a
// path reads each folder along it that was never listed.
HTREEITEM ShellFolderTree::FollowPath(const std::wstring& path, bool& complete,
                                      const std::function<void(HTREEITEM)>& each) {
  HTREEITEM current = Root();
  complete = current != nullptr;
  if (!current || path.empty()) return current;
  for (const std::wstring& element : dirtree::PathElements(bv::IncludeTrailingBackslash(path))) {
    ListChildren(current);
    HTREEITEM child = FindChild(current, element);
    if (!child) {
      complete = false;
      break;
    }
    current = child;
    if (each) each(current);
  }
  return current;
}

// Only an existing directory is followed. Collapsing the root first leaves only the branch to the
// path open. Each node on the way is selected and expanded, so the deepest node reached ends up
// selected and scrolled into view.
HTREEITEM ShellFolderTree::SelectPath(const std::wstring& path) {
  if (path.size() < 2 || !tree_) return nullptr;
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  HTREEITEM root = Root();
  if (!root) root = Rebuild(false);
  EnsureDrives();
  TreeView_Expand(tree_, root, TVE_COLLAPSE);
  bool complete = false;
  HTREEITEM current = FollowPath(path, complete, [this](HTREEITEM node) {
    TreeView_SelectItem(tree_, node);
    ListChildren(node);
    TreeView_Expand(tree_, node, TVE_EXPAND);
  });
  TreeView_EnsureVisible(tree_, current);
  return current;
}

// Paths are saved instead of item handles because a rebuild invalidates the handles. An open root
// is saved as the empty path, which FollowPath maps back to the root.
ShellFolderTree::View ShellFolderTree::SaveView() const {
  View view;
  if (!tree_) return view;
  // Every open node, also one inside a closed one: the tree view keeps it open for when its
  // parent opens again.
  std::vector<HTREEITEM> pending;
  if (HTREEITEM root = Root()) pending.push_back(root);
  while (!pending.empty()) {
    HTREEITEM node = pending.back();
    pending.pop_back();
    if (Expanded(node)) view.open.push_back(NodePath(node));
    std::vector<HTREEITEM> children = Children(node);
    // Children are pushed in reverse so they pop in order: the walk is top to bottom, a parent
    // before its children.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  if (HTREEITEM selected = Selected()) view.selected = NodePath(selected);
  if (HTREEITEM top = TreeView_GetFirstVisible(tree_)) view.top = NodePath(top);
  return view;
}

// An open path whose folder no longer exists is skipped. The selection goes to the deepest node
// still reached. The top node is restored only when its whole path matched.
void ShellFolderTree::RestoreView(const View& view) {
  if (!tree_) return;
  bool complete = false;
  for (const std::wstring& path : view.open) {
    HTREEITEM node = FollowPath(path, complete);
    if (!complete) continue;
    ListChildren(node);
    TreeView_Expand(tree_, node, TVE_EXPAND);
  }
  if (view.selected) TreeView_SelectItem(tree_, FollowPath(*view.selected, complete));
  if (view.top) {
    HTREEITEM top = FollowPath(*view.top, complete);
    if (complete) TreeView_Select(tree_, top, TVGN_FIRSTVISIBLE);
  }
}
