// See FileOperations.h.
#include "filelist/FileOperations.h"

#include <shellapi.h>
#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string_view>
#include <utility>

#include "filelist/FileListFormats.h"
#include "filelist/FileNames.h"
#include "filelist/PopUpMenuLayout.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/Strings.h"

namespace {

// Asks for at least one byte, so an empty text still gets a block that can be locked and handed to
// the clipboard. A failed allocation answers the empty handle as it is; otherwise exactly
// bytes.size() bytes are copied in.
UniqueGlobal BytesBlock(std::string_view bytes) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1));
  if (!memory) return memory;
  bytes.copy(static_cast<char*>(GlobalLock(memory.get())), bytes.size());
  GlobalUnlock(memory.get());
  return memory;
}

// The size counts the terminating NUL, which CF_UNICODETEXT needs: "ab" becomes a block of (2 + 1)
// * 2 = 6 bytes.
UniqueGlobal TextBlock(const std::wstring& text) {
  return BytesBlock(std::string_view(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)));
}

// Opens with read and write sharing, so a file another program holds open for writing can still be
// read. True only when the whole file came in with one read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // The clipboard is no place for more than this.
  constexpr LONGLONG kLargest = 64LL << 20;
  // 64 << 20 is 67,108,864 bytes; a larger file, or one whose size cannot be read, is refused
  // before anything is allocated.
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kLargest) return false;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  // An empty file answers true with empty bytes and never calls ReadFile.
  return bytes.empty() || (ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                           read == bytes.size());
}

// A file's bytes as text: UTF-16 or UTF-8 by their byte-order mark, UTF-8 when the bytes are
// valid UTF-8, otherwise the system's code page.
std::wstring TextOfFile(const std::string& bytes) {
  // A UTF-16 little-endian mark: the rest is taken as wide characters, and an odd last byte is
  // dropped by the division (7 bytes give (7 - 2) / 2 = 2 characters).
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / sizeof(wchar_t));
  std::string_view text(bytes);
  // The UTF-8 mark is removed before the validity test, so a marked file is decoded as UTF-8
  // without its mark in the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.empty()) return {};
  // This first call only measures. With MB_ERR_INVALID_CHARS it answers 0 on any invalid UTF-8
  // sequence, and that choice sends the bytes to the system code page instead.
  UINT page = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0)
                  ? CP_UTF8
                  : CP_ACP;
  // A measuring call sizes the string, and the second call fills it with the chosen code page.
  std::wstring wide(MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0), L'\0');
  MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// A picture file decoded by the platform's imaging component, as a packed 32-bit bottom-up DIB
// (the clipboard's CF_DIB); empty when it cannot be decoded.
std::string PictureAsDib(const std::wstring& path) {
  // Each step runs only when the one before succeeded. Only the first frame is taken, converted to
  // 32-bit BGRA. Empty pictures and sides over 32768 pixels answer empty.
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICBitmapSource> converted;
  UINT width = 0, height = 0;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.Receive()))) ||
      FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.Receive())) ||
      FAILED(decoder->GetFrame(0, frame.Receive())) ||
      FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), converted.Receive())) ||
      FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0 || width > 32768 || height > 32768)
    return {};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = static_cast<LONG>(width);
  // A positive height marks the rows as bottom-up, which the loop below produces by appending the
  // decoded rows from last to first.
  header.biHeight = static_cast<LONG>(height);
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  // Four bytes a pixel: 32-bit rows are already multiples of four bytes, so no row padding is
  // needed (width 3 gives a stride of 12).
  UINT stride = width * 4;
  // BI_RGB at 32 bits has no colour table, so the pixels follow the header directly.
  std::string dib(reinterpret_cast<const char*>(&header), sizeof(header));
  std::string pixels(static_cast<size_t>(stride) * height, '\0');
  if (FAILED(converted->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), reinterpret_cast<BYTE*>(pixels.data()))))
    return {};
  // Bottom-up rows, as every reader of the clipboard's bitmaps expects.
  for (UINT row = height; row-- > 0;) dib.append(pixels, static_cast<size_t>(row) * stride, stride);
  return dib;
}

// Any readable attributes count, so a folder or a file of that name both make the name taken.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each path followed by a NUL, and a final NUL.
std::wstring PathList(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& p : paths) {
    list += p;
    list += L'\0';
  }
  // The closing NUL ends the list after the last path's own NUL: {"a", "b"} gives "a\0b\0\0".
  list += L'\0';
  return list;
}

}  // namespace

FileOperations::FileOperations(Host host) : host_(std::move(host)) {}

bool FileOperations::FilesToPaste() const { return TransferState::Shared().FilesToPaste(); }

void FileOperations::MarkForTransfer(const std::vector<std::wstring>& paths, TTransferMode mode) {
  TransferState::Shared().Mark(host_.owner(), paths, mode);
}

