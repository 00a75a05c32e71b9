// See OvDirTree21.h.
#include "filelist/OvDirTree21.h"

#include <shellapi.h>
#include <windowsx.h>

#include "filelist/DirTreeNodes.h"
#include "filelist/FileNames.h"
#include "filelist/FindFileEnumerator.h"
#include "filelist/NetPathDlg.h"
#include "filelist/OvDirTree21Contents.h"
#include "filelist/OvDirTree21PopUp.h"
#include "filelist/OvFilelistView28.h"
#include "filelist/ShellChangeNotifier.h"
#include "filelist/WaitCursor.h"
#include "framework/Application.h"
#include "framework/Messages.h"
#include "framework/Strings.h"

namespace {

// Shared by every tree in the process. It stays empty until SetNetworkDriveDialog sets it. While
// it holds a function, ConnectNetworkDrive and DisconnectNetworkDrive call it instead of
// TNetPathDlg, and the tree is not rebuilt afterwards.
TOvDirTree21::NetworkDriveDialog networkDriveDialog;

// True only when the path names a directory. A missing path, or one that names a plain file, gives
// false.
bool FolderExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Both sides lose a trailing backslash before bv::SameText compares them, so "C:\Temp\" and
// "C:\Temp" count as one folder.
bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return bv::SameText(bv::ExcludeTrailingBackslash(a), bv::ExcludeTrailingBackslash(b));
}

// GetLocaleInfoW counts the terminating null, so a result above 1 means at least one character
// came back. A failure (0, for instance a value longer than the 16-character buffer) or an empty
// value (1) gives `fallback`. For example, a thousands separator "," returns 2 and is used as it
// is.
std::wstring LocaleText(LCTYPE type, const wchar_t* fallback) {
  wchar_t text[16] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 16) > 1 ? std::wstring(text) : std::wstring(fallback);
}

}  // namespace

// The function-local static registers the published properties once, on the first call. Each name
// is bound to its getter and setter, and FolderType and Language are published as ordinals of
// their own types.
const ClassInfo& TOvDirTree21::StaticClass() {
  using L = TOvDirTree21;
  static const ClassInfo& info = RegisterClassInfo(
      ClassBuilder<L>(L"TOvDirTree21", &TWinControl::StaticClass())
          .String(L"About", &L::About, &L::SetAbout)
          .Boolean(L"DragDropEnabled", &L::DragDropEnabled, &L::SetDragDropEnabled)
          .Ordinal(L"FolderType", FileTypeSetType(), &L::FolderType, &L::SetFolderType)
          .Ordinal(L"Language", LanguageType(), &L::Language, &L::SetLanguage)
          .Boolean(L"PopUpMenuEnabled", &L::PopUpMenuEnabled, &L::SetPopUpMenuEnabled)
          .Boolean(L"ReadOnly", &L::ReadOnly, &L::SetReadOnly)
          .String(L"SelectedFile", &L::SelectedFile, &L::SetSelectedFile)
          .String(L"SelectedPath", &L::SelectedPath, &L::SetSelectedPath)
          .Build());
  return info;
}

void TOvDirTree21::SetNetworkDriveDialog(NetworkDriveDialog dialog) { networkDriveDialog = std::move(dialog); }

// operations_ gets three callbacks that read the tree each time they run. The texts follow
// language_ as it is when a call happens, so a later SetLanguage changes them. SetFolderType
// installs the default folder filter on folders_. The notifier's callback goes to OnShellChange,
// which does nothing until the window exists.
TOvDirTree21::TOvDirTree21(TComponent* owner)
    : TWinControl(owner),
      operations_({[this] { return OwnerWindow(); },
                   [this](const std::wstring& text, UINT flags) { ShowMessage(text, flags); },
                   [this]() -> const FileListTexts& { return TextsOf(language_); }}) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 180, 120);
  SetFolderType(folderType_);
  notifier_ = std::make_unique<ShellChangeNotifier>(
      ShellChangeNotifier::kFolderEvents, [this](const std::vector<ShellChangeNotifier::Change>&) { OnShellChange(); });
}

TOvDirTree21::~TOvDirTree21() {
  // A list linked to this tree lets go now: a plain delete runs this body before the base
  // class tells the components that asked, and by then the pair would be gone.
  if (fileList_ && fileList_->DirTree() == this) fileList_->SetDirTree(nullptr);
  // Both are released here in the body, before the base class destructor runs: first the
  // folder-contents window, then the notifier whose callback calls OnShellChange.
  contents_.reset();
  notifier_.reset();
  // Without this the list would keep this freed tree on its list of components to notify.
  if (fileList_) fileList_->RemoveFreeNotification(this);
}

