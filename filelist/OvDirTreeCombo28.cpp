// See OvDirTreeCombo28.h.
#include "filelist/OvDirTreeCombo28.h"

#include <windowsx.h>

#include <climits>

#include "filelist/DirTreeNodes.h"
#include "filelist/FileListTexts.h"
#include "filelist/OvFilelistView28.h"
#include "filelist/ShellChangeNotifier.h"
#include "framework/AppServices.h"
#include "framework/Application.h"
#include "framework/Strings.h"

namespace {

// Any of these shell events may add or remove folders or drives, so each one leads to
// ShellChanged, which rebuilds the tree.
constexpr long kComboEvents = SHCNE_MKDIR | SHCNE_RMDIR | SHCNE_DRIVEREMOVED | SHCNE_DRIVEADD | SHCNE_RENAMEFOLDER;
constexpr int kIconLeft = 5;
constexpr WORD kComboArrowBitmap = 32738;  // OBM_COMBO, the platform's combo-box arrow
// The text starts right of the icon, which PaintIcon draws from kIconLeft.
constexpr int kTextLeftWithIcon = 23;

// The comparison is ordinal and ignores case; the lengths are passed explicitly, so embedded nulls
// take part.
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// False both for paths that do not exist and for paths that name a file.
bool FolderExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

// --- TOvSpeedButton ---------------------------------------------------------------------------

const ClassInfo& TOvSpeedButton::StaticClass() {
  // The static local registers the class on the first call only; later calls return the same
  // record.
  static const ClassInfo& info =
      RegisterClassInfo(ClassBuilder<TOvSpeedButton>(L"TOvSpeedButton", &TCustomControl::StaticClass()).Build());
  return info;
}

TOvSpeedButton::TOvSpeedButton(TComponent* owner) : TCustomControl(owner) { SetCursor(TCursor::crArrow); }

void TOvSpeedButton::SetGlyph(HBITMAP glyph) {
  glyph_ = glyph;
  Invalidate();
}

void TOvSpeedButton::SetDown(bool value) {
  // Returning on an unchanged value spares a repaint.
  if (value == down_) return;
  down_ = value;
  Invalidate();
}

void TOvSpeedButton::WndProc(TMessage& m) {
  if (m.Msg == WM_RBUTTONUP || m.Msg == WM_CONTEXTMENU) {
    m.Result = 0;  // no context menu over the button
    return;
  }
  TCustomControl::WndProc(m);
}

// The glyph is centred; when down it shifts one pixel right and down. Example: a 17-pixel-wide
// button and a 7-pixel glyph give x = 5, or 6 when down.
void TOvSpeedButton::Paint(HDC dc) {
  RECT r{0, 0, Width(), Height()};
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (!glyph_) return;
  BITMAP info{};
  GetObjectW(glyph_, sizeof(info), &info);
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  SelectedObject keep(source.get(), glyph_);
  int shift = down_ ? 1 : 0;
  BitBlt(dc, (Width() - info.bmWidth) / 2 + shift, (Height() - info.bmHeight) / 2 + shift, info.bmWidth, info.bmHeight,
         source.get(), 0, 0, SRCCOPY);
}

// --- TOvDirTreeView ---------------------------------------------------------------------------

const ClassInfo& TOvDirTreeView::StaticClass() {
  static const ClassInfo& info =
      RegisterClassInfo(ClassBuilder<TOvDirTreeView>(L"TOvDirTreeView", &TWinControl::StaticClass()).Build());
  return info;
}

TOvDirTreeView::TOvDirTreeView(TOvDirTreeCombo28* combo, TComponent* owner) : TWinControl(owner), combo_(combo) {
  // The tree starts hidden and disabled; ToggleDropDown shows and enables it, and CloseUp undoes
  // both.
  SetVisible(false);
  SetEnabled(false);
  // Only "." and ".." are left out, so hidden and system folders are listed as well.
  nodes_.SetFilter([](const std::wstring& name, uint32_t attributes) {
    // Every subfolder, whatever its attributes.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..";
  });
}

TOvDirTreeView::~TOvDirTreeView() = default;

void TOvDirTreeView::CreateParams(CreateParamsRecord& p) {
  TWinControl::CreateParams(p);
  p.superclassOf = WC_TREEVIEWW;
  // No sideways scrolling: the levels stay at the left edge however deep the selected folder
  // lies, as the drop-down is only as wide as the box.
  p.style = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
            TVS_NOHSCROLL;
  // A disabled tree keeps its disabled state when its window is created anew.
  if (!Enabled()) p.style |= WS_DISABLED;
  p.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  // Owned by the combo's top-level window, so it stays above it and its notifications reach the
  // combo's form, which hands them back here.
  HWND box = combo_->Handle();
  // Asking for the box's handle creates the box's window if it does not exist yet.
  p.parentWindow = GetAncestor(box, GA_ROOT);
}

void TOvDirTreeView::CreateWindowDone() {
  TWinControl::CreateWindowDone();
  // The node tree can work only on an existing window, so it is attached here.
  nodes_.Attach(Handle());
}

std::wstring TOvDirTreeView::PathOf(HTREEITEM node) const {
  if (!node) return {};
  // The level-0 node stands for the whole tree and maps to kRootPath instead of a path built from
  // nodes.
  if (nodes_.Level(node) == 0) return dirtree::kRootPath;
  return nodes_.NodePath(node);
}

void TOvDirTreeView::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(m.LParam);
      // The node tree handles the expansion; returning 0 lets the control go on expanding.
      if (header->code == TVN_ITEMEXPANDINGW) nodes_.OnItemExpanding(*reinterpret_cast<NMTREEVIEWW*>(m.LParam));
      m.Result = header->code == NM_CUSTOMDRAW ? CustomDraw(*reinterpret_cast<NMTVCUSTOMDRAW*>(m.LParam)) : 0;
      return;
    }
    case WM_MOUSEWHEEL: {
      // With the capture here the wheel comes to the tree: over the tree it scrolls, elsewhere
      // it walks the selection as over the box.
      POINT screen{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      RECT r{};
      GetWindowRect(Handle(), &r);
      if (PtInRect(&r, screen)) break;
      // The box turns the wheel into arrow keys in HandleBoxMessage.
      m.Result = SendMessageW(combo_->Handle(), WM_MOUSEWHEEL, m.WParam, m.LParam);
      return;
    }
    case WM_MOUSEACTIVATE:
      m.Result = MA_NOACTIVATE;  // the focus stays in the box
      return;
    case WM_MOUSEMOVE:
      MouseMoved({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      m.Result = 0;
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MousePressed(m.Msg, {GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      m.Result = 0;
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Button releases are swallowed so that the control's default handling does not act on
      // clicks that MousePressed has already handled.
      m.Result = 0;
      return;
    case WM_CAPTURECHANGED:
      // keepCapture_ is set around the captures this code releases itself, so only a capture lost
      // to something else closes the drop-down.
      if (!keepCapture_ && combo_->DroppedDown()) combo_->CloseUp();
      m.Result = 0;
      return;
    default:
      break;
  }
  TWinControl::WndProc(m);
}

LRESULT TOvDirTreeView::CustomDraw(NMTVCUSTOMDRAW& draw) {
  // CDRF_NOTIFYITEMDRAW asks for one notification per node, which the test below handles.
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  // The focus stays in the box, so the tree would draw its selection as unfocused (hardly
  // visible): the node under the mouse or the keys is drawn highlighted.
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec) == nodes_.Selected()) {
    draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
  }
  return CDRF_DODEFAULT;
}

void TOvDirTreeView::MouseMoved(POINT client) {
  RECT r{};
  GetClientRect(Handle(), &r);
  mouseInside_ = PtInRect(&r, client) != FALSE;
  // A tree that opens under a resting cursor is told of a "move" too: only a real move tracks.
  POINT screen = client;
  ::ClientToScreen(Handle(), &screen);
  // ToggleDropDown stores the cursor position; a "move" reported at that exact point is ignored.
  // Any other move clears the stored point to LONG_MIN, so it cannot match again.
  if (screen.x == restingCursor_.x && screen.y == restingCursor_.y) return;
  restingCursor_ = {LONG_MIN, LONG_MIN};
  if (!mouseInside_) return;
  // Hot tracking: the node under the mouse label becomes the selected one.
  TVHITTESTINFO hit{};
  hit.pt = client;
  auto node = reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // Only the label or the icon counts, not the indent, the button or the space right of the label;
  // the caret moves only when the node changes.
  if (node && (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) && node != nodes_.Selected())
    SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
}

void TOvDirTreeView::MousePressed(UINT msg, POINT client) {
  HWND tree = Handle();
  RECT clientRect{}, windowRect{};
  GetClientRect(tree, &clientRect);
  GetWindowRect(tree, &windowRect);
  POINT screen = client;
  ::ClientToScreen(tree, &screen);
  // A click inside the client area either toggles a node's button, keeping the tree open, or
  // closes the tree; only a left click on a label or icon commits that node first.
  if (PtInRect(&clientRect, client)) {
    TVHITTESTINFO hit{};
    hit.pt = client;
    auto node = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (node && (hit.flags & TVHT_ONITEMBUTTON)) {
      // The plus and minus buttons open and close nodes; the drop-down stays.
      SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(node));
      return;
    }
    if (msg == WM_LBUTTONDOWN && node && (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON))) {
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
      combo_->CommitNode(node);
    }
    combo_->CloseUp();
    return;
  }
  // Outside the client area but inside the window means the border or the scroll bars.
  if (PtInRect(&windowRect, screen)) {
    // The tree's own scroll bars: their tracking runs with the capture of its own.
    LRESULT area = SendMessageW(tree, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (area == HTVSCROLL || area == HTHSCROLL) {
      // keepCapture_ keeps the release from closing the drop-down. WM_NCLBUTTONDOWN runs the
      // scroll bar's own tracking until the button is let go, and then the capture is taken back.
      keepCapture_ = true;
      ReleaseCapture();
      SendMessageW(tree, WM_NCLBUTTONDOWN, static_cast<WPARAM>(area), MAKELPARAM(screen.x, screen.y));
      SetCapture(tree);
      keepCapture_ = false;
      return;
    }
  }
  // With the capture on the tree, a click anywhere else on screen lands here and closes the
  // drop-down.
  combo_->CloseUp();
}

