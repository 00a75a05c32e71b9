// See PluginDetailsPresenter.h.
#include "app/PluginDetailsPresenter.h"

#include "filelist/FileListFormats.h"
#include "filelist/ParentFolderImage.h"

namespace {

// Texts of the property list are in the system's code page.
std::wstring SystemCodePageText(std::string_view text) {
  // Empty text answers empty at once; otherwise the first call, given no buffer, yields the wide
  // length and the second fills a string of exactly that many characters.
  if (text.empty()) return L"";
  int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// One function-local override for the process; the constructor passes it to each new reader, so
// setting it changes only presenters made afterwards.
PluginDetailsReader::ReadFunction& ReadOverride() {
  static PluginDetailsReader::ReadFunction read;
  return read;
}

// Size and modification time join the path in the key, so a file rewritten in place gets a new key
// and is read again rather than answered from the cache.
plugininfo::FileKey KeyOf(const TFileInfo& entry) {
  return {entry.EntryPath(), entry.EntrySize, entry.EntryTimeKey};
}

}  // namespace

void PluginDetailsPresenter::OverrideRead(PluginDetailsReader::ReadFunction read) { ReadOverride() = std::move(read); }

PluginDetailsPresenter::PluginDetailsPresenter()
    : reader_([this](std::vector<PluginDetailsReader::Answer>& answers) { Arrived(answers); }, ReadOverride()) {}

// The handlers capture the shared_ptr, so the presenter lives as long as a list keeps them; the
// folder shown now is noted so that FollowFolders sees the first change.
void PluginDetailsPresenter::Attach(const std::shared_ptr<PluginDetailsPresenter>& presenter, TOvFilelistView28* list) {
  presenter->lists_.push_back({list, list->Directory()});
  list->OnInfoTip = [presenter, list](TObject*, int index, std::wstring& text) { text = presenter->TipText(list, index); };
  list->OnOverlayIndex = [presenter, list](TObject*, int index, int& overlay) {
    overlay = presenter->MarkerImage(list, index);
  };
}

// The reader stops first: once it is joined and its window is gone, no Arrived call can walk
// lists_ after it is cleared.
void PluginDetailsPresenter::Stop() {
  reader_.Stop();
  lists_.clear();
}

void PluginDetailsPresenter::FollowFolders() {
  bool changed = false;
  // Example: the left list moves from A to B while the right stays on C: changed becomes true and
  // the reader keeps only the requests for {B, C}.
  for (ShownList& shown : lists_) {
    if (shown.folder == shown.list->Directory()) continue;
    shown.folder = shown.list->Directory();
    changed = true;
  }
  // With no folder change the reader's lock is not taken, which matters because this runs for each
  // row drawn or hovered.
  if (!changed) return;
  std::vector<std::wstring> folders;
  for (const ShownList& shown : lists_) folders.push_back(shown.folder);
  reader_.KeepFolders(folders);
}

const plugininfo::PluginDetails* PluginDetailsPresenter::Details(TOvFilelistView28* list, int index) {
  const TFileInfo* entry = list->Model().Entry(index);
  // A missing entry or a row that is not a file answers nullptr with no request.
  if (!entry || entry->EntryKind != L"file") return nullptr;
  FollowFolders();
  plugininfo::FileKey key = KeyOf(*entry);
  // A cache hit answers at once; a miss queues a read for the list's folder and answers nullptr,
  // so the row keeps its plain icon and empty tip until Arrived redraws it.
  if (const plugininfo::PluginDetails* known = cache_.Find(key)) return known;
  reader_.Request({std::move(key), list->Directory()});
  return nullptr;
}

void PluginDetailsPresenter::Arrived(std::vector<PluginDetailsReader::Answer>& answers) {
  FollowFolders();
  for (PluginDetailsReader::Answer& answer : answers) {
    // Stored first: a tip shown again at once asks for the text.
    cache_.Store(answer.file, std::move(answer.details));
    for (const ShownList& shown : lists_) {
      // Both lists are searched by path, since the same file can show on both sides.
      const int row = shown.list->Model().IndexOfFile(answer.file.path);
      const TFileInfo* entry = shown.list->Model().Entry(row);
      // A row that shows another version of the file meanwhile asks for that one itself.
      if (!entry || entry->EntrySize != answer.file.size || entry->EntryTimeKey != answer.file.modified) continue;
      // The redraw asks for the overlay again, now answered from the cache; the tip notice lets a
      // waiting tip show its text.
      shown.list->RedrawRow(row);
      shown.list->InfoTipTextChanged(row);
    }
  }
}

std::wstring PluginDetailsPresenter::TipText(TOvFilelistView28* list, int index) {
  const plugininfo::PluginDetails* details = Details(list, index);
  if (!details) return L"";
  return plugininfo::PluginTipText(*details, &SystemCodePageText,
                                   filelist::KilobyteText(list->Model().Entry(index)->EntrySize));
}

namespace {
// Both stay -1 until AddMarkerPictures appends the pictures, so ImageOf answers no picture before
// then.
int not64BitImage = -1;
int invalidImage = -1;
}  // namespace

int PluginDetailsPresenter::ImageOf(plugininfo::PluginMarker marker) {
  switch (marker) {
    case plugininfo::PluginMarker::kNone: return -1;
    case plugininfo::PluginMarker::kNot64Bit: return not64BitImage;
    case plugininfo::PluginMarker::kInvalid: return invalidImage;
  }
  // Reached only for a value outside the three enumerators.
  return -1;
}

int PluginDetailsPresenter::MarkerImage(TOvFilelistView28* list, int index) {
  const plugininfo::PluginDetails* details = Details(list, index);
  if (!details) return -1;
  plugininfo::PluginMarker marker = plugininfo::MarkerFor(*details);
  // Pictures are added only once a file really needs a marker.
  if (marker == plugininfo::PluginMarker::kNone) return -1;
  AddMarkerPictures(list);
  return ImageOf(marker);
}

void PluginDetailsPresenter::AddMarkerPictures(TOvFilelistView28* list) {
  // A list without a window handle gets no pictures yet; the index returned may then still be -1.
  if (!list->HandleAllocated()) return;
  // Both sizes: a list view holds only the image list of the style it shows. (Asking the list
  // for them also waits for the thread that may be adding the pictures.)
  AddMarkerPictures(list->ShellImages(true), list->ShellImages(false));
}

void PluginDetailsPresenter::AddMarkerPictures(HIMAGELIST large, HIMAGELIST small) {
  // The lists share the shell's image lists, which live as long as the process.
  static HIMAGELIST addedTo = nullptr;
  // A null list is ignored and the same large list is not extended twice; a different large list
  // gets both pictures appended and the indexes replaced.
  if (!large || large == addedTo) return;
  addedTo = large;
  not64BitImage = parent_folder_image::AppendToShellLists(large, small, L"Mark_Not64_L", L"Mark_Not64_S");
  invalidImage = parent_folder_image::AppendToShellLists(large, small, L"Mark_Invalid_L", L"Mark_Invalid_S");
}
