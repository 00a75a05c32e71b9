// See WinTestSupport.h.
#include "tests/win/WinTestSupport.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <thread>

#include "framework/Handles.h"

namespace wintest {

std::vector<std::wstring>& RecordedErrors() {
  static std::vector<std::wstring> errors;
  return errors;
}

// The end tick wraps like GetTickCount, so the loop compares the signed difference: with end 10
// and the clock at 4294967290, end minus now is 16 and pumping goes on. The do-loop runs at least
// once, so Pump(0) still drains the queue and sleeps 5 ms.
void Pump(int milliseconds) {
  DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (static_cast<int>(end - GetTickCount()) > 0);
}

// `done` is checked before each 5 ms pump, and once more when time runs out, so a condition met
// during the last pump still counts as success.
bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
  while (!done()) {
    if (static_cast<int>(end - GetTickCount()) <= 0) return done();
    Pump(5);
  }
  return true;
}

// `under` replaces the temporary path as given, so it needs its own trailing backslash. The static
// counter is shared by every TempFolder in the process, and creation retries with the next number
// until a directory is made, for example when a folder from an earlier run with the same process
// id is still there.
TempFolder::TempFolder(const std::wstring& under) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  if (!under.empty()) lstrcpynW(base, under.c_str(), MAX_PATH);
  static int counter = 0;
  for (;;) {
    path_ = std::wstring(base) + L"brenvale-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter) + L"\\";
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
}

TempFolder::~TempFolder() {
  // Files first (read-only flags cleared), then the folders deepest first. Plain calls only:
  // the shell's tree delete works with fixed-size paths, and a tree deeper than those must
  // never turn into a delete of whatever a cut-off path names.
  std::vector<std::wstring> folders;
  // Each folder is recorded before its children are found, so walking `folders` backwards removes
  // children before their parents.
  std::vector<std::wstring> stack{path_};
  while (!stack.empty()) {
    std::wstring dir = stack.back();
    stack.pop_back();
    folders.push_back(dir);
    WIN32_FIND_DATAW data;
    // The pattern relies on `dir` ending with a backslash, as `path_` and every pushed subfolder
    // do.
    UniqueFindHandle find(FindFirstFileW((dir + L"*").c_str(), &data));
    if (!find) continue;
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = dir + name;
      // Attributes are cleared on folders too, so that a read-only folder can still be removed
      // later. Failed deletes and removals are ignored.
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) stack.push_back(full + L"\\");
      else DeleteFileW(full.c_str());
    } while (FindNextFileW(find.get(), &data));
  }
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) RemoveDirectoryW(it->c_str());
}

// Each step adds 37 characters. With a 60-character `path_` and `length` 260, five steps reach
// 245, and a sixth gives 282. Folders made before a failure stay and go with the destructor.
std::wstring TempFolder::CreateDeepFolder(size_t length) const {
  std::wstring deep = path_;
  while (deep.size() < length) {
    deep += L"abcdefghijklmnopqrstuvwxyz0123456789\\";
    if (!CreateDirectoryW(deep.c_str(), nullptr)) return {};
  }
  return deep;
}