// --- TOvDirTreeCombo28 ------------------------------------------------------------------------

const ClassInfo& TOvDirTreeCombo28::StaticClass() {
  using C = TOvDirTreeCombo28;
  // Each entry binds a property name to its getter and setter for the class record.
  static const ClassInfo& info = RegisterClassInfo(
      ClassBuilder<C>(L"TOvDirTreeCombo28", &TWinControl::StaticClass())
          .String(L"About", &C::About, &C::SetAbout)
          .Boolean(L"ExpandRoot", &C::ExpandRoot, &C::SetExpandRoot)
          .Object(L"FileList", TOvFilelistView28::StaticClass(), &C::FileList, &C::SetFileList)
          .Boolean(L"HideSelection", &C::HideSelection, &C::SetHideSelection)
          .String(L"SelectedPath", &C::SelectedPath, &C::SetSelectedPath)
          .Integer(L"TreeHeight", &C::TreeHeight, &C::SetTreeHeight)
          .Build());
  return info;
}

TOvDirTreeCombo28::TOvDirTreeCombo28(TComponent* owner) : TWinControl(owner) {
  // The default size is 216 by 21 pixels.
  SetBounds(Left(), Top(), 216, 21);
  SetTabStop(true);
  SetTabOrder(0);
  hideSelection_ = !Caption().empty();
  // glyph_ owns the loaded bitmap; the button keeps only the handle, so glyph_ must outlive the
  // button's painting.
  glyph_.reset(static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(kComboArrowBitmap), IMAGE_BITMAP, 0, 0, 0)));
  button_ = new TOvSpeedButton(this);
  button_->SetParent(this);
  button_->SetGlyph(glyph_.get());
  button_->OnClick = [this](TObject*) { ToggleDropDown(); };
  tree_ = new TOvDirTreeView(this, this);
  // The list of changes is ignored: any of the events leads to a full rebuild.
  notifier_ = std::make_unique<ShellChangeNotifier>(
      kComboEvents, [this](const std::vector<ShellChangeNotifier::Change>&) { ShellChanged(); });
}