bool FileOperations::PasteInto(const std::wstring& folder) {
  TransferState& state = TransferState::Shared();
  TransferState::Transfer transfer = state.Pending();
  if (transfer.paths.empty()) {
    host_.showMessage(host_.texts().MsgNoFiles, MB_OK | MB_ICONWARNING);
    return false;
  }
  // The offer is withdrawn only after a move that moved something; a copy leaves it, so the same
  // files can be pasted again. The answer is true even when nothing went through.
  if (TransferInto(transfer.paths, folder, transfer.mode) && transfer.mode == TTransferMode::tmMove) state.Moved(transfer);
  return true;
}

bool FileOperations::TransferInto(const std::vector<std::wstring>& paths, const std::wstring& folder,
                                  TTransferMode mode) {
  UINT operation = mode == TTransferMode::tmMove ? FO_MOVE : FO_COPY;
  bool any = false;
  for (const auto& path : paths) {
    // Only an existing folder is checked for going into itself; a path whose attributes cannot be
    // read goes on to the shell.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        filelist::IsSameOrInside(path, folder)) {
      host_.showMessage(L"\"" + filelist::NameOf(path) + L"\" " + host_.texts().MsgIntoItself, MB_OK | MB_ICONERROR);
      continue;
    }
    // The target is `folder` plus the name, so `folder` must end with a backslash. One operation a
    // path means a refused or failed path does not stop the rest.
    if (RunFileOperation(host_.owner(), operation, {path}, {folder + filelist::NameOf(path)})) any = true;
  }
  return any;
}

void FileOperations::Recycle(const std::vector<std::wstring>& paths) {
  // An empty selection starts nothing.
  if (!paths.empty()) RunFileOperation(host_.owner(), FO_DELETE, paths, {});
}

bool FileOperations::Rename(const std::wstring& from, const std::wstring& to) {
  return RunFileOperation(host_.owner(), FO_RENAME, {from}, {to});
}

std::wstring FileOperations::CreateNewFolder(const std::wstring& folder) {
  // Exists serves as the test for a taken name; an empty answer means no free name was found.
  std::wstring path = filelist::UniqueNewName(folder + host_.texts().MsgNewFolder, Exists);
  if (path.empty() || !CreateDirectoryW(path.c_str(), nullptr)) return {};
  return path;
}

void FileOperations::View(const std::wstring& path) {
  // The extension decides before the shell is asked. The file's own folder becomes the working
  // folder of the program that opens it.
  if (!filelist::IsViewableExtension(filelist::ExtensionOf(filelist::NameOf(path)))) return;
  ShellOpen(L"Open", path, L"", SW_SHOW, filelist::FolderOf(path));
}

void FileOperations::OpenFindWindow(const std::wstring& folder) { ShellOpen(L"Find", folder, L"", SW_SHOWNORMAL, L""); }

bool FileOperations::ShellOpen(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                               int show, const std::wstring& folder) {
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(host_.owner(), verb.c_str(), file.c_str(),
                                                        parameters.empty() ? nullptr : parameters.c_str(),
                                                        folder.empty() ? nullptr : folder.c_str(), show));
  // ShellExecuteW answers a value above 32 on success; anything else is reported with the verb and
  // the file.
  if (result > 32) return true;
  const FileListTexts& texts = host_.texts();
  host_.showMessage(texts.MsgCantPrefix + verb + texts.MsgFileInfix + file, MB_OK | MB_ICONERROR);
  return false;
}

void FileOperations::PutNamesOnClipboard(const std::vector<std::wstring>& paths) {
  if (paths.empty()) return;
  std::wstring text = filelist::PathLines(paths);
  ClipboardScope clipboard(host_.owner());
  // The clipboard is emptied and replaced only once it could be opened for the owner window.
  if (!clipboard) return;
  EmptyClipboard();
  clipboard.Put(CF_UNICODETEXT, TextBlock(text));
}

bool FileOperations::PutContentsOnClipboard(const std::wstring& path) {
  // The extension is compared in upper case, so ".png" and ".PNG" both count as pictures.
  std::wstring extension = bv::UpperCase(filelist::ExtensionOf(filelist::NameOf(path)));
  bool picture = extension == L".GIF" || extension == L".JPG" || extension == L".TIFF" || extension == L".PNG" ||
                 extension == L".ICO";
  // A bitmap file is a packed device-independent bitmap behind a 14-byte file header; other
  // pictures are decoded into one; any other file goes as its text.
  constexpr size_t kFileHeader = 14;
  std::string bytes;
  // Pictures are decoded, everything else read raw. ".BMP" is not a picture here: it is read raw
  // and then checked for its "BM" signature and enough bytes for a file header and an info header.
  bool read = picture ? !(bytes = PictureAsDib(path)).empty() : ReadWholeFile(path, bytes);
  // A ".BMP" that fails this check goes to the clipboard as text.
  bool bitmap = extension == L".BMP" && bytes.size() > kFileHeader + sizeof(BITMAPINFOHEADER) && bytes[0] == 'B' &&
                bytes[1] == 'M';
  if (!read) {
    host_.showMessage(host_.texts().MsgErrorPrefix + path, MB_OK | MB_ICONERROR);
    return false;
  }
  ClipboardScope clipboard(host_.owner());
  if (!clipboard) return false;
  EmptyClipboard();
  if (picture) {
    clipboard.Put(CF_DIB, BytesBlock(bytes));
  } else if (bitmap) {
    // Dropping the 14-byte file header leaves the packed bitmap that CF_DIB expects.
    clipboard.Put(CF_DIB, BytesBlock(std::string_view(bytes).substr(kFileHeader)));
  } else {
    // Rich text is put as its bytes with a NUL appended. The same bytes also go as plain text, so
    // a reader without rich text still gets something.
    if (extension == L".RTF") clipboard.Put(RegisterClipboardFormatW(L"Rich Text Format"), BytesBlock(bytes + '\0'));
    clipboard.Put(CF_UNICODETEXT, TextBlock(TextOfFile(bytes)));
  }
  return true;
}

