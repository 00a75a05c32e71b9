// See RemoteApp.h.
#include "tests/e2e/RemoteApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/win/WinTestSupport.h"

namespace e2e {

namespace {

// Memory in another process for a message that passes a pointer.
class RemoteBuffer {
 public:
  // Commits read/write pages in the target process. If VirtualAllocEx fails, address_ stays null
  // and the destructor frees nothing.
  RemoteBuffer(HANDLE process, size_t size)
      : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  // Copying is deleted so the remote pages are released only once, by the single owner.
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  ~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  void* Address() const { return address_; }
  // The caller keeps offset + size within the size given to the constructor. Read below follows
  // the same rule in the other direction.
  void Write(const void* data, size_t size, size_t offset = 0) const {
    WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
  }
  void Read(void* data, size_t size, size_t offset = 0) const {
    ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
  }

 private:
  // The handle is owned by RemoteApp's processHandle_, which must outlive every buffer made from
  // it.
  HANDLE process_;  // borrowed
  void* address_;
};

}  // namespace

// Keeps the trailing backslash, so "C:\t\e2e.exe" gives "C:\t\". With no backslash at all, rfind's
// npos + 1 wraps to 0 and the result is empty.
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  return p.substr(0, p.rfind(L'\\') + 1);
}

HWND FindTopLevelWindow(DWORD processId, const wchar_t* className) {
  struct Search {
    DWORD pid;
    const wchar_t* className;
    HWND found;
  } search{processId, className, nullptr};
  // The lambda must be captureless to become an EnumWindows callback, so the search state travels
  // through LPARAM.
  EnumWindows(
      [](HWND w, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t cls[64];
        GetClassNameW(w, cls, 64);
        if (pid == s->pid && lstrcmpW(cls, s->className) == 0 && IsWindowVisible(w)) {
          s->found = w;
          // Returning FALSE stops the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

RemoteApp::RemoteApp(const std::wstring& folder, const std::wstring& extraEnvironment) {
  std::wstring exe = ProgramFolder() + L"" BRENVALE_EXE_W;
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{sizeof(startup)};
  // The environment of this process, plus the extra variables ("NAME=value\0" pairs).
  std::wstring environment;
  // With no extra variables, nullptr is passed below and the child inherits this process's
  // environment unchanged.
  if (!extraEnvironment.empty()) {
    wchar_t* block = GetEnvironmentStringsW();
    // Each entry is copied with its own terminator, and the block ends at the first empty string.
    // After the extra variable and its '\0', the wstring's own terminating null supplies the
    // block's final double null.
    for (const wchar_t* p = block; *p; p += lstrlenW(p) + 1) environment.append(p).push_back(L'\0');
    FreeEnvironmentStringsW(block);
    environment.append(extraEnvironment);
    environment.push_back(L'\0');
  }
  // Under load, Wine now and then fails to bring a new process up at all (CreateProcess returns
  // an error before the program runs a line of its own). That is the launcher, not the program:
  // try again a few times, and say so in the output.
  bool created = false;
  for (int attempt = 1; attempt <= 3 && !created; ++attempt) {
    // commandLine.data() is passed as a writable buffer because CreateProcessW requires one. The
    // block is wide, hence CREATE_UNICODE_ENVIRONMENT.
    created = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                             environment.empty() ? nullptr : environment.data(), folder.c_str(), &startup, &process_);
    if (!created) {
      std::fprintf(stderr, "RemoteApp: starting the program failed (attempt %d, error %lu)\n", attempt, GetLastError());
      Sleep(500);
    }
  }
  // After three failures the handles stay empty and mainWindow_ null. Started() is then false,
  // Close returns -1 and the destructor does nothing.
  if (!created) return;
  // The handles are owned from here on, while process_ keeps the raw values for the process id and
  // for waits.
  processHandle_.reset(process_.hProcess);
  threadHandle_.reset(process_.hThread);
  WaitForInputIdle(process_.hProcess, 10000);
  // The main window is the first visible top-level "TForm1" of this process id, polled for up to
  // 15 s after input idle.
  WaitFor([this] { return (mainWindow_ = FindTopLevelWindow(process_.dwProcessId, L"TForm1")) != nullptr; }, 15000);
  if (!mainWindow_) {
    DWORD code = 0;
    // The exit code tells a program that died during start from one that runs without showing its
    // window.
    GetExitCodeProcess(process_.hProcess, &code);
    if (code == STILL_ACTIVE) std::fprintf(stderr, "RemoteApp: the program showed no main window (still running)\n");
    else std::fprintf(stderr, "RemoteApp: the program showed no main window (exit code %lu)\n", code);
  }
  Sleep(300);  // the first rebuilds and paints settle
}

RemoteApp::~RemoteApp() {
  // The process is terminated only if it still runs; the zero-timeout wait returns WAIT_TIMEOUT
  // then. The 5 s wait lets it end before its handles are closed.
  if (processHandle_ && WaitForSingleObject(processHandle_.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(processHandle_.get(), 1);
    WaitForSingleObject(processHandle_.get(), 5000);
  }
}

// EnumChildWindows visits every descendant, not only direct children.
HWND RemoteApp::Child(const wchar_t* className, const wchar_t* text, int index) const {
  struct Search {
    const wchar_t* className;
    const wchar_t* text;
    std::vector<HWND> found;
  } search{className, text, {}};
  EnumChildWindows(
      mainWindow_,
      [](HWND w, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t cls[64], caption[256];
        GetClassNameW(w, cls, 64);
        GetWindowTextW(w, caption, 256);
        if (lstrcmpW(cls, s->className) == 0 && (!s->text || lstrcmpW(caption, s->text) == 0)) s->found.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  // Matches are ordered by the screen left edge, so with lists at left 10 and 320, index 1 gives
  // the one at 320. Matches with equal left edges come in no fixed order.
  std::sort(search.found.begin(), search.found.end(), [](HWND a, HWND b) {
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  // An index past the matches gives nullptr.
  return index < static_cast<int>(search.found.size()) ? search.found[static_cast<size_t>(index)] : nullptr;
}

std::vector<std::wstring> RemoteApp::Rows(HWND list) const {
  std::vector<std::wstring> rows;
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  // The list view can only use memory in its own process. So the LVITEMW and its 512-character
  // text area share one remote block, with the item first and the text right after it.
  RemoteBuffer buffer(processHandle_.get(), sizeof(LVITEMW) + 512 * sizeof(wchar_t));
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.iSubItem = 0;
    item.cchTextMax = 512;
    item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(buffer.Address()) + sizeof(LVITEMW));
    // The item is rewritten for every row, so the control always gets pszText pointing at the
    // remote text area.
    buffer.Write(&item, sizeof(item));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.Address()));
    wchar_t text[512] = {};
    // One character less than the local array is read, so the last element stays 0 and the string
    // is always terminated.
    buffer.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(LVITEMW));
    rows.emplace_back(text);
  }
  return rows;
}

RECT RemoteApp::ItemRect(HWND list, int item) const {
  // With FALSE, the row is scrolled fully into view, so the rectangle lies inside the client area.
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
  RemoteBuffer buffer(processHandle_.get(), sizeof(RECT));
  // LVM_GETITEMRECT takes the LVIR_ code in the rectangle's left field, so it must reach the
  // remote copy first.
  RECT r{LVIR_LABEL, 0, 0, 0};
  buffer.Write(&r, sizeof(r));
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(buffer.Address()));
  buffer.Read(&r, sizeof(r));
  return r;
}

bool RemoteApp::ClickRow(HWND list, const std::wstring& caption) const {
  std::vector<std::wstring> rows = Rows(list);
  // Only the first row with exactly this text is clicked.
  auto it = std::find(rows.begin(), rows.end(), caption);
  if (it == rows.end()) return false;
  // Row indices from Rows equal item indices. A label at 20,40,80,56 is clicked at (50,48).
  RECT r = ItemRect(list, static_cast<int>(it - rows.begin()));
  ClickClientPoint(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return true;
}

bool RemoteApp::ClickSelectedTreeItem(HWND tree) const {
  // TVGN_CARET asks for the selected item, which is null when nothing is selected.
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return false;
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  RemoteBuffer buffer(processHandle_.get(), sizeof(RECT));
  RECT r{};
  static_assert(sizeof(item) <= sizeof(r));
  std::memcpy(&r, &item, sizeof(item));
  buffer.Write(&r, sizeof(r));
  // wParam TRUE asks for the text's rectangle only. The message fails when the item is not
  // visible.
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address()))) return false;
  buffer.Read(&r, sizeof(r));
  ClickClientPoint(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return true;
}

void RemoteApp::ClickCentre(HWND window) const {
  RECT r;
  GetClientRect(window, &r);
  // A client rectangle starts at 0,0, so half its right and bottom is the centre.
  ClickClientPoint(window, r.right / 2, r.bottom / 2);
}

void RemoteApp::ClickClientPoint(HWND window, int x, int y) const {
  POINT p{x, y};
  ClientToScreen(window, &p);
  wintest::SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
  // The pauses between move, press and release let the program see three separate events.
  Sleep(80);
  wintest::SendMouse(MOUSEEVENTF_LEFTDOWN);
  Sleep(40);
  wintest::SendMouse(MOUSEEVENTF_LEFTUP);
  Sleep(250);
  // Let the program handle the click before the next step looks.
  WaitForInputIdle(processHandle_.get(), 2000);
}

HWND RemoteApp::WaitForMessageBox(int milliseconds) const {
  HWND box = nullptr;
  // "#32770" is the dialog class, so any visible dialog of the program matches, a folder picker as
  // well as a message box.
  WaitFor([&] { return (box = FindTopLevelWindow(process_.dwProcessId, L"#32770")) != nullptr; }, milliseconds);
  return box;
}

std::wstring RemoteApp::MessageBoxText(HWND box) {
  wchar_t text[1024] = {};
  // Text beyond 1023 characters is cut off.
  GetDlgItemTextW(box, 0xFFFF, text, 1024);  // the message text's control
  return text;
}

bool RemoteApp::CloseMessageBox(HWND box) {
  // Posted, not sent, so this thread never blocks on the other process. The result is whether the
  // box was gone within WaitFor's default 5 s.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return WaitFor([&] { return !IsWindow(box); });
}

std::wstring SettingsEnvironment(const std::wstring& folder) {
  std::wstring path = folder;
  // One trailing backslash is dropped, so "C:\tmp\s\" gives "BRENVALE_SETTINGS_FOLDER=C:\tmp\s".
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return L"BRENVALE_SETTINGS_FOLDER=" + path;
}

bool ManagedRun() {
  const char* managed = std::getenv("BRENVALE_EXPECT_MANAGED");
  // An unset variable gives false. Only the first character is checked, so "10" also counts.
  return managed && *managed == '1';
}

void DisplayInput(const std::wstring& actions) {
  // The platform starts programs of the machine it runs on but cannot wait for them: the
  // program leaves a mark file when done, and the mark is awaited.
  static int count = 0;
  // The process id keeps marks of parallel test runs apart, and the counter keeps the calls of one
  // run apart.
  const std::wstring mark = L"/tmp/brenvale-input-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
  // The Unix path is reached through the Z: drive, with slashes turned into backslashes.
  std::wstring markWindows = L"Z:" + mark;
  std::replace(markWindows.begin(), markWindows.end(), L'/', L'\\');
  // The ';' makes the shell create the empty mark after xdotool ends, whether or not xdotool
  // succeeded.
  std::wstring commandLine = L"/bin/sh -c \"/usr/bin/xdotool " + actions + L"; : > " + mark + L"\"";
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "DisplayInput: xdotool could not be started (error %lu)\n", GetLastError());
    return;
  }
  UniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
  if (!WaitFor([&] { return GetFileAttributesW(markWindows.c_str()) != INVALID_FILE_ATTRIBUTES; }, 15000))
    std::fprintf(stderr, "DisplayInput: xdotool did not finish\n");
  DeleteFileW(markWindows.c_str());
}