// The window is a superclassed tree view. TVS_EDITLABELS is set only when the tree is not
// read-only; SetReadOnly changes that bit on a window that already exists.
void TOvDirTree21::CreateParams(CreateParamsRecord& p) {
  TWinControl::CreateParams(p);
  p.superclassOf = WC_TREEVIEWW;
  p.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER;
  if (!readOnly_) p.style |= TVS_EDITLABELS;
}

void TOvDirTree21::CreateWindowDone() {
  TWinControl::CreateWindowDone();
  // folders_ must be attached to the new window before any rebuild, since every rebuild works on
  // that window's nodes.
  folders_.Attach(Handle());
  if (IsLoading()) {
    folders_.Rebuild(false);  // the drives follow when loading completes
    return;
  }
  RebuildTree();
  // Expanding the root shows the drives at once.
  TreeView_Expand(Handle(), folders_.Root(), TVE_EXPAND);
}

// These are the drives that CreateWindowDone put off while loading. With no window yet,
// CreateWindowDone adds them later.
void TOvDirTree21::Loaded() {
  TWinControl::Loaded();
  if (!HandleAllocated()) return;
  RebuildTree();
  TreeView_Expand(Handle(), folders_.Root(), TVE_EXPAND);
}

// ---------------------------------------------------------------------------------------------
// Properties

void TOvDirTree21::SetSelectedPath(const std::wstring& value) {
  // This only stores the text. The tree's selection, the linked list and OnDirChange stay as they
  // are; SelectPath does those. A value that bv::SameText matches with the stored one leaves the
  // stored text unchanged.
  if (!bv::SameText(value, selectedPath_)) selectedPath_ = value;
}

void TOvDirTree21::SetSelectedFile(const std::wstring& value) {
  if (!bv::SameText(value, selectedFile_)) selectedFile_ = value;
}

// FreeNotification makes the list call Notification when it is freed, which clears fileList_. An
// empty selectedPath_ leaves the new list's folder as it is.
void TOvDirTree21::SetFileList(TOvFilelistView28* list) {
  if (fileList_ == list) return;
  if (fileList_) fileList_->RemoveFreeNotification(this);
  fileList_ = list;
  if (!fileList_) return;
  fileList_->FreeNotification(this);
  if (!selectedPath_.empty()) fileList_->SetDirectory(selectedPath_);
}

void TOvDirTree21::SetFolderType(TFileType value) {
  folderType_ = value;
  // The mask is computed once and copied into the filter, so the filter never reads folderType_
  // again.
  uint32_t mask = dirtree::FolderFilterMask(value);
  folders_.SetFilter([mask](const std::wstring& name, uint32_t attributes) {
    return dirtree::IsListableSubfolder(name, attributes, mask);
  });
}

void TOvDirTree21::SetLanguage(TLanguage value) {
  // lnSysDefault resolves to a concrete language, so language_ never holds lnSysDefault through
  // this setter. A second call with the same language returns before anything else is done.
  if (value == TLanguage::lnSysDefault) value = LanguageOfLangId(GetUserDefaultLangID());
  if (value == language_) return;
  language_ = value;
  // Only a menu that already exists is rebuilt for the new texts; PopUpMenu builds the menu later
  // with whatever language_ holds then.
  if (popUp_) popUp_->Rebuild();
  popUpMenuEnabled_ = true;
}

void TOvDirTree21::SetReadOnly(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  if (!HandleAllocated()) return;
  LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  // For example, read-only true clears TVS_EDITLABELS, so the tree view stops opening its caption
  // editor.
  style = value ? (style & ~static_cast<LONG_PTR>(TVS_EDITLABELS)) : (style | TVS_EDITLABELS);
  SetWindowLongPtrW(Handle(), GWL_STYLE, style);
}

// ---------------------------------------------------------------------------------------------
// Nodes

void TOvDirTree21::RebuildTree() {
  if (!HandleAllocated()) return;
  // Changes the shell announces while the nodes are rebuilt wait until the rebuild is over.
  ShellChangeNotifier::HoldScope hold(notifier_.get());
  // While rebuilding_ is set, OnShellChange returns at once if it is reached.
  rebuilding_ = true;
  folders_.Rebuild(true);
  rebuilding_ = false;
}

void TOvDirTree21::SelectPath(const std::wstring& path) {
  // A path shorter than two characters, such as "" or "C", is ignored. So is a path that is not an
  // existing folder, or any path while there is no window.
  if (path.size() < 2 || !FolderExists(path) || !HandleAllocated()) return;
  ShellChangeNotifier::HoldScope hold(notifier_.get());
  folders_.SelectPath(path);
  // For example, a stored "C:\Data\" and a given "C:\Data" differ, so "C:\Data\" is stored again
  // with its backslash. OnDirChange is raised even when the stored path did not change. The linked
  // list is not touched here.
  if (!bv::SameText(selectedPath_, path)) selectedPath_ = bv::IncludeTrailingBackslash(path);
  OnDirChange(this, selectedPath_);
}