// CREATE_ALWAYS empties an existing file. Attributes are set only after the content is written and
// the handle closed. If the open fails, nothing is written, but the attributes are still applied
// to whatever has that name.
void TempFolder::Create(const std::wstring& name, const std::string& content, DWORD attributes) const {
  UniqueFile file(CreateFileW(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  file.reset();
  if (attributes) SetFileAttributesW(File(name).c_str(), attributes);
}

// Holds for folders as well as files.
bool TempFolder::Exists(const std::wstring& name) const {
  return GetFileAttributesW(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> TempFolder::Names() const {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  UniqueFindHandle find(FindFirstFileW((path_ + L"*").c_str(), &data));
  if (find) {
    do {
      std::wstring name = data.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find.get(), &data));
  }
  // The sort is by character code, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

// The previous directory is taken first, so the destructor restores it even when this change
// fails.
CurrentDirectoryScope::CurrentDirectoryScope(const std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, buffer);
  previous_ = buffer;
  SetCurrentDirectoryW(path.c_str());
}

CurrentDirectoryScope::~CurrentDirectoryScope() { SetCurrentDirectoryW(previous_.c_str()); }

}  // namespace wintest

namespace wintest {

// A missing or non-numeric value makes atoi give 0, and nothing happens. The flush makes the line
// appear before the sleep blocks the thread.
void HoldForScreenshot(const char* what) {
  const char* hold = std::getenv("BRENVALE_SCREENSHOT_HOLD");
  const int ms = hold ? std::atoi(hold) : 0;
  if (ms <= 0) return;
  std::printf("screenshot hold: %s\n", what);
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(ms));
}

void SendMouse(DWORD flags, int screenX, int screenY) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // Absolute input is normalised to 0..65535 over the primary screen. With w = 1920, x = 0 gives
    // 0 and x = 1919 gives 65535. The product is 64-bit.
    input.mi.dx = static_cast<LONG>((static_cast<int64_t>(screenX) * 65535 + w / 2) / (w - 1));
    input.mi.dy = static_cast<LONG>((static_cast<int64_t>(screenY) * 65535 + h / 2) / (h - 1));
  }
  SendInput(1, &input, sizeof(input));
}

namespace {

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

}  // namespace

void ClickAt(HWND window, int x, int y, bool doubleClick) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  // The move is pumped before pressing, so the window handles the pointer's arrival before the
  // button.
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
  Pump(30);
  for (int i = 0; i < (doubleClick ? 2 : 1); ++i) {
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Pump(10);
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump(10);
  }
  Pump(60);
}

void PressKey(WORD key, bool shift, bool ctrl) {
  // Modifiers go down before the key and come up after it, in reverse order.
  if (shift) SendKey(VK_SHIFT, false);
  if (ctrl) SendKey(VK_CONTROL, false);
  SendKey(key, false);
  Pump(10);
  SendKey(key, true);
  if (ctrl) SendKey(VK_CONTROL, true);
  if (shift) SendKey(VK_SHIFT, true);
  Pump(60);
}

std::wstring ListItemText(HWND list, int item, int column) {
  // Longer texts are cut to 511 characters. A failed read leaves the zeroed buffer, giving an
  // empty string.
  wchar_t buffer[512] = {};
  LVITEMW lv{};
  lv.iSubItem = column;
  lv.pszText = buffer;
  lv.cchTextMax = 512;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
  return buffer;
}

POINT ListItemCentre(HWND list, int item) {
  // Positions as the user sees them: the list has laid out and painted its rows.
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
  UpdateWindow(list);
  Pump(20);
  RECT r{};
  // LVM_GETITEMRECT reads the part wanted from `left`, so the centre is the label's centre in
  // client coordinates.
  r.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Returns the first exact, case-sensitive match in column 0.
int FindListItem(HWND list, const std::wstring& text) {
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (ListItemText(list, i) == text) return i;
  return -1;
}

}  // namespace wintest

namespace wintest {

// `answered` is written only by the answering thread. AnsweredCount reads it only after waiting
// for that thread to end.
struct DialogAnswer::State {
  int button;
  int milliseconds;
  int boxes;
  UniqueKernelHandle thread;
  int answered = 0;
};

namespace {

struct DialogSearch {
  DWORD process;
  HWND found = nullptr;
};

// EnumWindows visits top-level windows. Returning FALSE stops at the first visible "#32770" box of
// this process.
BOOL CALLBACK FindProcessDialog(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<DialogSearch*>(search);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (process == s->process && lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window)) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// The loop runs until `boxes` boxes are answered or the time is up.
DWORD WINAPI AnswerDialog(void* parameter) {
  auto* state = static_cast<DialogAnswer::State*>(parameter);
  DWORD end = GetTickCount() + static_cast<DWORD>(state->milliseconds);
  HWND last = nullptr;
  while (state->answered < state->boxes && static_cast<int>(end - GetTickCount()) > 0) {
    DialogSearch search{GetCurrentProcessId()};
    EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&search));
    // The box answered last is left to close (a later box may reuse its handle once it has).
    if (search.found && !(search.found == last && IsWindow(last))) {
      Sleep(50);  // let the box finish its set-up
      // The click is posted, not sent, so this thread does not block in the box's own handling.
      // WM_COMMAND with BN_CLICKED and the button id acts as pressing that button.
      PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(state->button, BN_CLICKED), 0);
      ++state->answered;
      last = search.found;
      // Waits at most 100 × 20 ms = 2 s for the answered box to go away.
      for (int i = 0; i < 100 && IsWindow(last) && IsWindowVisible(last); ++i) Sleep(20);
      continue;
    }
    Sleep(20);
  }
  return 0;
}

}  // namespace

