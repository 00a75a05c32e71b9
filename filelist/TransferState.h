// The copy or move waiting for a paste, one for the whole process. Every file list and directory
// tree marks files through it and every paste takes from it, so a paste does what the newest
// clipboard says: the files this process marked last, as long as the clipboard has not changed
// since (its sequence number tells), otherwise the clipboard's file list with the effect its
// owner asked for, whichever program that was. No list keeps a mark of its own that could
// outlive a newer one.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

enum class TTransferMode { tmCopy, tmMove };

class TransferState {
 public:
  // What a paste would work on at one moment.
  struct Transfer {
    std::vector<std::wstring> paths;
    TTransferMode mode = TTransferMode::tmCopy;
    DWORD sequence = 0;  // the clipboard's sequence number when it was read
  };

  // The one state of the process.
  static TransferState& Shared();

  // Puts the paths on the clipboard as a file list with their drop effect (copy or move) and
  // remembers them. Nothing happens for no paths. Should the clipboard be held by another
  // program, the mark still stands for this process until the clipboard changes.
  void Mark(HWND owner, const std::vector<std::wstring>& paths, TTransferMode mode);
  // The files a paste takes now and whether they are copied or moved: the mark while the
  // clipboard is as it left it; otherwise the clipboard's file list, moved only when its owner
  // asked for a move alone.
  Transfer Pending() const;
  // Whether a paste has files to work on.
  bool FilesToPaste() const;
  // A paste moved `moved` (as Pending answered it): the files are gone from where the
  // clipboard names them, so the offer is withdrawn, the clipboard emptied while it still holds
  // that list, and a second paste finds nothing instead of missing files.
  void Moved(const Transfer& moved);

  // Every path a dropped or pasted file list names.
  static std::vector<std::wstring> PathsOf(HDROP drop);

 private:
  TransferState() = default;

  std::vector<std::wstring> paths_;  // the last mark of this process
  TTransferMode mode_ = TTransferMode::tmCopy;
  DWORD sequence_ = 0;  // the clipboard's sequence number right after the mark was put there
  bool marked_ = false;
};