std::wstring FileOperations::CreateShortcut(const std::wstring& target, const std::wstring& folder) {
  std::wstring name = filelist::CaptionWithoutExtension(filelist::NameOf(target));
  // Exists is the test for a taken name, so an existing shortcut is never overwritten.
  std::wstring path = filelist::UniqueLinkPath(folder, name, Exists);
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  // Each step runs only when the one before succeeded; an empty path skips the shell link object
  // entirely.
  bool saved = !path.empty() &&
               SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                          reinterpret_cast<void**>(link.Receive()))) &&
               SUCCEEDED(link->SetPath(target.c_str())) &&
               SUCCEEDED(link->SetWorkingDirectory(filelist::FolderOf(target).c_str())) &&
               SUCCEEDED(link->SetDescription(name.c_str())) &&
               SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Receive()))) &&
               SUCCEEDED(file->Save(path.c_str(), TRUE));
  if (saved) return path;
  host_.showMessage(host_.texts().MsgLinkSaveFailed, MB_OK | MB_ICONERROR);
  return {};
}

std::wstring FileOperations::ResolveShortcut(HWND owner, const std::wstring& path) {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(link.Receive()))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Receive()))) ||
      FAILED(file->Load(path.c_str(), STGM_READ)))
    return {};
  // SLR_NO_UI keeps the shell from showing a search box. The answer of Resolve is not checked: the
  // stored path is read either way.
  link->Resolve(owner, SLR_ANY_MATCH | SLR_NO_UI);
  // The buffer is 4 * MAX_PATH characters; trimming at the first NUL leaves just the path.
  std::wstring target(MAX_PATH * 4, L'\0');
  if (FAILED(link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, 0))) return {};
  target.resize(wcslen(target.c_str()));
  return target;
}

void FileOperations::ShowProperties(const std::wstring& path) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // SEE_MASK_INVOKEIDLIST is what the "properties" verb needs. SEE_MASK_FLAG_NO_UI keeps the
  // shell's own error box away, so only the list's text (when PropertiesErrorText has one) is
  // shown.
  info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
  info.hwnd = host_.owner();
  info.lpVerb = L"properties";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOW;
  if (ShellExecuteExW(&info)) return;
  std::wstring text = filelist::PropertiesErrorText(GetLastError());
  if (!text.empty()) host_.showMessage(text, MB_OK | MB_ICONINFORMATION);
}

std::wstring FileOperations::SpecialFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0]) return {};
  std::wstring folder = path;
  // The check on path[0] above guarantees back() has a character to read.
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

std::wstring FileOperations::CurrentDirectory() {
  // The first call answers the size including the NUL; on success the second answers the length
  // without it, which is less than the size, and anything else leaves the path empty.
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(size, L'\0');
  DWORD length = GetCurrentDirectoryW(size, path.data());
  path.resize(length < size ? length : 0);
  return path;
}

std::wstring FileOperations::FullPath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  // On success the length is less than the size; anything else yields an empty path.
  full.resize(length < size ? length : 0);
  return full;
}

bool FileOperations::RunFileOperation(HWND owner, UINT operation, const std::vector<std::wstring>& from,
                                      const std::vector<std::wstring>& to) {
  // An empty list would read as the end of the list at once: the shell gets none.
  if (from.empty() || std::any_of(from.begin(), from.end(), [](const std::wstring& p) { return p.empty(); })) return false;
  std::wstring fromList = PathList(from), toList = PathList(to);
  SHFILEOPSTRUCTW op{};
  op.hwnd = owner;
  op.wFunc = operation;
  op.pFrom = fromList.c_str();
  // An empty `to` gives the shell no target at all, rather than a list holding only its closing
  // NUL.
  op.pTo = to.empty() ? nullptr : toList.c_str();
  // FOF_ALLOWUNDO makes FO_DELETE go to the recycle bin. No confirmation flag is cleared, so the
  // shell asks its usual questions.
  op.fFlags = FOF_ALLOWUNDO;
  op.lpszProgressTitle = L"";
  // The shell's boxes are modal: activation they cause must not start a rebuild under them.
  TApplication::ModalScope modal(Application);
  // The answer is true only when the shell reports success and the user cancelled nothing in its
  // boxes.
  return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}
