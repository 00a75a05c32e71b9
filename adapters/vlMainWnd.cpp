// See vlMainWnd.h.
#include "adapters/vlMainWnd.h"

#include <uxtheme.h>

#include "paint/sCommonData.h"
#include "skin/SkinCommands.h"
#include "skin/sSkinManager.h"

namespace {

// The skin-state kind of an adapted control.
constexpr int kAdaptedControlKind = 227;

// A length of 0 or less gives an empty string; a terminator slot is added, and the result is cut
// to the characters actually copied.
std::wstring WindowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length > 0 ? length + 1 : 1), L'\0');
  int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace

// With skinState null the adapter owns a new state of the adapted-control kind. A non-empty
// section wins; otherwise a non-null defaultSection replaces an empty or "UNKNOWN" section.
TvlMainWnd::TvlMainWnd(HWND window, TsCommonData* skinState, const std::string& section, const char* defaultSection)
    : window_(window), skinState_(skinState) {
  if (!skinState_) {
    ownSkinState_ = std::make_unique<TsCommonData>(window, kAdaptedControlKind);
    skinState_ = ownSkinState_.get();
  }
  if (!section.empty()) skinState_->SetSkinSection(section);
  else if (defaultSection && (skinState_->SkinSection().empty() || skinState_->SkinSection() == "UNKNOWN"))
    skinState_->SetSkinSection(defaultSection);
}

TvlMainWnd::~TvlMainWnd() { Detach(); }

TsSkinManager* TvlMainWnd::SkinManager() const { return skinState_->SkinManager(); }

// True only when a manager exists, is active and holds the adapter's section index.
bool TvlMainWnd::SkinActive() const {
  TsSkinManager* manager = SkinManager();
  return manager && manager->Active() && manager->IsValidSection(skinState_->SectionIndex);
}

TControl* TvlMainWnd::Control() const { return skinState_->Control(); }

TvlMainWnd* TvlMainWnd::FromWindow(HWND window) {
  return window ? static_cast<TvlMainWnd*>(GetPropW(window, kPropertyName)) : nullptr;
}

bool TvlMainWnd::Attach() {
  // A second attach, a null handle or a destroyed window is refused.
  if (attached_ || !window_ || !IsWindow(window_)) return false;
  // The visual style is switched off for every section but "DIALOG"; themeOff_ records success, so
  // only a change that happened is undone.
  if (skinState_->SkinSection() != "DIALOG") themeOff_ = SUCCEEDED(SetWindowTheme(window_, L" ", L" "));
  skinState_->ResolveIndexes();
  SaveOriginalLook();
  lookApplied_ = false;
  text_ = WindowText(window_);
  SetPropW(window_, kPropertyName, this);
  attached_ = subclass_.Install(window_, [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return WndProc(msg, wParam, lParam, result);
  });
  // A refused hook undoes the property and the theme change and sets unhooked_, so later Detach
  // calls return at once.
  if (!attached_) {
    RemovePropW(window_, kPropertyName);
    if (themeOff_) SetWindowTheme(window_, nullptr, nullptr);
    themeOff_ = false;
    unhooked_ = true;
    return false;
  }
  FrameChanged();
  return true;
}

void TvlMainWnd::Detach() {
  // Nothing happens when never attached, already given back, or re-entered while a detach is under
  // way.
  if (!attached_ || unhooked_ || detaching_) return;
  detaching_ = true;
  bool alive = IsWindow(window_) != FALSE;
  // The link leaves the chain; whoever joined after us keeps their place.
  subclass_.Remove();
  if (alive) {
    if (themeOff_) SetWindowTheme(window_, nullptr, nullptr);
    // The property goes only while it still points at this adapter, so another adapter's mark
    // stays.
    if (FromWindow(window_) == this) RemovePropW(window_, kPropertyName);
    RestoreOriginalLook();
    FrameChanged();
  }
  // The flags are reset even when the window is already gone.
  themeOff_ = false;
  unhooked_ = true;
  detaching_ = false;
}

void TvlMainWnd::FrameChanged() const {
  if (!IsWindow(window_) || !IsWindowVisible(window_)) return;
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool TvlMainWnd::WndProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    // Returning false lets the message go on down the chain.
    case WM_NCDESTROY:
      // The window goes: nothing is given back to it, only our mark is taken away.
      if (FromWindow(window_) == this) RemovePropW(window_, kPropertyName);
      themeOff_ = false;
      unhooked_ = true;
      if (OnWindowGone) OnWindowGone();
      return false;
    case WM_UPDATEUISTATE:
      if (!PaintsWhole()) return false;
      // The default procedure keeps the new cues without the control seeing them; the client area
      // is then repainted without erasing.
      result = DefWindowProcW(window_, msg, wParam, lParam);
      InvalidateRect(window_, nullptr, FALSE);
      return true;
    case WM_SIZE:
      // A new size makes cached skin pictures stale.
      skinState_->CacheDirty = true;
      return false;
    case WM_SETTEXT:
      // The rest of the chain changes the text first; reading it back keeps text_ current.
      result = CallOld(msg, wParam, lParam);
      text_ = WindowText(window_);
      return true;
    case SM_LACQUERCMD:
      return HandleSkinCommand(wParam, lParam, result);
    default:
      return false;
  }
}

bool TvlMainWnd::HandleSkinCommand(WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // lParam carries the sending manager: only a command from this adapter's manager changes state,
  // but each known command is answered.
  bool ours = reinterpret_cast<TsSkinManager*>(lParam) == SkinManager();
  switch (SkinCommandOf(wParam)) {
    case scSkinApplied:
      if (ours) {
        skinState_->ResolveIndexes();
        skinState_->CacheDirty = true;
        // Clearing lookApplied_ leaves the skin look to be applied again later.
        lookApplied_ = false;
        FrameChanged();
      }
      result = 0;
      return true;
    case scSkinRemoved:
      if (ours) RestoreOriginalLook();
      result = 0;
      return true;
    case scRefresh:
      if (ours) {
        skinState_->ResolveIndexes();
        skinState_->CacheDirty = true;
        // A refresh unlocks painting, applies the look and redraws frame and client with erasing.
        skinState_->PaintLocked = false;
        ApplySkinLook();
        RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
      }
      result = 0;
      return true;
    case scIsSkinAware:
      result = 1;
      return true;
    case scIsRebuildingCache:
      result = skinState_->PaintLocked ? 1 : 0;
      return true;
    case scGetBackgroundColor: {
      const TsGeneralData* section = skinState_->Section();
      // The section's colour, or clFuchsia when the state has no section.
      result = static_cast<LRESULT>(section ? section->Color : clFuchsia);
      return true;
    }
    case scGetSectionIndex:
      // The index is answered one higher: index 4 gives 5, index -1 gives 0.
      result = skinState_->SectionIndex + 1;
      return true;
    // Unknown commands return false and pass on.
    default:
      return false;
  }
}
