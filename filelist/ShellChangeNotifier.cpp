// See ShellChangeNotifier.h.
#include "filelist/ShellChangeNotifier.h"

#include <shlobj.h>

#include <algorithm>

#include "framework/AppServices.h"
#include "framework/Exception.h"
#include "framework/WindowClass.h"

namespace {

// Registered once per process by the constructor and used for the message-only window that
// receives both the shell's notifications and the delivery timer.
constexpr wchar_t kWindowClass[] = L"BrenvaleShellChangeWindow";
// The private window's timer: the waiting changes are due.
constexpr UINT_PTR kDeliveryTimer = 1;
// Both functions are looked up by ordinal through MAKEINTRESOURCEA. OverrideShellModule can change
// only the registration ordinal; the deregistration ordinal stays fixed.
constexpr WORD kRegisterOrdinal = 2;
constexpr WORD kDeregisterOrdinal = 4;

// Process-wide test seams, read only by the constructor: a change affects notifiers made
// afterwards, never one that already exists.
std::wstring shellModule = L"shell32.dll";
WORD registerOrdinal = kRegisterOrdinal;
std::optional<ChangeCoalescer::Pauses> pausesOverride;

// One entry of the registration: the item watched and whether its whole subtree is.
struct NotifyEntry {
  // Passed to the registration function as an untyped pointer with a count of 1, so its layout
  // must stay an item pointer followed by a BOOL.
  LPCITEMIDLIST item;
  BOOL recursive;
};

// Milliseconds since boot, kept 64-bit so the coalescer's comparisons do not wrap the way a 32-bit
// tick count would after about 49 days.
int64_t Now() { return static_cast<int64_t>(GetTickCount64()); }

// Empty both for a null item and for an item SHGetPathFromIDListW cannot turn into a file-system
// path, so a Change can carry an event with no path.
std::wstring PathOf(LPCITEMIDLIST item) {
  if (!item) return {};
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(item, path)) return {};
  return path;
}

}  // namespace

// A null or empty name restores shell32.dll, and an ordinal of 0 restores the default registration
// ordinal.
void ShellChangeNotifier::OverrideShellModule(const wchar_t* moduleName, WORD ordinal) {
  shellModule = moduleName && *moduleName ? moduleName : L"shell32.dll";
  registerOrdinal = ordinal ? ordinal : kRegisterOrdinal;
}

void ShellChangeNotifier::OverridePauses(std::optional<ChangeCoalescer::Pauses> pauses) { pausesOverride = pauses; }

// Each step depends on the one before it: module, function pointers, window, user data, then
// registration. Every throw comes before a registration exists, so only the member handles already
// made need releasing.
ShellChangeNotifier::ShellChangeNotifier(long events, Callback callback)
    : callback_(std::move(callback)), coalescer_(pausesOverride.value_or(ChangeCoalescer::Pauses())) {
  shell_.reset(LoadLibraryW(shellModule.c_str()));
  if (!shell_) throw Exception(L"Unable to load Shell32.dll");
  auto registerChanges = reinterpret_cast<RegisterFunction>(
      reinterpret_cast<void*>(GetProcAddress(shell_.get(), MAKEINTRESOURCEA(registerOrdinal))));
  deregister_ = reinterpret_cast<DeregisterFunction>(
      reinterpret_cast<void*>(GetProcAddress(shell_.get(), MAKEINTRESOURCEA(kDeregisterOrdinal))));
  if (!registerChanges || !deregister_) throw Exception(L"Unable to link to function SHChangeNotifyRegister");

  RegisterWindowClassOnce(kWindowClass, &ShellChangeNotifier::Proc);
  window_.reset(CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr));
  if (!window_) throw Exception(L"Unable to register SHChangeNotify");
  // Set before registering so that the first notification finds its notifier; until then Proc sees
  // null and falls through to DefWindowProcW.
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  // The desktop, with everything below it: every drive and folder.
  LPITEMIDLIST desktop = nullptr;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop);
  UniqueItemIdList desktopItem(desktop);
  NotifyEntry entry{desktopItem.get(), TRUE};
  // The notification message and the single recursive desktop entry go to the private window; a
  // zero result means the registration failed.
  registration_ = registerChanges(window_.get(), SHCNRF_ShellLevel | SHCNRF_InterruptLevel | SHCNRF_NewDelivery,
                                  events, kNotifyMessage, 1, &entry);
  if (!registration_) throw Exception(L"Unable to register SHChangeNotify");
}