TOvDirTreeCombo28::~TOvDirTreeCombo28() {
  // As the tree does: a linked list lets go before the pair of notifications is removed below.
  if (fileList_ && fileList_->DirTreeCombo() == this) fileList_->SetDirTreeCombo(nullptr);
  boxHook_.Remove();
  if (fileList_) fileList_->RemoveFreeNotification(this);
}

void TOvDirTreeCombo28::CreateParams(CreateParamsRecord& p) {
  TWinControl::CreateParams(p);
  p.superclassOf = L"EDIT";
  // ES_MULTILINE is needed for EM_SETRECTNP in UpdateTextArea, since an edit control takes a
  // formatting rectangle only in multiline style. WS_CLIPCHILDREN keeps the box from painting over
  // the button.
  p.style |= ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_CLIPCHILDREN;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TOvDirTreeCombo28::CreateWindowDone() {
  TWinControl::CreateWindowDone();
  // HandleBoxMessage returning true means the message is handled and result is its answer.
  boxHook_.Install(Handle(), [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return HandleBoxMessage(msg, wParam, lParam, result);
  });
  PlaceButton();
  // Rebuild works on the tree's window, so the tree's window is created first; its CreateParams
  // needs the box's handle, which exists by now.
  tree_->HandleNeeded();
  if (hideSelection_) SetWindowLongPtrW(tree_->Handle(), GWL_STYLE, GetWindowLongPtrW(tree_->Handle(), GWL_STYLE) & ~TVS_SHOWSELALWAYS);
  Rebuild();
  // If no node is selected after the rebuild, the box shows the root; selectedPath_ falls back to
  // kRootPath only when it is empty.
  if (!tree_->Nodes().Selected()) {
    ShowNode(tree_->Nodes().Root());
    if (selectedPath_.empty()) selectedPath_ = dirtree::kRootPath;
  }
  UpdateTextArea();
  // The box's hint shows the whole path; these pauses suit it (they are the application's).
  if (!IsDesigning() && Application) {
    Application->SetHintColor(clInfoBk);
    Application->SetHintShortPause(25);
    Application->SetHintPause(500);
    Application->SetHintHidePause(10000);
  }
}

void TOvDirTreeCombo28::MouseEnter() {
  if (!DroppedDown()) {
    SetHint(tree_->Nodes().Selected() ? L"SelectedPath =\r" + SelectedPath() : std::wstring(L"Selected = nil"));
    SetShowHint(true);
  }
  TWinControl::MouseEnter();
}

bool TOvDirTreeCombo28::HandleBoxMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_MOUSEWHEEL: {
      // A turn towards the user walks down the tree, away from the user up.
      WORD key = GET_WHEEL_DELTA_WPARAM(wParam) <= 0 ? VK_DOWN : VK_UP;
      // Perform sends the key to this control's own handling, so KeyDown and then MoveSelection
      // move the selection.
      Perform(WM_KEYDOWN, key, 0);
      result = 0;
      return true;
    }
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
      result = 0;  // no context menu over the box
      return true;
    default:
      return false;
  }
}