void TOvDirTree21::ChooseNode(HTREEITEM node) {
  if (!node) return;
  TreeView_SelectItem(Handle(), node);
  int level = folders_.Level(node);
  // Level 0 is the root, and its path is dirtree::kRootPath. The drives below it are made sure of
  // before it is shown.
  if (level == 0) folders_.EnsureDrives();
  std::wstring path = level == 0 ? std::wstring(dirtree::kRootPath) : folders_.NodePath(node);
  // The old selection is kept so that a removable drive that turns out not to be ready can put it
  // back.
  previousPath_ = selectedPath_;
  selectedPath_ = path;
  if (level == 1) {
    UINT type = GetDriveTypeW(path.c_str());
    // Only removable and CD drives at level 1 are probed. Fixed drives, network drives and folders
    // go straight on.
    if ((type == DRIVE_REMOVABLE || type == DRIVE_CDROM) && !DriveReady(path)) {
      selectedPath_ = previousPath_;
      SelectPath(previousPath_);
      return;
    }
  }
  // OnDirChange fires before the linked list moves. ClickSequence runs only after the list has its
  // new directory.
  OnDirChange(this, selectedPath_);
  if (fileList_ && !path.empty()) {
    fileList_->SetDirectory(path);
    fileList_->ClickSequence();
  }
}

bool TOvDirTree21::DriveReady(const std::wstring& root) {
  // SEM_FAILCRITICALERRORS keeps the system from showing its own error box for a drive with no
  // medium, so the call simply fails. The previous mode is put back at once.
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  ULARGE_INTEGER available, total, free;
  bool ready = GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free);
  SetErrorMode(previous);
  if (!ready) {
    MessageBeep(MB_ICONHAND);
    ShowMessage(TextsOf(language_).MsgDriveNotReady, MB_OK | MB_ICONWARNING);
  }
  return ready;
}

std::wstring TOvDirTree21::ExistingFolderAtOrAbove(std::wstring path) {
  while (path.size() > 3 && !FolderExists(path)) path = bv::ExcludeTrailingBackslash(filelist::FolderOf(bv::ExcludeTrailingBackslash(path)));
  // When not even the last candidate exists, the result is empty and callers leave the selection
  // and the list alone.
  return FolderExists(path) ? path : std::wstring();
}

void TOvDirTree21::OnShellChange() {
  if (!HandleAllocated() || rebuilding_) return;
  // Changes announced while the tree and the list are read again wait for the next update.
  ShellChangeNotifier::HoldScope hold(notifier_.get());
  // One count for each update that is carried out. Changes held during it are not counted on their
  // own.
  ++shellChangeUpdates_;
  // DrawingLock keeps the tree from being painted while its nodes are cleared and rebuilt.
  ShellFolderTree::DrawingLock drawing(Handle());
  // The user's open nodes, selection and scroll position stay. The selected folder may be the
  // one that went away: its nearest existing parent is selected and shown instead.
  ShellFolderTree::View view = folders_.SaveView();
  const std::wstring previous = selectedPath_;
  const bool root = bv::SameText(previous, dirtree::kRootPath);
  // Example: "C:\Temp\Old\" was deleted, so the folder becomes "C:\Temp". The view then selects
  // "C:\Temp", selectedPath_ becomes "C:\Temp\", OnDirChange is raised, and the list is read
  // again.
  const std::wstring folder = root ? previous : ExistingFolderAtOrAbove(previous);
  // The root's saved selection is replaced by an empty path. When no folder exists at or above the
  // old one, the saved selection is kept as it was.
  if (!folder.empty()) view.selected = root ? std::wstring() : folder;
  RebuildTree();
  folders_.RestoreView(view);
  // SameFolder makes "C:\Temp\" and "C:\Temp" equal, so an unchanged selection raises no
  // OnDirChange.
  if (!root && !folder.empty() && !SameFolder(folder, previous)) {
    selectedPath_ = bv::IncludeTrailingBackslash(folder);
    OnDirChange(this, selectedPath_);
  }
  if (!folder.empty()) ShowInList(folder, true);
}

void TOvDirTree21::ShowInList(const std::wstring& folder, bool update) {
  if (!fileList_ || folder.empty()) return;
  // The list stores a folder with its trailing backslash: given so, a folder it shows already
  // is no change of folder, and it is read once, not twice.
  const std::wstring shown = bv::SameText(folder, dirtree::kRootPath) ? folder : bv::IncludeTrailingBackslash(folder);
  // This is computed before SetDirectory changes the list. Only a list that already showed the
  // folder is read again, and only when `update` is set.
  const bool moves = !bv::SameText(fileList_->Directory(), shown);
  fileList_->SetDirectory(shown);
  if (update && !moves) fileList_->UpdateFileList();
}