void Drag(POINT from, POINT to, int steps) {
  auto along = [&](int step) {
    // This interpolates with integer division: from x 100 to 400 in 10 steps, step 3 gives 100 +
    // 300*3/10 = 190. The last step lands exactly on `to`. With steps of 0 or less, along is never
    // called and the button goes down and up at `from`.
    return POINT{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
  };
  if (ManagedRun()) {
    // The xdotool sleeps, in seconds, match the Sleep pauses of the SendInput branch below.
    std::wstring actions =
        L"mousemove " + std::to_wstring(from.x) + L" " + std::to_wstring(from.y) + L" sleep 0.1 mousedown 1 sleep 0.15";
    for (int step = 1; step <= steps; ++step) {
      POINT p = along(step);
      actions += L" mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y) + L" sleep 0.06";
    }
    DisplayInput(actions + L" sleep 0.15 mouseup 1");
    Sleep(400);
    return;
  }
  wintest::SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, from.x, from.y);
  Sleep(150);
  wintest::SendMouse(MOUSEEVENTF_LEFTDOWN);
  Sleep(150);
  for (int step = 1; step <= steps; ++step) {
    POINT p = along(step);
    wintest::SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
    Sleep(60);
  }
  Sleep(150);
  wintest::SendMouse(MOUSEEVENTF_LEFTUP);
  Sleep(400);
}

void PressKey(WORD key) {
  wintest::PressKey(key);
  Sleep(80);  // the program handles the key in its own time
}

void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the UTF-16 unit travels as the scan code, with no virtual key. Each
    // unit gets its own press and release.
    input[0].ki.wScan = input[1].ki.wScan = c;
    input[0].ki.dwFlags = KEYEVENTF_UNICODE;
    input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(40);
  }
  Sleep(200);
}

int RemoteApp::Close() {
  // -1 stands both for a program that never started and, below, for one that had not ended within
  // 15 s. The destructor then terminates it.
  if (!processHandle_) return -1;
  PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(processHandle_.get(), 15000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(processHandle_.get(), &code);
  return static_cast<int>(code);
}

}  // namespace e2e