void TOvDirTreeCombo28::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT:
      TWinControl::WndProc(m);
      // The icon is drawn after the edit control's own painting, which would otherwise cover it.
      PaintIcon();
      return;
    case WM_SETFOCUS:
      TWinControl::WndProc(m);
      HideCaret(Handle());
      return;
    case WM_KILLFOCUS:
      TWinControl::WndProc(m);
      // Focus leaving the box closes an open drop-down.
      if (DroppedDown()) CloseUp();
      return;
    case WM_SETCURSOR:
      ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      m.Result = TRUE;
      return;
    case WM_SIZE:
      TWinControl::WndProc(m);
      PlaceButton();
      UpdateTextArea();
      return;
    case WM_GETDLGCODE:
      TWinControl::WndProc(m);
      // DLGC_WANTARROWS keeps the arrow keys in the box for MoveSelection; clearing DLGC_HASSETSEL
      // stops the dialog manager from selecting all text on focus.
      m.Result |= DLGC_WANTARROWS;
      m.Result &= ~DLGC_HASSETSEL;
      return;
    default:
      TWinControl::WndProc(m);
  }
}

void TOvDirTreeCombo28::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Clearing the pointer when the file list is freed keeps the setters and destructor from
  // reaching a destroyed list.
  if (operation == TOperation::opRemove && component == fileList_) fileList_ = nullptr;
}

