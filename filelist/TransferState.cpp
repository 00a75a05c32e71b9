// See TransferState.h.
#include "filelist/TransferState.h"

#include <shlobj.h>

#include <utility>

#include "framework/Handles.h"

namespace {

// Registered by name, so every call and every other program that registers the same name gets the
// same format number; the clipboard's preferred drop effect travels under it.
UINT PreferredDropEffectFormat() { return RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT); }

// A DROPFILES block with wide-character paths: each path ends in a NUL, the list in another.
UniqueGlobal DropFilesBlock(const std::vector<std::wstring>& paths) {
  // One place for the NUL that ends the list, then each path's length plus its own NUL: paths
  // "C:\a" (4) and "D:\bc" (5) give 1 + 5 + 6 = 12 characters behind the header.
  size_t chars = 1;
  for (const auto& p : paths) chars += p.size() + 1;
  // GMEM_ZEROINIT lays down every terminator in advance, so the loop below only copies characters
  // and steps over one zero slot per path.
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t)));
  if (!memory) return memory;
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory.get()));
  // pFiles is the offset from the block's start to the first path; the list begins right after the
  // header.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES));
  for (const auto& p : paths) {
    p.copy(text, p.size());
    // Stepping one past the copied characters leaves the zeroed character as that path's
    // terminator.
    text += p.size() + 1;
  }
  GlobalUnlock(memory.get());
  return memory;
}

UniqueGlobal DwordBlock(DWORD value) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD)));
  if (!memory) return memory;
  *static_cast<DWORD*>(GlobalLock(memory.get())) = value;
  GlobalUnlock(memory.get());
  return memory;
}

// The effect the clipboard's owner asked for: a move only when it offered nothing but a move
// (a list offered for copy or move is copied, as a drop without a key is).
TTransferMode ClipboardMode() {
  TTransferMode mode = TTransferMode::tmCopy;
  HANDLE effect = GetClipboardData(PreferredDropEffectFormat());
  if (!effect) return mode;
  // The size is checked before four bytes are read, since another program's block may be shorter.
  if (const auto* value = static_cast<const DWORD*>(GlobalLock(effect))) {
    // A value of move alone gives tmMove; copy together with move, or copy alone, stays tmCopy.
    if (GlobalSize(effect) >= sizeof(DWORD) && (*value & DROPEFFECT_MOVE) && !(*value & DROPEFFECT_COPY))
      mode = TTransferMode::tmMove;
    GlobalUnlock(effect);
  }
  return mode;
}

}  // namespace

TransferState& TransferState::Shared() {
  // A function-local static is built on the first call; the private constructor leaves this as the
  // only instance.
  static TransferState state;
  return state;
}

void TransferState::Mark(HWND owner, const std::vector<std::wstring>& paths, TTransferMode mode) {
  // An empty list leaves the previous mark and the clipboard as they were.
  if (paths.empty()) return;
  paths_ = paths;
  mode_ = mode;
  marked_ = true;
  {
    ClipboardScope clipboard(owner);
    if (clipboard) {
      // Emptying the open clipboard drops what other programs put there before both formats are
      // set.
      EmptyClipboard();
      clipboard.Put(CF_HDROP, DropFilesBlock(paths));
      clipboard.Put(PreferredDropEffectFormat(),
                    DwordBlock(mode == TTransferMode::tmMove ? DROPEFFECT_MOVE : DROPEFFECT_COPY));
    }
  }
  // Read once the clipboard is closed, so that nothing its closing does counts as a change.
  sequence_ = GetClipboardSequenceNumber();
}

TransferState::Transfer TransferState::Pending() const {
  Transfer transfer;
  transfer.sequence = GetClipboardSequenceNumber();
  // Any later write to the clipboard, by any program, raises the sequence number, and the mark no
  // longer answers.
  if (marked_ && transfer.sequence == sequence_) {
    transfer.paths = paths_;
    transfer.mode = mode_;
    return transfer;
  }
  // Opened without a window, only to read.
  ClipboardScope clipboard(nullptr);
  if (!clipboard) return transfer;
  transfer.paths = PathsOf(static_cast<HDROP>(GetClipboardData(CF_HDROP)));
  // The effect is looked up only when there are files; otherwise the mode keeps its tmCopy
  // default.
  if (!transfer.paths.empty()) transfer.mode = ClipboardMode();
  return transfer;
}

bool TransferState::FilesToPaste() const {
  // Answers from the mark without opening the clipboard while the clipboard is unchanged.
  if (marked_ && GetClipboardSequenceNumber() == sequence_) return !paths_.empty();
  return IsClipboardFormatAvailable(CF_HDROP);
}

void TransferState::Moved(const Transfer& moved) {
  // The mark is dropped only when the moved transfer was read from it, that is with the same
  // sequence number.
  if (marked_ && moved.sequence == sequence_) {
    marked_ = false;
    paths_.clear();
  }
  // A clipboard changed since Pending read it, or no longer holding a file list, is left alone, so
  // a newer copy is not wiped.
  if (GetClipboardSequenceNumber() != moved.sequence || !IsClipboardFormatAvailable(CF_HDROP)) return;
  if (ClipboardScope clipboard(nullptr); clipboard) EmptyClipboard();
}

std::vector<std::wstring> TransferState::PathsOf(HDROP drop) {
  std::vector<std::wstring> paths;
  if (!drop) return paths;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The first call gives the name's length without its terminator; the buffer count handed to
    // the second call includes the terminator.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    // A file whose name came back empty is skipped.
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}