// Deregistering stops new notifications. Clearing the user data makes Proc ignore notifications
// and timer messages already queued, because the window may outlive this object's body during
// member destruction.
ShellChangeNotifier::~ShellChangeNotifier() {
  if (registration_ && deregister_) deregister_(registration_);
  if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK ShellChangeNotifier::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ShellChangeNotifier*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The callback rebuilds windows of its owner: what it throws is shown here, never let through
  // the platform's message dispatch.
  try {
    if (self && msg == kNotifyMessage) {
      self->Receive(wParam, lParam);
      return 0;
    }
    if (self && msg == WM_TIMER && wParam == kDeliveryTimer) {
      self->OnTimer();
      return 0;
    }
  } catch (const std::exception& error) {
    HandleException(error);
    return 0;
  } catch (...) {
    HandleException(Exception(L"Unknown error"));
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

// SHChangeNotification_Lock turns the posted handle and process id into the event and its two
// items; they are copied out as paths before the unlock. The count includes changes with empty
// paths. While a hold is active no timer is set, and the last HoldScope sets it.
void ShellChangeNotifier::Receive(WPARAM wParam, LPARAM lParam) {
  LPITEMIDLIST* items = nullptr;
  LONG event = 0;
  HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam), static_cast<DWORD>(lParam), &items, &event);
  if (!lock) return;  // a stale or foreign message: nothing to read
  Change change;
  change.event = event;
  if (items) {
    change.path = PathOf(items[0]);
    change.path2 = PathOf(items[1]);
  }
  SHChangeNotification_Unlock(lock);
  ++received_;
  waiting_.push_back(std::move(change));
  coalescer_.Note(Now());
  if (holds_ == 0) ArmTimer();
}

// A negative wait from NextDue means nothing is waiting. SetTimer with the same id replaces a
// running timer, so each change in a burst moves the deadline. A wait of 0 becomes
// USER_TIMER_MINIMUM (10 ms).
void ShellChangeNotifier::ArmTimer() {
  int64_t wait = coalescer_.NextDue(Now());
  if (wait < 0) return;
  SetTimer(window_.get(), kDeliveryTimer, static_cast<UINT>(std::max<int64_t>(USER_TIMER_MINIMUM, wait)), nullptr);
}

// Killed first, so the timer fires once per arming. Swapping waiting_ out before the callback
// makes changes that arrive during the callback start a new batch.
void ShellChangeNotifier::OnTimer() {
  KillTimer(window_.get(), kDeliveryTimer);
  if (holds_ > 0) return;  // the hold's end sets the timer again
  if (!coalescer_.Due(Now())) {
    ArmTimer();
    return;
  }
  std::vector<Change> changes;
  changes.swap(waiting_);
  coalescer_.Done();
  // Last, and on copies: the callback may destroy its owner, and this with it.
  Callback callback = callback_;
  if (callback && !changes.empty()) callback(changes);
}

// A null notifier makes the scope do nothing, so a caller without a notifier can still open one.
ShellChangeNotifier::HoldScope::HoldScope(ShellChangeNotifier* notifier) : notifier_(notifier) {
  if (notifier_) ++notifier_->holds_;
}

// Only the release that brings the count to 0 arms the timer. Delivery then happens on a later
// timer message, outside this destructor.
ShellChangeNotifier::HoldScope::~HoldScope() {
  if (notifier_ && --notifier_->holds_ == 0) notifier_->ArmTimer();
}