// The thread starts at once on the heap State. If CreateThread fails, `thread` stays empty and
// `answered` stays 0.
DialogAnswer::DialogAnswer(int button, int milliseconds, int boxes) : state_(new State{button, milliseconds, boxes, {}, 0}) {
  state_->thread.reset(CreateThread(nullptr, 0, AnswerDialog, state_.get(), 0, nullptr));
}

DialogAnswer::~DialogAnswer() {
  // Blocks until the thread ends, which is at the latest when the time is up. This keeps State
  // alive for as long as the thread uses it.
  if (state_->thread) WaitForSingleObject(state_->thread.get(), INFINITE);
}

bool DialogAnswer::Answered() { return AnsweredCount() > 0; }

int DialogAnswer::AnsweredCount() {
  // Unless every box is answered early, this waits the full time.
  if (state_->thread) WaitForSingleObject(state_->thread.get(), INFINITE);
  return state_->answered;
}

}  // namespace wintest

namespace wintest {

namespace {

// Import table pages are made writable just for the write, then their old protection is restored.
// If that fails, the slot is left unchanged.
void WriteSlot(void** slot, void* value) {
  DWORD old = 0;
  if (!VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old)) return;
  *slot = value;
  VirtualProtect(slot, sizeof(void*), old, &old);
}

}  // namespace

// GetModuleHandleW does not load the module, so a module not yet loaded leaves the hook inactive.
// The descriptor list ends at a zero Name, and each thunk list ends at a zero entry. Only the
// executable's own table is searched.
ImportHook::ImportHook(const wchar_t* module, const char* function, void* replacement) {
  HMODULE library = GetModuleHandleW(module);
  original_ = library ? reinterpret_cast<void*>(GetProcAddress(library, function)) : nullptr;
  if (!original_) return;
  // Every import table entry of the executable that holds the platform's address is replaced.
  auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleW(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d)
    for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); thunk->u1.Function; ++thunk) {
      auto** slot = reinterpret_cast<void**>(&thunk->u1.Function);
      if (*slot == original_) slots_.push_back(slot);
    }
  for (void** slot : slots_) WriteSlot(slot, replacement);
}

ImportHook::~ImportHook() {
  // Each slot recorded at construction gets the platform's address back.
  for (void** slot : slots_) WriteSlot(slot, original_);
}

void WhilePumping(const std::function<void()>& input, HWND owner) {
  // `done` is set on the sender thread and read here, so it is atomic. The sender captures locals
  // by reference; the join keeps them alive until it ends.
  std::atomic<bool> done{false};
  std::thread sender([&] {
    input();
    if (owner) PostMessageW(owner, WM_CANCELMODE, 0, 0);
    // A menu left open would keep this thread in its loop for good.
    for (int i = 0; i < 3 && FindWindowW(L"#32768", nullptr) && IsWindowVisible(FindWindowW(L"#32768", nullptr)); ++i) {
      INPUT keys[2]{};
      keys[0].type = keys[1].type = INPUT_KEYBOARD;
      keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
      keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, keys, sizeof(INPUT));
      Sleep(100);
    }
    done = true;
  });
  while (!done) Pump(10);
  sender.join();
  // Handles the messages that the input and the cancelled modes left behind.
  Pump(150);
}


}  // namespace wintest
