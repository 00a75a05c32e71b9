// The main window's skinned panels, labels and buttons under the stored skin: background
// requests through transparent panels, caches, the button's shape, fades driven tick by tick,
// hover glows with real mouse input, the web label's launcher, and skin removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/Form1.h"
#include "framework/Application.h"
#include "paint/BackgroundExchange.h"
#include "paint/GlowLayout.h"
#include "paint/GlowWindows.h"
#include "settings/SettingsFile.h"
#include "tests/win/MainWindowFixture.h"
#include "tests/win/SkinnedClientCycles.h"
#include "tests/win/WinTestSupport.h"

using namespace wintest;

namespace {

// Searches only this thread's top-level windows for a visible one of the glow class; the callback
// returns FALSE to stop at the first match, and nullptr means none shows.
HWND VisibleGlowWindow() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        // GetClassNameW truncates to 64 characters with the terminator, enough for the class
        // compared.
        wchar_t name[64];
        GetClassNameW(window, name, 64);
        if (wcscmp(name, L"TvlGlowEffect") == 0 && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(data) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// One plug-in file in the folder, then the main window under its stored skin.
class SkinnedControlsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    folder.Create(L"Sharpen.8bf");
    OpenMainWindow();
  }
  void TearDown() override {
    // The launcher is a static setting of TsWebLabel, so it is reset here even when a test fails
    // before its own end.
    TsWebLabel::SetLauncher(nullptr);
    MainWindowFixture::TearDown();
  }

  TColor FormColour() const {
    const TsSkinManager& manager = *form->sSkinManager1;
    // The FORM section's colour through PlainColor, which the transparent panels and the buttons'
    // cut corners are compared against.
    return PlainColor(manager.Skin().Sections[static_cast<size_t>(manager.SectionIndexOf("FORM"))].Color);
  }
  // Reads the button's cached picture rather than the screen.
  static uint32_t CachePixel(TsButton* button, int x, int y) { return button->SkinData()->Cache.Pixels().GetPixel(x, y); }
  // Starts a hover fade on the button without real input; its timer is not left to run.
  TsFadeTimer* StartHoverFade(TsButton* button) {
    // CM_MOUSEENTER is sent straight to the control, so no mouse moves; stopping the timer leaves
    // every frame to the test's own Tick calls.
    button->Perform(CM_MOUSEENTER);
    TsFadeTimer* timer = button->FadeTimer();
    if (timer) timer->SetEnabled(false);
    return timer;
  }

};

TEST_F(SkinnedControlsTest, BackgroundRequestsPassThroughTransparentPanelsToTheForm) {
  // The button's parent and its parent are "LACQUEREDIT" panels, fully transparent.
  TsBackgroundRequest request;
  // The request climbs through both transparent panels, so its offset is the sum of their Left
  // values, 8 and 4 giving 12.
  RequestParentBackground(request, form->sPanelOnTop, false);
  EXPECT_EQ(request.Kind, 1);
  EXPECT_EQ(request.Color, FormColour());
  EXPECT_EQ(request.OffsetX, form->sPanelOnTop->Left() + form->sPanelOn->Left());

  // The nested transparent panel's picture is exactly the form's colour inside its border.
  TsPanel* panel = form->sPanelOnTop;
  EXPECT_EQ(panel->SkinData()->Cache.Pixels().GetPixel(panel->Width() / 2, panel->Height() / 2),
            static_cast<uint32_t>(FormColour()));

  TsButton* button = form->FolderBtn;
  // An empty region to receive the window's shape; GetWindowRgn answers ERROR when the window has
  // none.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(button->Handle(), region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the mask's corner is cut off the window";
  EXPECT_TRUE(PtInRegion(region, button->Width() / 2, button->Height() / 2));
  // The region was created here, so it is deleted here.
  DeleteObject(region);
}

TEST_F(SkinnedControlsTest, TheCutCornersOfEachButtonShowTheFormBehindIt) {
  // The window's shape comes with its first paint; on screen the cut corners show the colour of
  // the transparent panels, the form's, however the shape came.
  WindowDc screen(nullptr);
  const COLORREF behind = static_cast<COLORREF>(FormColour());
  // All five skinned buttons, on both sides of the window.
  for (TsButton* button : {form->FolderBtn, form->IconBtn, form->ListBtn, form->sButtonOff, form->sButtonOn}) {
    SCOPED_TRACE(bv::WideToUtf8(button->Caption()));
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(button->Handle(), region.get()), ERROR);
    // Checked first, so the pixel read below lies outside the button's shape.
    ASSERT_FALSE(PtInRegion(region.get(), 0, 0));
    POINT corner{0, 0};
    ClientToScreen(button->Handle(), &corner);
    // The screen pixel at the client corner shows what lies under the cut-off part.
    EXPECT_EQ(GetPixel(screen.get(), corner.x, corner.y), behind);
  }
}