std::wstring TOvDirTreeCombo28::SelectedPath() const { return selectedPath_; }

void TOvDirTreeCombo28::SetSelectedPath(const std::wstring& value) {
  // A value that differs only in case leaves the stored text as it was, but the file list is given
  // the new value in any case.
  if (!SameIgnoringCase(value, selectedPath_)) selectedPath_ = value;
  if (fileList_) fileList_->SetDirectory(value);
}

void TOvDirTreeCombo28::SetFileList(TOvFilelistView28* list) {
  if (fileList_ == list) return;
  // The free notification is moved from the old list to the new one, so each list is asked to
  // notify this box only while linked.
  if (fileList_) fileList_->RemoveFreeNotification(this);
  fileList_ = list;
  if (!fileList_) return;
  fileList_->FreeNotification(this);
  // A newly linked list shows the current folder at once.
  if (!selectedPath_.empty()) {
    fileList_->SetDirectory(selectedPath_);
    fileList_->UpdateFileList();
  }
}

void TOvDirTreeCombo28::SetExpandRoot(bool value) {
  expandRoot_ = value;
  // Setting false does not collapse the root; it only stops later expansions.
  if (HandleAllocated() && expandRoot_ && tree_->Nodes().Root())
    SendMessageW(tree_->Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(tree_->Nodes().Root()));
}

void TOvDirTreeCombo28::SetHideSelection(bool value) {
  hideSelection_ = value;
  if (!tree_->HandleAllocated()) return;
  LONG_PTR style = GetWindowLongPtrW(tree_->Handle(), GWL_STYLE);
  // Hiding the selection drops TVS_SHOWSELALWAYS; showing it puts the style back.
  SetWindowLongPtrW(tree_->Handle(), GWL_STYLE, value ? style & ~TVS_SHOWSELALWAYS : style | TVS_SHOWSELALWAYS);
}

void TOvDirTreeCombo28::SetGlyph(HBITMAP bitmap) {
  UniqueBitmap copy;
  // A copy is kept, so the caller keeps ownership of its own bitmap; null removes the glyph.
  if (bitmap) copy.reset(static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0)));
  glyph_ = std::move(copy);
  button_->SetGlyph(glyph_.get());
}

// False before the tree has a window.
bool TOvDirTreeCombo28::DroppedDown() const { return tree_->HandleAllocated() && tree_->Visible(); }

void TOvDirTreeCombo28::Rebuild() {
  HWND tree = tree_->Handle();
  // The caret selection is cleared before the nodes are rebuilt, so afterwards nothing is selected
  // until SelectPath or a key picks a node.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, 0);
  HTREEITEM root = tree_->Nodes().Rebuild(true);
  if (root && expandRoot_) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
}