// ---------------------------------------------------------------------------------------------
// Messages

void TOvDirTree21::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // The list is borrowed. After it is freed the pointer is cleared, so it is never used again.
  if (operation == TOperation::opRemove && component == fileList_) fileList_ = nullptr;
}

// Returns the button the user pressed, such as IDYES, which RenameFolder checks. Without
// Application, a plain message box with an empty caption is used, owned by the tree's window when
// there is one.
int TOvDirTree21::ShowMessage(const std::wstring& text, UINT flags) {
  if (Application) return Application->MessageDlg(text, Application->Title(), flags);
  return MessageBoxW(HandleAllocated() ? Handle() : nullptr, text.c_str(), L"", flags);
}

// Returns the top-level window that holds the tree. Without a tree window it returns the
// application's window, or null when there is no Application.
HWND TOvDirTree21::OwnerWindow() {
  if (!HandleAllocated()) return Application ? Application->Handle() : nullptr;
  HWND root = GetAncestor(Handle(), GA_ROOT);
  return root ? root : Handle();
}

void TOvDirTree21::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_NOTIFY:
      // CN_NOTIFY carries the tree view's NMHDR, and its result is what HandleNotify returns.
      m.Result = HandleNotify(reinterpret_cast<NMHDR*>(m.LParam));
      return;
    case CM_RELEASE:
      // FolderContentsOk posts this, so the contents window is freed only after the message that
      // pressed its button has been handled.
      contents_.reset();
      return;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // The popup menu's pictures get the first chance at these. What they do not handle goes on
      // to the base class.
      if (popUp_ && popUp_->Pictures().OwnerDraw(m)) return;
      break;
    case WM_LBUTTONDOWN: {
      // The tree view first follows the button itself (selection, a drag that may start); the
      // chosen folder is shown once the button is back up. Showing it first would run the
      // linked list's rebuild, whose message handling would take the tree view's button-up.
      HTREEITEM node = NodeAt(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
      TWinControl::WndProc(m);
      if (node && !dragging_) ChooseNode(node);
      return;
    }
    case WM_MOUSEMOVE:
      // While a folder is being dragged, the tree view never sees the moves or the button-up;
      // TrackDrag handles them.
      if (dragging_) {
        TrackDrag(false);
        m.Result = 0;
        return;
      }
      break;
    case WM_LBUTTONUP:
      if (dragging_) {
        TrackDrag(true);
        m.Result = 0;
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      // lParam names the window that gains the capture. When another window takes it, the drag
      // ends without a drop and the drop highlight is cleared.
      if (dragging_ && reinterpret_cast<HWND>(m.LParam) != Handle()) {
        dragging_ = false;
        TreeView_SelectDropTarget(Handle(), nullptr);
      }
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      HandleKeyUp(static_cast<WORD>(m.WParam), CurrentShiftState());
      // After handling the key, the message still goes on to the base class.
      break;
    case WM_GETDLGCODE:
      // The caption editor needs Enter and Escape.
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (TreeView_GetEditControl(Handle()) ? DLGC_WANTALLKEYS : 0);
      return;
    default:
      break;
  }
  TWinControl::WndProc(m);
}

LRESULT TOvDirTree21::HandleNotify(NMHDR* header) {
  switch (header->code) {
    case TVN_ITEMEXPANDINGW: {
      // Returning FALSE lets the node open. folders_ lists its subfolders under a wait cursor.
      WaitCursor wait;
      folders_.OnItemExpanding(*reinterpret_cast<NMTREEVIEWW*>(header));
      return FALSE;
    }
    case TVN_BEGINLABELEDITW:
      // A TRUE result tells the tree view not to open its caption editor.
      return BeginLabelEdit(reinterpret_cast<NMTVDISPINFOW*>(header)->item.hItem) ? FALSE : TRUE;
    case TVN_ENDLABELEDITW: {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
      EndLabelEdit(info->item.hItem, info->item.pszText);
      return FALSE;  // the tree is rebuilt after a rename; the old caption stays until then
    }
    case TVN_BEGINDRAGW:
      BeginDrag(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
      return 0;
    // NM_RCLICK carries no point, so the cursor position is read instead. The node under it is
    // chosen first, so the menu acts on that node. TRUE stops the tree view's default handling.
    case NM_RCLICK: {
      POINT cursor;
      GetCursorPos(&cursor);
      POINT client = cursor;
      ::ScreenToClient(Handle(), &client);
      if (HTREEITEM node = NodeAt(client.x, client.y)) ChooseNode(node);
      if (popUpMenuEnabled_) ShowContextMenu(cursor);
      return TRUE;
    }
    default:
      return 0;
  }
}

HTREEITEM TOvDirTree21::NodeAt(int x, int y) {
  TVHITTESTINFO hit{};
  hit.pt = {x, y};
  HTREEITEM node = TreeView_HitTest(Handle(), &hit);
  // Hits on the expand button, the indent or the space beside a caption give null. Opening a node
  // with its button therefore does not choose it.
  return node && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) ? node : nullptr;
}