// One resize rebuilds each of the five panel caches exactly once, so before[i] + 1.
TEST_F(SkinnedControlsTest, ResizingRebuildsEveryPanelCacheOnce) {
  std::vector<TsPanel*> panels{form->sPanelTop, form->sPanelOn, form->sPanelOnTop, form->sPanelOff, form->sPanelOffTop};
  std::vector<int> before;
  for (TsPanel* p : panels) before.push_back(p->CacheBuilds());
  SetWindowPos(form->Handle(), nullptr, 0, 0, 700, 600, SWP_NOMOVE | SWP_NOZORDER);
  // The pump lets the size change and its repaints finish before counting.
  Pump(100);
  for (size_t i = 0; i < panels.size(); ++i)
    EXPECT_EQ(panels[i]->CacheBuilds(), before[i] + 1) << bv::WideToUtf8(panels[i]->Name());
}

TEST_F(SkinnedControlsTest, SkinRemovalGivesThePlainButtonBackAndANewSkinShapesItAgain) {
  TsButton* button = form->ListBtn;
  // BS_TYPEMASK isolates the button type bits, so owner drawing is tested apart from other style
  // flags.
  auto ownerDrawn = [&] { return (GetWindowLongW(button->Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW; };
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_TRUE(ownerDrawn());
  EXPECT_NE(GetWindowRgn(button->Handle(), region), ERROR);

  // Deactivating the manager returns the button to standard drawing with no region; reactivating
  // reshapes it.
  form->sSkinManager1->SetActive(false);
  Pump();
  EXPECT_FALSE(ownerDrawn());
  EXPECT_EQ(GetWindowRgn(button->Handle(), region), ERROR) << "no window region without a skin";
  EXPECT_FALSE(button->SkinData()->IsSkinned());

  form->sSkinManager1->SetActive(true);
  Pump();
  EXPECT_TRUE(ownerDrawn());
  EXPECT_NE(GetWindowRgn(button->Handle(), region), ERROR);
  DeleteObject(region);
}

TEST_F(SkinnedControlsTest, FadeFramesFollowTheWeights) {
  TsButton* button = form->ListBtn;
  std::vector<uint32_t> frames;
  // The hook runs before the button's own handling; it samples each scFadeFrame bitmap and passes
  // every message on through next(m).
  int hook = button->AddMessageHook([&](TMessage& m, const TControl::NextHandler& next) {
    if (m.Msg == SM_LACQUERCMD && SkinCommandOf(m.WParam) == scFadeFrame) {
      const auto* frame = reinterpret_cast<const Bitmap*>(m.LParam);
      // The same point, the centre column three rows above the bottom, is read from the frame,
      // FadeFrom and the cache.
      frames.push_back(frame->GetPixel(frame->Width() / 2, frame->Height() - 3));
    }
    next(m);
  });
  TsFadeTimer* timer = StartHoverFade(button);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Fade.Steps, 20);
  int x = button->Width() / 2, y = button->Height() - 3;
  // from is the picture the fade starts from, to the cached target look.
  uint32_t from = timer->FadeFrom.GetPixel(x, y), to = CachePixel(button, x, y);
  ASSERT_NE(from, to) << "the hot look differs from the normal one there";
  // The timer is disabled, so each frame comes only from these Tick calls.
  for (int i = 0; i < 20; ++i) timer->Tick();
  ASSERT_EQ(frames.size(), 20u);
  for (int step = 1; step <= 20; ++step) {
    // The weight of from out of 255 at this step of 20.
    int w = FadeWeight(step, 20);
    uint32_t expected = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
      // Each of the three low bytes blends as (a*w + b*(255-w) + 127) >> 8; with a=255, b=0, w=128
      // that is (32640+127)>>8 = 127, and the top byte stays 0.
      expected |= static_cast<uint32_t>((a * w + b * (255 - w) + 127) >> 8) << shift;
    }
    EXPECT_EQ(frames[static_cast<size_t>(step - 1)], expected) << "step " << step;
  }
  timer->Tick();  // the fade is over: the button frees the timer once the tick has returned
  // Frees the timers retired by the last tick; only then does FadeTimer read nullptr.
  FreeRetiredFadeTimers();
  EXPECT_EQ(button->FadeTimer(), nullptr);
  button->RemoveMessageHook(hook);
}