void TOvDirTreeCombo28::SelectPath(const std::wstring& path) {
  // Paths under two characters and paths that are not existing folders are ignored, leaving the
  // selection and the box text unchanged.
  if (path.size() < 2 || !FolderExists(path)) return;
  // A trailing backslash is added when missing: "C:\Data" becomes "C:\Data\", and "C:" becomes
  // "C:\".
  std::wstring full = path.back() == L'\\' ? path : path + L'\\';
  HTREEITEM node = tree_->Nodes().SelectPath(full);
  if (!node) return;
  if (expandRoot_) SendMessageW(tree_->Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(tree_->Nodes().Root()));
  SendMessageW(tree_->Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
  ShowNode(node);
  if (!SameIgnoringCase(full, selectedPath_)) selectedPath_ = full;
  // The event fires even when the path was already selected.
  OnPathChange(this, selectedPath_);
}

void TOvDirTreeCombo28::ShowNode(HTREEITEM node) {
  if (!node) return;
  TVITEMW item{};
  item.mask = TVIF_IMAGE | TVIF_HANDLE;
  item.hItem = node;
  SendMessageW(tree_->Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // The node's icon index is kept for PaintIcon and UpdateTextArea.
  iconIndex_ = item.iImage;
  SetWindowTextW(Handle(), tree_->Nodes().Caption(node).c_str());
  UpdateTextArea();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TOvDirTreeCombo28::CommitNode(HTREEITEM node) {
  if (!node) return;
  std::wstring path = tree_->PathOf(node);
  // Level-1 nodes go through the drive check. On failure the tree's selection goes back to
  // previousPath_, while the box text and selectedPath_ stay as they were.
  if (tree_->Nodes().Level(node) == 1 && !DriveReadyForChoice(path)) {
    tree_->Nodes().SelectPath(previousPath_);
    return;
  }
  // previousPath_ changes only on a successful commit, so it always holds the last path that was
  // accepted.
  previousPath_ = path;
  SetSelectedPath(path);
  ShowNode(node);
  OnPathChange(this, selectedPath_);
}

bool TOvDirTreeCombo28::DriveReadyForChoice(const std::wstring& path) {
  UINT type = GetDriveTypeW(path.c_str());
  // Only removable and CD drives are probed; every other type is accepted unchecked.
  if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM) return true;
  // The system's own error box is suppressed for an empty drive; the beep and the message below
  // take its place.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  ULARGE_INTEGER available, total, free;
  bool ready = GetDiskFreeSpaceExW(path.c_str(), &available, &total, &free) != FALSE;
  SetErrorMode(oldMode);
  if (!ready) {
    MessageBeep(MB_ICONHAND);
    if (Application) Application->MessageDlg(SharedTexts().MsgDriveNotReady, Application->Title(), MB_OK | MB_ICONWARNING);
  }
  return ready;
}

void TOvDirTreeCombo28::ToggleDropDown() {
  if (CanFocus()) SetFocus();
  HWND tree = tree_->Handle();
  if (DroppedDown()) {
    // The tree is sent to the bottom of the z-order before it is hidden.
    SetWindowPos(tree, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CloseUp();
    return;
  }
  // Below the box, or above it where the screen ends.
  RECT box{};
  GetWindowRect(Handle(), &box);
  int width = box.right - box.left;
  int top = box.bottom;
  // Example: with a screen height of 768, a box from 679 to 700 and a tree height of 200, 700 +
  // 200 > 768, so the tree opens at 479, above the box.
  if (top + treeHeight_ > GetSystemMetrics(SM_CYSCREEN)) top = box.top - treeHeight_;
  tree_->SetEnabled(true);
  // The tree takes the box's width and is made topmost without taking activation from the form.
  SetWindowPos(tree, HWND_TOPMOST, box.left, top, width, treeHeight_, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  tree_->SetVisible(true);
  if (HTREEITEM selected = tree_->Nodes().Selected()) SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(selected));
  button_->SetDown(true);
  SetShowHint(false);  // no hint over the open tree
  GetCursorPos(&tree_->restingCursor_);
  // With the capture, every mouse message reaches the tree's WndProc; losing the capture closes
  // the drop-down.
  SetCapture(tree);
}

void TOvDirTreeCombo28::CloseUp() {
  // Nothing is open before the tree has a window.
  if (!tree_->HandleAllocated()) return;
  bool wasOpen = tree_->Visible();
  if (tree_->Enabled() && CanFocus() && GetFocus() != Handle()) SetFocus();
  // The release below changes the capture; keepCapture_ stops WM_CAPTURECHANGED from calling
  // CloseUp again.
  tree_->keepCapture_ = true;
  if (GetCapture() == tree_->Handle()) ReleaseCapture();
  tree_->keepCapture_ = false;
  tree_->SetEnabled(false);
  tree_->SetVisible(false);
  // A window without a parent control is shown and hidden here, not by the framework.
  if (wasOpen) ShowWindow(tree_->Handle(), SW_HIDE);
  button_->SetDown(false);
}

void TOvDirTreeCombo28::KeyDown(WORD& key, TShiftState shift) {
  switch (key) {
    case VK_RETURN:
      // Enter commits the selected node even while the tree is closed.
      if (HTREEITEM node = tree_->Nodes().Selected()) CommitNode(node);
      CloseUp();
      break;
    case VK_ESCAPE:
      if (DroppedDown()) CloseUp();
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      MoveSelection(key);
      break;
    case VK_F4:
      ToggleDropDown();
      break;
    // F5 rebuilds the tree and selects the stored path again; if that folder is gone, nothing
    // stays selected.
    case VK_F5:
      Rebuild();
      SelectPath(selectedPath_);
      if (fileList_) fileList_->UpdateFileList();
      break;
    default:
      break;
  }
  // The base class sees every key after the handling above.
  TWinControl::KeyDown(key, shift);
}

void TOvDirTreeCombo28::MoveSelection(WORD key) {
  HWND tree = tree_->Handle();
  ShellFolderTree& nodes = tree_->Nodes();
  HTREEITEM root = nodes.Root();
  HTREEITEM selected = nodes.Selected();
  auto select = [tree](HTREEITEM node) {
    if (node) SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
  };
  // With no selection, the root is selected and expanded first, and the key then acts on the root.
  if (!selected) {
    select(root);
    if (root) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    selected = root;
  }
  if (!selected) return;
  switch (key) {
    case VK_RIGHT:
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(selected));
      break;
    case VK_LEFT: {
      SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(selected));
      // Left collapses the node and then moves up one visible node, but never onto the root.
      HTREEITEM previous = TreeNext(tree, selected, TVGN_PREVIOUSVISIBLE);
      if (previous && previous != root) select(previous);
      break;
    }
    case VK_DOWN:
      // Down on a closed box only opens the drop-down, without moving the selection.
      if (DroppedDown()) {
        select(TreeNext(tree, selected, TVGN_NEXTVISIBLE));
      } else {
        ToggleDropDown();
      }
      break;
    case VK_UP:
      // Up from the root does nothing; up from its first child selects the root.
      if (selected != root) select(TreeNext(tree, selected, TVGN_PREVIOUSVISIBLE));
      break;
    default:
      break;
  }
  if (HTREEITEM now = nodes.Selected()) SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(now));
}

