// See OvDirTree21PopUp.h.
#include "filelist/OvDirTree21PopUp.h"

#include "filelist/DirTreeTexts.h"
#include "filelist/OvDirTree21.h"

// The menu is built once, here, from the tree's texts at that moment; later changes to the texts
// show only after another Rebuild.
TOvDirTree21PopUp::TOvDirTree21PopUp(TOvDirTree21& tree) : tree_(tree) { Rebuild(); }

void TOvDirTree21PopUp::Rebuild() {
  // If the menu cannot be created, menu_ keeps whatever it held before.
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return;
  const DirTreeTexts& texts = tree_.Texts();
  for (const dirtree::TreeMenuItem& item : dirtree::TreeMenuItems()) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    // An item without a caption becomes a separator and gets no command ID.
    if (!item.caption) {
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_SEPARATOR;
    } else {
      info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_DATA;
      info.wID = static_cast<UINT>(item.tag);
      // item.caption points to a member of DirTreeTexts; the menu copies the string on insertion.
      info.dwTypeData = const_cast<wchar_t*>((texts.*item.caption).c_str());
      pictures_.Attach(info, item.glyph ? pictures_.Glyph(item.glyph) : nullptr);
    }
    // Using the current count as the position appends each item, so the menu keeps the order of
    // TreeMenuItems.
    InsertMenuItemW(menu.get(), GetMenuItemCount(menu.get()), TRUE, &info);
  }
  menu_ = std::move(menu);
}

void TOvDirTree21PopUp::UpdateEnabling() {
  HTREEITEM selected = tree_.Folders().Selected();
  int level = selected ? tree_.Folders().Level(selected) : -1;
  for (const dirtree::TreeMenuItem& item : dirtree::TreeMenuItems()) {
    // Separators have tag 0 and cannot be enabled or greyed.
    if (!item.tag) continue;
    bool enabled = dirtree::TreeMenuItemEnabled(item.tag, level, tree_.FilesToPaste());
    EnableMenuItem(menu_.get(), static_cast<UINT>(item.tag), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}

void TOvDirTree21PopUp::Popup(HWND owner, POINT screen) {
  if (!menu_) return;
  UpdateEnabling();
  // TPM_RETURNCMD makes the call return the chosen ID instead of posting a command, and 0 when the
  // menu is dismissed. The menu opens 10 pixels right of and below the point.
  int tag = static_cast<int>(TrackPopupMenu(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                            screen.x + 10, screen.y + 10, 0, owner, nullptr));
  if (tag > 0) Dispatch(tag);
}

void TOvDirTree21PopUp::Dispatch(int tag) {
  // These tags must match those given in TreeMenuItems; an unknown tag does nothing.
  switch (tag) {
    case 1: tree_.NewFolder(); break;
    case 2: tree_.StartEditing(); break;
    case 3: tree_.DeleteFolder(); break;
    case 4: tree_.MarkFolder(TTransferMode::tmMove); break;
    case 5: tree_.MarkFolder(TTransferMode::tmCopy); break;
    case 6: tree_.PasteFolder(); break;
    case 7: tree_.ShowTreeSize(); break;
    case 8: tree_.ShowFolderContents(); break;
    case 9: tree_.ConnectNetworkDrive(); break;
    case 10: tree_.DisconnectNetworkDrive(); break;
    case 11: tree_.ShowProperties(); break;
    default: break;
  }
}