TEST_F(SkinnedControlsTest, SkinChangeOrDisablingDuringAFadeEndsIt) {
  TsButton* button = form->ListBtn;
  ASSERT_NE(StartHoverFade(button), nullptr);
  // scRefresh with the manager as LParam, as a skin change sends it; the fade ends at once.
  button->Perform(SM_LACQUERCMD, SkinCommandParam(scRefresh), reinterpret_cast<LPARAM>(form->sSkinManager1));
  EXPECT_EQ(button->FadeTimer(), nullptr);

  // Leaving and pumping puts the normal, enabled look back into the cache before it is sampled.
  button->Perform(CM_MOUSELEAVE);
  Pump();
  int x = button->Width() / 2, y = button->Height() / 2;
  uint32_t enabled = CachePixel(button, x, y);
  ASSERT_NE(StartHoverFade(button), nullptr);
  button->SetEnabled(false);
  EXPECT_EQ(button->FadeTimer(), nullptr);
  Pump();
  EXPECT_NE(CachePixel(button, x, y), enabled) << "the dimmed look is shown";
}

// ClickAt's last argument true sends a double click, and OnClick runs once for each click of the
// pair.
TEST_F(SkinnedControlsTest, ADoubleClickCountsAsTwoClicks) {
  int clicks = 0;
  form->ListBtn->OnClick = [&](TObject*) { ++clicks; };
  ClickAt(form->ListBtn->Handle(), form->ListBtn->Width() / 2, form->ListBtn->Height() / 2, true);
  Pump();
  EXPECT_EQ(clicks, 2);
}

TEST_F(SkinnedControlsTest, HoveringShowsAGlowAroundTheButtonThatNeverTakesActivation) {
  TsButton* button = form->FolderBtn;
  POINT centre{button->Width() / 2, button->Height() / 2};
  ClientToScreen(button->Handle(), &centre);
  // Real mouse input, so the glow comes from the button's own hover handling.
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, centre.x, centre.y);
  Pump(150);
  HWND glow = VisibleGlowWindow();
  ASSERT_NE(glow, nullptr);
  const TsSkinManager& manager = *form->sSkinManager1;
  // The GLOW0 image item of the BUTTON section supplies the margins PlaceGlow takes.
  int item = manager.ImageItemIndexOf(manager.SectionIndexOf("BUTTON"), "BUTTON", "GLOW0");
  const LoadedSkin& skin = manager.Skin();
  RECT b;
  GetWindowRect(button->Handle(), &b);
  int margin = skin.Sections[static_cast<size_t>(manager.SectionIndexOf("BUTTON"))].GlowMargin;
  // PlaceGlow gets the button's screen rectangle, its size at origin, the item's four margins and
  // the section's glow margin; its Window must equal the glow window's screen rectangle.
  GlowPlacement expected = PlaceGlow({b.left, b.top, b.right, b.bottom}, {0, 0, b.right - b.left, b.bottom - b.top},
                                     {skin.ItemMarginLeft(item), skin.ItemMarginTop(item), skin.ItemMarginRight(item),
                                      skin.ItemMarginBottom(item)},
                                     margin);
  RECT g;
  GetWindowRect(glow, &g);
  EXPECT_EQ((Rect{g.left, g.top, g.right, g.bottom}), expected.Window);
  EXPECT_TRUE(GetWindowLongW(glow, GWL_EXSTYLE) & WS_EX_LAYERED);
  // The form keeps the foreground while the glow shows.
  EXPECT_EQ(GetForegroundWindow(), form->Handle());

  // 200 pixels above the button's centre leaves the button, so the glow hides.
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, centre.x, centre.y - 200);
  Pump(150);
  EXPECT_EQ(VisibleGlowWindow(), nullptr);
}

TEST_F(SkinnedControlsTest, RepeatedHoversReuseOneGlowSlot) {
  // Other glows (the title buttons') may have taken slots before; the hovers add one at most.
  size_t before = GlowRegistrySlots();
  TsButton* button = form->FolderBtn;
  for (int i = 0; i < 50; ++i) {
    // Sent messages, not real input, so fifty rounds run without waiting for the mouse.
    button->Perform(CM_MOUSEENTER);
    // Each hover shows the glow, and each leave takes it away again.
    int glow = button->SkinData()->GlowId;
    ASSERT_GE(glow, 0) << i;
    ASSERT_NE(GlowWindowOf(glow), nullptr) << i;
    EXPECT_TRUE(IsWindowVisible(GlowWindowOf(glow))) << i;
    button->Perform(CM_MOUSELEAVE);
    // A GlowId of -1 after leaving means the button holds no glow.
    ASSERT_EQ(button->SkinData()->GlowId, -1) << i;
  }
  // At most one new slot over fifty hovers, so each leave gives its slot back for the next hover.
  EXPECT_LE(GlowRegistrySlots(), before + 1);
}