void TOvDirTreeCombo28::PlaceButton() {
  if (!HandleAllocated()) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  // The button fills the full client height at the right edge, kButtonWidth wide.
  button_->SetBounds(client.right - kButtonWidth, 0, kButtonWidth, client.bottom);
}

void TOvDirTreeCombo28::UpdateTextArea() {
  if (!HandleAllocated()) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  // The text runs from kTextLeftWithIcon when an icon is shown, else from 0, to 2 pixels short of
  // the button.
  RECT text{iconIndex_ >= 0 ? kTextLeftWithIcon : 0, 0, client.right - kButtonWidth - 2, client.bottom};
  // One line, centred vertically as a single-line box would show it.
  TEXTMETRICW metrics{};
  if (HDC dc = GetDC(Handle())) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    GetTextMetricsW(dc, &metrics);
    if (old) SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
  }
  // Example: a 17-pixel client with a 13-pixel font gives top = 2; a font as tall as the client or
  // taller keeps top at 0.
  if (metrics.tmHeight > 0 && metrics.tmHeight < client.bottom) text.top = (client.bottom - metrics.tmHeight) / 2;
  // EM_SETRECTNP sets the formatting rectangle without redrawing.
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
}

void TOvDirTreeCombo28::PaintIcon() {
  if (iconIndex_ < 0) return;
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(tree_->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  if (!images) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  HDC dc = GetDC(Handle());
  // The y position centres a 16-pixel-high image: a 21-pixel client gives 21 / 2 - 8 = 2.
  ImageList_Draw(images, iconIndex_, dc, kIconLeft, client.bottom / 2 - 8, ILD_TRANSPARENT);
  ReleaseDC(Handle(), dc);
  HideCaret(Handle());
}

void TOvDirTreeCombo28::ShellChanged() {
  if (!HandleAllocated()) return;
  ShellChangeNotifier::HoldScope hold(notifier_.get());
  ShellFolderTree::DrawingLock drawing(tree_->Handle());
  // The path is copied before Rebuild so that SelectPath can restore it; when that folder no
  // longer exists, SelectPath returns early and the tree is left with no selection.
  std::wstring path = selectedPath_;
  Rebuild();
  SelectPath(path);
  if (fileList_) fileList_->UpdateFileList();
}