void TOvDirTree21::HandleKeyUp(WORD key, TShiftState shift) {
  // While the caption editor is open, keys belong to it, so N, C, X, V and F2 do not start
  // operations.
  if (TreeView_GetEditControl(Handle())) return;
  HTREEITEM selected = folders_.Selected();
  if (!selected) return;
  bool ctrl = (shift & ssCtrl) != 0, alt = (shift & ssAlt) != 0;
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_BACK:
      // The tree view moved its selection on the key press. On release, the node now selected is
      // chosen, which shows its folder in the list.
      ChooseNode(selected);
      break;
    case 'N': if (ctrl) NewFolder(); break;
    case 'C': if (ctrl) MarkFolder(TTransferMode::tmCopy); break;
    case 'X': if (ctrl) MarkFolder(TTransferMode::tmMove); break;
    case 'V': if (ctrl) PasteFolder(); break;
    case VK_RETURN: if (alt) ShowProperties(); break;
    case VK_F2: StartEditing(); break;
    case VK_F5: {
      // The path is saved before RebuildTree clears the nodes, so SelectPath can open the same
      // folder again.
      std::wstring path = selectedPath_;
      RebuildTree();
      SelectPath(path);
      if (fileList_) fileList_->UpdateFileList();
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// In-place rename

bool TOvDirTree21::BeginLabelEdit(HTREEITEM node) {
  // Only folders (level 2 and below) can be renamed. The root and the drives cannot, and neither
  // can anything in a read-only tree. A refused edit drops the new-folder flag, so a later rename
  // asks again.
  bool allowed = !readOnly_ && folders_.Level(node) >= 2;
  if (!allowed) editAfterNewFolder_ = false;
  return allowed;
}

void TOvDirTree21::EndLabelEdit(HTREEITEM node, const wchar_t* text) {
  // The flag is read and then cleared at once, so every way out leaves it false. It is set again
  // only around RenameFolder.
  bool afterNewFolder = editAfterNewFolder_;
  editAfterNewFolder_ = false;
  if (!text) return;  // the edit was cancelled
  std::wstring typed = text;
  if (typed.empty() || dirtree::HasForbiddenFolderChar(typed) || !filelist::IsValidFileName(typed)) {
    MessageBeep(MB_ICONHAND);
    // An empty caption only beeps. Any other invalid name also shows the text that was typed.
    if (!typed.empty()) ShowMessage(Texts().MsgInvalidDirectoryName + L"\r" + typed, MB_OK | MB_ICONERROR);
    return;
  }
  editAfterNewFolder_ = afterNewFolder;
  RenameFolder(node, typed);
  editAfterNewFolder_ = false;
}

void TOvDirTree21::RenameFolder(HTREEITEM node, const std::wstring& typed) {
  WaitCursor wait;
  // The trailing backslash is removed so that NameOf gives the last name. For "C:\Data\Old\" that
  // name is "Old". The new path is FolderOf of the old path directly followed by the typed name.
  std::wstring oldPath = bv::ExcludeTrailingBackslash(folders_.NodePath(node));
  std::wstring oldName = filelist::NameOf(oldPath);
  // The comparison is exact: a change in case only is still a rename.
  if (oldPath.empty() || typed == oldName) return;
  std::wstring newPath = filelist::FolderOf(oldPath) + typed;
  if (!editAfterNewFolder_) {
    const DirTreeTexts& t = Texts();
    std::wstring question = t.MsgRenameQuestion + L"\r\r    " + t.MsgFrom + oldName + L"\r    " + t.MsgTo + typed;
    if (ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  if (!FileOperations::RunFileOperation(OwnerWindow(), FO_RENAME, {oldPath}, {newPath})) return;
  RebuildTree();
  // The list is told the new folder without update, because a moved list reads it anyway.
  SelectPath(newPath);
  ShowInList(newPath, false);
}

void TOvDirTree21::StartEditing() {
  HTREEITEM selected = folders_.Selected();
  // This uses the same rule as BeginLabelEdit. The tree takes the focus before the caption editor
  // opens on the node.
  if (!selected || readOnly_ || folders_.Level(selected) < 2) return;
  SetFocus();
  TreeView_EditLabel(Handle(), selected);
}

// ---------------------------------------------------------------------------------------------
// Folder operations

void TOvDirTree21::NewFolder(HTREEITEM node, const std::wstring& name) {
  if (!node) node = folders_.Selected();
  if (!node) return;
  const DirTreeTexts& t = Texts();
  // Level 0 is the root, whose children are drives, so no folder can be made there.
  if (folders_.Level(node) == 0) {
    ShowMessage(t.MsgErrorPrefix + t.MsgCantAddDrives, MB_OK | MB_ICONERROR);
    return;
  }
  std::wstring folderName = name.empty() ? t.MsgNewFolder : name;
  if (dirtree::HasForbiddenFolderChar(folderName) || !filelist::IsValidFileName(folderName)) {
    MessageBeep(MB_ICONHAND);
    ShowMessage(t.MsgInvalidFolderName, MB_OK | MB_ICONERROR);
    return;
  }
  std::wstring path = dirtree::JoinNodePath(folders_.NodePath(node), folderName);
  if (!CreateDirectoryW(path.c_str(), nullptr)) return;  // it exists already: nothing changes
  RebuildTree();
  SelectPath(path);
  // Any folder given the language's default name, passed in or defaulted, is handed to the user to
  // rename, without the rename question.
  if (folderName == t.MsgNewFolder) {
    editAfterNewFolder_ = true;
    StartEditing();
  }
}

void TOvDirTree21::DeleteFolder() {
  HTREEITEM selected = folders_.Selected();
  if (!selected || folders_.Level(selected) < 2) return;
  WaitCursor wait;
  std::wstring path = folders_.NodePath(selected);
  if (!FolderExists(path)) {
    MessageBeep(MB_ICONHAND);
    ShowMessage(path + Texts().MsgNotFound, MB_OK | MB_ICONERROR);
    return;
  }
  // The parent is found before the delete because the selected node is removed afterwards.
  // Selecting the parent first keeps the tree view from moving its selection to some other node.
  HTREEITEM parent = folders_.Parent(selected);
  if (!FileOperations::RunFileOperation(OwnerWindow(), FO_DELETE, {path}, {})) return;
  TreeView_SelectItem(Handle(), parent);
  TreeView_DeleteItem(Handle(), selected);
  std::wstring parentPath = folders_.NodePath(parent);
  // selectedPath_ is set directly, without OnDirChange.
  selectedPath_ = parentPath;
  ShowInList(parentPath, false);
}

void TOvDirTree21::MarkFolder(TTransferMode mode) {
  HTREEITEM selected = folders_.Selected();
  // Only folders are marked. The root and drives are not.
  if (!selected || folders_.Level(selected) < 2) return;
  operations_.MarkForTransfer({folders_.NodePath(selected)}, mode);
}

void TOvDirTree21::PasteFolder() {
  HTREEITEM selected = folders_.Selected();
  // Level 1 is allowed here, so a drive can receive a paste. The target path always ends in a
  // backslash.
  if (!selected || folders_.Level(selected) < 1 || !operations_.FilesToPaste()) return;
  std::wstring target = bv::IncludeTrailingBackslash(folders_.NodePath(selected));
  if (!operations_.PasteInto(target)) return;
  RebuildTree();
  SelectPath(target);
}

void TOvDirTree21::ShowTreeSize() {
  HTREEITEM selected = folders_.Selected();
  int level = folders_.Level(selected);
  if (level < 1) return;
  std::wstring path = folders_.NodePath(selected);
  dirtree::FolderSize size;
  {
    WaitCursor wait;
    FindFileEnumerator enumerator;
    // Pressing Escape while the walk runs cancels it. A cancelled walk shows nothing.
    GetAsyncKeyState(VK_ESCAPE);  // forget an earlier press
    dirtree::FolderSizeOptions options;
    options.cancelled = [] { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; };
    // A drive or folder that cannot be read then fails quietly inside the walk, without the
    // system's error box.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    size = dirtree::WalkFolderSize(path, enumerator, options);
    SetErrorMode(previous);
  }
  if (size.cancelled) return;
  const DirTreeTexts& t = Texts();
  std::wstring headline = level == 1 ? t.MsgDrive + path : t.MsgFolderQuote + filelist::NameOf(path) + L"\"";
  // The separators come from the user's locale, with "," and "." when the locale gives none.
  std::wstring thousands = LocaleText(LOCALE_STHOUSAND, L","), decimal = LocaleText(LOCALE_SDECIMAL, L".");
  // A walk that met folders too deep to enter reports a lower bound.
  std::wstring bytes = (size.depthLimited ? L"> " : L"") + dirtree::FormatGroupedNumber(size.bytes, 0, thousands, decimal);
  std::wstring text = L"===== " + t.MsgTreeSize + L" =====\r\r" + headline + L"\r" + t.MsgAllSubFolders + L"\r =  " +
                      bytes + L" Bytes\r     (i.e. " + dirtree::TreeSizeUnitsText(size.bytes, thousands, decimal) + L" )";
  ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

void TOvDirTree21::ShowFolderContents() {
  HTREEITEM selected = folders_.Selected();
  int level = folders_.Level(selected);
  if (level < 1 || !HandleAllocated()) return;
  std::wstring path = folders_.NodePath(selected);
  // The contents window goes back to the current selection, unless that is empty or the root. In
  // that case it goes back to the shown folder itself.
  contentsReturnPath_ = selectedPath_.empty() || selectedPath_ == dirtree::kRootPath ? path : selectedPath_;
  // A contents window that is already open is freed before the new one is made, and the whole tree
  // is collapsed under it.
  contents_.reset();
  TreeView_Expand(Handle(), folders_.Root(), TVE_COLLAPSE);
  // A drive: " X:\ "; a folder: " ..\name ".
  std::wstring where = level == 1 ? L"\" " + path + L" \""
                                  : L"\" ..\\" + filelist::NameOf(bv::ExcludeTrailingBackslash(path)) + L" \"";
  contents_.reset(new TOvDirTree21Contents(nullptr, path, L"Files in " + where));
  contents_->SetColor(Color());
  contents_->Font()->SetColor(Font()->Color());
  contents_->SetShowListHint(ShowHint());
  contents_->OnOk = [this](const std::wstring& file) { FolderContentsOk(file); };
  contents_->OnOpenFile = [this](const std::wstring& file) { OpenFromFolderContents(file); };
  contents_->SetParent(this);
  AlignControls();
  ::SetFocus(contents_->ListWindow());
}

void TOvDirTree21::FolderContentsOk(const std::wstring& file) {
  selectedFile_ = file;
  OnFileChange(this, selectedFile_);
  // The window is freed once the button's message is over.
  if (contents_) ShowWindow(contents_->Handle(), SW_HIDE);
  PostMessageW(Handle(), CM_RELEASE, 0, 0);
  SetFocus();
  SelectPath(contentsReturnPath_);
}

void TOvDirTree21::OpenFromFolderContents(const std::wstring& file) {
  if (!contents_) return;
  HWND window = contents_->Handle();
  ShowWindow(window, SW_HIDE);
  operations_.ShellOpen(L"Open", file, L"", SW_SHOWNORMAL, filelist::FolderOf(file));
  // Both contents_ and the window are checked again after the shell call before the window is
  // shown once more.
  if (contents_ && IsWindow(window)) ShowWindow(window, SW_SHOW);
}

void TOvDirTree21::ShowProperties() {
  if (folders_.Level(folders_.Selected()) < 1) return;
  operations_.ShowProperties(folders_.NodePath(folders_.Selected()));
}

void TOvDirTree21::ConnectNetworkDrive() {
  // With a function set, only that function runs. The tree is neither rebuilt nor moved
  // afterwards.
  if (networkDriveDialog) {
    networkDriveDialog(OwnerWindow(), true);
    return;
  }
  TNetPathDlg dialog(this);
  if (dialog.MapNetworkDrive() != NO_ERROR) return;
  // The new drive is shown in the tree and in the linked list.
  RebuildTree();
  std::wstring drive = bv::IncludeTrailingBackslash(dialog.DriveLetter());
  SelectPath(drive);
  if (fileList_) fileList_->SetDirectory(drive);
}

void TOvDirTree21::DisconnectNetworkDrive() {
  if (networkDriveDialog) {
    networkDriveDialog(OwnerWindow(), false);
    return;
  }
  if (!TNetPathDlg::DisconnectNetworkDrive()) return;
  RebuildTree();
  // Choosing the root makes the selection "My Computer".
  ChooseNode(folders_.Root());
}

TOvDirTree21PopUp& TOvDirTree21::PopUpMenu() {
  // The menu is made on first use. SetLanguage rebuilds it only once it exists.
  if (!popUp_) popUp_ = std::make_unique<TOvDirTree21PopUp>(*this);
  return *popUp_;
}

void TOvDirTree21::ShowContextMenu(POINT screen) { PopUpMenu().Popup(Handle(), screen); }

// ---------------------------------------------------------------------------------------------
// Drag and drop

void TOvDirTree21::BeginDrag(HTREEITEM node) {
  // Only folders at level 2 and below can be dragged, and only when dragging is enabled. Holding
  // Ctrl when the drag starts makes it a copy; the mode is fixed for the whole drag.
  if (!dragDropEnabled_ || folders_.Level(node) < 2) return;
  dragNode_ = node;
  dragSourcePath_ = folders_.NodePath(node);
  dragMode_ = (GetKeyState(VK_CONTROL) & 0x8000) ? TTransferMode::tmCopy : TTransferMode::tmMove;
  TreeView_SelectItem(Handle(), node);
  dragging_ = true;
  // With the capture, moves and the button-up reach this tree even over other windows, so
  // TrackDrag can find the tree under the cursor.
  SetCapture(Handle());
}

TOvDirTree21* TOvDirTree21::TreeAt(POINT screen, HTREEITEM& node) {
  node = nullptr;
  HWND window = WindowFromPoint(screen);
  // The window under the point must be a TOvDirTree21, which may be this tree or another one.
  auto* tree = dynamic_cast<TOvDirTree21*>(TWinControl::FromHandle(window));
  if (!tree) return nullptr;
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ::ScreenToClient(window, &hit.pt);
  HTREEITEM found = TreeView_HitTest(window, &hit);
  // As in NodeAt, only a hit on a node's picture or caption counts.
  if (found && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) node = found;
  return tree;
}

void TOvDirTree21::TrackDrag(bool drop) {
  POINT cursor;
  GetCursorPos(&cursor);
  HTREEITEM node = nullptr;
  TOvDirTree21* target = TreeAt(cursor, node);
  // A drop needs a node in a tree with dragging enabled, and not the dragged node itself.
  bool acceptable = target && node && target->dragDropEnabled_ && !(target == this && node == dragNode_);
  // The highlights are cleared in both trees on every move, so a highlight left behind in a tree
  // the cursor has left goes away.
  TreeView_SelectDropTarget(Handle(), nullptr);
  if (target && target != this) TreeView_SelectDropTarget(target->Handle(), nullptr);
  if (!drop) {
    if (acceptable) TreeView_SelectDropTarget(target->Handle(), node);
    ::SetCursor(LoadCursorW(nullptr, acceptable ? IDC_ARROW : IDC_NO));
    return;
  }
  // The flags are cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds no drag
  // to end.
  dragging_ = false;
  dragNode_ = nullptr;
  ReleaseCapture();
  if (acceptable) target->DropFolder(*this, node, dragMode_);
}

void TOvDirTree21::DropFolder(TOvDirTree21& source, HTREEITEM node, TTransferMode mode) {
  // This runs on the target tree, so its own read-only setting and levels apply. Drives (level 1)
  // accept drops.
  if (readOnly_ || !node || source.dragSourcePath_.empty() || folders_.Level(node) < 1) return;
  std::wstring from = source.dragSourcePath_;
  std::wstring target = bv::IncludeTrailingBackslash(folders_.NodePath(node));
  // For example, dropping "C:\A" onto "C:\A\B\" is refused with a message.
  if (filelist::IsSameOrInside(from, target)) {
    ShowMessage(L"\"" + filelist::NameOf(from) + L"\" " + TextsOf(language_).MsgIntoItself, MB_OK | MB_ICONERROR);
    return;
  }
  if (!FileOperations::RunFileOperation(OwnerWindow(), mode == TTransferMode::tmMove ? FO_MOVE : FO_COPY, {from},
                                        {target + filelist::NameOf(from)}))
    ShowMessage(Texts().MsgOperationFailed, MB_OK | MB_ICONERROR);
  // A failed operation still rebuilds and selects the target. The source tree is rebuilt too when
  // it is a different tree.
  if (Application) Application->ProcessMessages();
  RebuildTree();
  SelectPath(target);
  ShowInList(target, true);
  if (&source != this) source.RebuildTree();
}

void TOvDirTree21::DropListFiles(HTREEITEM node, TTransferMode mode) {
  if (readOnly_ || !fileList_ || !node || folders_.Level(node) < 1 || !fileList_->HandleAllocated()) return;
  std::vector<std::wstring> files;
  HWND list = fileList_->Handle();
  // Only the list's selected items are visited. Entries whose kind is not "file", such as folders,
  // are skipped.
  for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(list, i, LVNI_SELECTED)) {
    const TFileInfo* entry = fileList_->Model().Entry(i);
    if (entry && entry->EntryKind == L"file") files.push_back(entry->EntryPath());
  }
  if (files.empty()) {
    ShowMessage(TextsOf(language_).MsgNoFiles, MB_OK | MB_ICONWARNING);
    return;
  }
  std::wstring target = bv::IncludeTrailingBackslash(folders_.NodePath(node));
  // Each file goes through its own operation, and the tree is rebuilt once after the last one.
  for (const std::wstring& file : files)
    FileOperations::RunFileOperation(OwnerWindow(), mode == TTransferMode::tmMove ? FO_MOVE : FO_COPY, {file},
                                     {target + filelist::NameOf(file)});
  if (Application) Application->ProcessMessages();
  RebuildTree();
  SelectPath(target);
  ShowInList(target, true);
}