// Which of the left-hand controls heard which skin commands.
class CommandLog {
 public:
  // One hook per control; hooks_[i] belongs to controls_[i], which the destructor uses to remove
  // each.
  explicit CommandLog(std::vector<TControl*> controls) : controls_(std::move(controls)) {
    for (TControl* c : controls_)
      hooks_.push_back(c->AddMessageHook([this, c](TMessage& m, const TControl::NextHandler& next) {
        // Only skin commands are recorded, with the control that heard them; every message still
        // goes on.
        if (m.Msg == SM_LACQUERCMD) heard_.emplace_back(c, SkinCommandOf(m.WParam));
        next(m);
      }));
  }
  ~CommandLog() {
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->RemoveMessageHook(hooks_[i]);
  }
  bool Heard(TControl* control, uint16_t command) const {
    // A (control, command) pair counts however often and in whatever order it was heard.
    return std::find(heard_.begin(), heard_.end(), std::make_pair(control, command)) != heard_.end();
  }

 private:
  std::vector<TControl*> controls_;
  std::vector<int> hooks_;
  std::vector<std::pair<TControl*, uint16_t>> heard_;
};

TEST_F(SkinnedControlsTest, BackgroundCommandsReachTheChildrenThatNeedThem) {
  // The left column's outer panel gets a section with a gradient: what lies behind its
  // transparent child panel now changes with its size.
  form->sPanelOn->SetSkinSection(L"BUTTON");
  Pump();
  TsPanel* inner = form->sPanelOnTop;
  struct Case {
    const char* what;
    uint16_t command;
    std::function<void(TForm1&)> act;
    std::vector<TControl*> reached;
    std::vector<TControl*> notReached;
    std::function<bool()> effect;  // true when the command did its work
  } cases[] = {
      {"the outer panel rebuilds its picture", scParentBackgroundChanged,
       [](TForm1& f) { f.sPanelOn->PrepareCachedImage(); }, {inner}, {form->sButtonOff, form->sPanelOffTop},
       [&] { return inner->SkinData()->CacheDirty; }},
      {"the outer panel is resized", scMovedOrResized,
       [](TForm1& f) {
         RECT r;
         GetWindowRect(f.Handle(), &r);
         SetWindowPos(f.Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 20, SWP_NOMOVE | SWP_NOZORDER);
       },
       {inner, form->sButtonOff, form->sLabel1}, {form->sPanelOffTop},
       [&] { return inner->SkinData()->CacheDirty; }},
      {"the outer panel recomputes its flags with its children", scTransparencyFlags,
       [](TForm1& f) { f.sPanelOn->Perform(SM_LACQUERCMD, SkinCommandParam(scTransparencyFlags, 1)); },
       {inner, form->sButtonOff, form->sLabel1}, {form->sPanelOffTop},
       [&] { return (inner->SkinData()->Flags & 1) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pump();
    // Reset before each case, so each effect comes from that case's command alone.
    inner->SkinData()->CacheDirty = false;
    inner->SkinData()->Flags |= 1;  // claims a plain background: the recomputation must clear it
    // A fresh log per case, so commands heard in an earlier case do not count.
    CommandLog log({inner, form->sButtonOff, form->sLabel1, form->sPanelOffTop});
    c.act(*form);
    for (TControl* control : c.reached) EXPECT_TRUE(log.Heard(control, c.command)) << bv::WideToUtf8(control->Name());
    for (TControl* control : c.notReached) EXPECT_FALSE(log.Heard(control, c.command)) << bv::WideToUtf8(control->Name());
    EXPECT_TRUE(c.effect());
  }
}

TEST_F(SkinnedControlsTest, HoverFadesOnlyWhenTheSectionFades) {
  TsButton* button = form->ListBtn;
  // The loaded table is edited as a skin without fading would have it.
  const TsSkinManager& manager = *form->sSkinManager1;
  // const_cast edits the loaded skin in place; FadingEnabled is set back to true after the loop
  // for later tests.
  auto& section = const_cast<TsGeneralData&>(manager.Skin().Sections[static_cast<size_t>(manager.SectionIndexOf("BUTTON"))]);
  for (bool fading : {true, false}) {
    SCOPED_TRACE(fading ? "FADINGENABLED true" : "FADINGENABLED false");
    section.FadingEnabled = fading;
    // Leaving first puts the normal look in the cache to compare against.
    button->Perform(CM_MOUSELEAVE);
    Pump();
    int x = button->Width() / 2, y = button->Height() - 3;
    uint32_t normal = CachePixel(button, x, y);
    button->Perform(CM_MOUSEENTER);
    TsFadeTimer* timer = button->FadeTimer();
    EXPECT_EQ(timer != nullptr, fading);
    // A fade's timer is stopped so it cannot change the look later; the look is compared only
    // without fading.
    if (timer) {
      timer->SetEnabled(false);
      continue;
    }
    EXPECT_NE(CachePixel(button, x, y), normal) << "the hot look is shown at once";
  }
  section.FadingEnabled = true;
}

TEST_F(SkinnedControlsTest, AQuickClickStillShowsThePressedLook) {
  TsButton* button = form->ListBtn;
  button->OnClick = [](TObject*) {};
  int x = button->Width() / 2, y = button->Height() - 3;
  // SetDown gives the pressed look, taken as reference, then the normal look, proving the two
  // differ at that point.
  button->SetDown(true);
  Pump();
  uint32_t pressed = CachePixel(button, x, y);
  button->SetDown(false);
  Pump();
  ASSERT_NE(CachePixel(button, x, y), pressed) << "the pressed look differs from the normal one there";

  std::vector<uint32_t> painted;
  int hook = button->AddMessageHook([&](TMessage& m, const TControl::NextHandler& next) {
    // Runs after the button's own paint, so the sampled cache holds what that paint drew; a paint
    // with no cache is skipped.
    next(m);
    if (m.Msg == WM_PAINT && button->SkinData()->Cache) painted.push_back(CachePixel(button, x, y));
  });
  // Hover, then press and release before the press fade has shown a single frame.
  StartHoverFade(button);
  // The press starts a press fade; its timer is stopped at once, so no fade frame is drawn before
  // the release.
  button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  if (TsFadeTimer* timer = button->FadeTimer()) timer->SetEnabled(false);
  button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  button->RemoveMessageHook(hook);
  if (TsFadeTimer* timer = button->FadeTimer()) timer->SetEnabled(false);
  // Passes if any recorded paint drew the pressed pixel, though the fade never advanced.
  EXPECT_NE(std::find(painted.begin(), painted.end(), pressed), painted.end()) << "the pressed look was painted";
}

TEST_F(SkinnedControlsTest, HoverPressFadeAndSkinChangeCyclesLeaveNoObjectsBehind) {
  // The counts below rely on handle counting being built in.
  ASSERT_TRUE(handle_counts::kEnabled);
  TsButton* button = form->ListBtn;
  button->OnClick = [](TObject*) {};
  // One cycle first, so objects made once on first use are already in the baseline.
  skinned_cycles::RunCycle(*form, *button, 1);
  skinned_cycles::ObjectCounts before = skinned_cycles::Take(*form);
  EXPECT_GT(before.gdi, 0) << "the caches are counted";
  EXPECT_GT(before.user, 0) << "the windows are counted";
  // Fifty more cycles must leave the GDI, USER and glow slot counts where the baseline had them.
  for (int i = 0; i < 50; ++i) skinned_cycles::RunCycle(*form, *button, i);
  skinned_cycles::ObjectCounts after = skinned_cycles::Take(*form);
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
  EXPECT_EQ(after.glowSlots, before.glowSlots);
}

TEST_F(SkinnedControlsTest, PressingTheWebLabelOpensItsAddress) {
  std::vector<std::pair<std::wstring, int>> opened;
  // A launcher that records the address and show command instead of opening them.
  TsWebLabel::SetLauncher([&](const std::wstring& url, int show) { opened.emplace_back(url, show); });
  TsWebLabel* label = form->sWebLabel;
  // The click goes to the top panel, the label's parent, five pixels inside the label's left edge
  // and halfway down.
  ClickAt(form->sPanelTop->Handle(), label->Left() + 5, label->Top() + label->Height() / 2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, TForm1::kWebSite);
  // SW_SHOWDEFAULT is the show command handed to the launcher.
  EXPECT_EQ(opened[0].second, SW_SHOWDEFAULT);
}

}  // namespace
