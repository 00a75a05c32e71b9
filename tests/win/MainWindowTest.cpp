// The main window in this process: layout rule, switch buttons and switching filters with real
// mouse input on the real controls.
#include <gtest/gtest.h>

#include <functional>

#include "app/Form1.h"
#include "framework/Application.h"
#include "settings/SettingsFile.h"
#include "tests/win/MainWindowFixture.h"
#include "tests/win/WinTestSupport.h"

using namespace wintest;

namespace {

class MainWindowTest : public MainWindowFixture {
 protected:
  // Five files go in the test folder before the window opens: three with the on extension in mixed
  // case (one with an inner dot), one with the off extension, and one with neither, which no list
  // should show.
  void SetUp() override {
    for (const wchar_t* name : {L"Sharpen.8bf", L"Blur.8BF", L"a.b.8bf", L"Emboss.off", L"readme.txt"}) folder.Create(name);
    // Every message box is answered with OK without appearing, and its text is kept in messages so
    // tests can check what the user would have been told.
    Application->OnMessageDialog = [this](const std::wstring& text, UINT) {
      messages.push_back(text);
      return IDOK;
    };
    OpenMainWindow();
  }
  void TearDown() override {
    // The hook stays set through the fixture's own teardown, so a box shown while the window
    // closes is still answered; it is cleared only afterwards because the lambda captures this
    // test object.
    MainWindowFixture::TearDown();
    Application->OnMessageDialog = nullptr;
  }

  // Clicks the row of `list` that shows `caption`.
  void Pick(TOvFilelistView28* list, const std::wstring& caption) {
    int index = FindListItem(list->Handle(), caption);
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on and
    // fails at its later checks.
    ASSERT_GE(index, 0) << "no row " << caption;
    POINT centre = ListItemCentre(list->Handle(), index);
    ClickAt(list->Handle(), centre.x, centre.y);
  }
  void Press(TsButton* button) { ClickAt(button->Handle(), button->Width() / 2, button->Height() / 2); }
  // Right-clicks the row of `list` that shows `caption`. The list view waits in a loop of its
  // own, from the press on, for the release (or the start of a drag), so the release goes in
  // before anything is handled.
  void RightClick(TOvFilelistView28* list, const std::wstring& caption) {
    int index = FindListItem(list->Handle(), caption);
    ASSERT_GE(index, 0) << "no row " << caption;
    POINT p = ListItemCentre(list->Handle(), index);
    // ListItemCentre gives a point in the list's client coordinates; the absolute move needs the
    // same point on the screen.
    ClientToScreen(list->Handle(), &p);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
    // The pause lets the move be handled before the press, so the press lands on the row under the
    // pointer.
    Pump(30);
    SendMouse(MOUSEEVENTF_RIGHTDOWN);
    SendMouse(MOUSEEVENTF_RIGHTUP);
    Pump(60);
  }
  // Which switch is enabled: "off", "on" or "none" (or "both", which must never happen).
  std::string Enabled() {
    bool off = form->sButtonOff->Enabled(), on = form->sButtonOn->Enabled();
    // Both buttons enabled is tested first so that state reads as "both" rather than being
    // reported as "off".
    return off && on ? "both" : off ? "off" : on ? "on" : "none";
  }
  std::vector<std::wstring> Rows(TOvFilelistView28* list) {
    std::vector<std::wstring> rows;
    // Rows come back in the control's display order, read from the window by index. The expected
    // order a.b, Blur, Sharpen puts "a" before "B", so that order ignores case.
    for (int i = 0; i < list->EntryCount(); ++i) rows.push_back(ListItemText(list->Handle(), i));
    return rows;
  }

  std::vector<std::wstring> messages;  // texts of the message boxes, answered with OK
};

}  // namespace

TEST_F(MainWindowTest, StartsWithDesignedPlaceAndBothListsOnTheCurrentFolder) {
  RECT r;
  GetWindowRect(form->Handle(), &r);
  // The window must open at its designed position and size: left 386, top 254, 615 by 549 pixels.
  EXPECT_EQ(r.left, 386);
  EXPECT_EQ(r.top, 254);
  EXPECT_EQ(r.right - r.left, 615);
  EXPECT_EQ(r.bottom - r.top, 549);
  wchar_t caption[64];
  GetWindowTextW(form->Handle(), caption, 64);
  EXPECT_STREQ(caption, L"Brenvale");
  EXPECT_EQ(form->ListOn->Directory(), folder.Path());
  EXPECT_EQ(form->ListOff->Directory(), folder.Path());
  // Extensions are cut off in the rows: Blur.8BF shows as Blur, so the match ignores case, and
  // a.b.8bf keeps its inner dot.
  EXPECT_EQ(Rows(form->ListOn), (std::vector<std::wstring>{L"a.b", L"Blur", L"Sharpen"}));
  EXPECT_EQ(Rows(form->ListOff), (std::vector<std::wstring>{L"Emboss"}));
  // Nothing is picked yet, so neither switch is enabled; of the two view buttons only ListBtn is.
  EXPECT_FALSE(form->sButtonOff->Enabled());
  EXPECT_FALSE(form->sButtonOn->Enabled());
  EXPECT_FALSE(form->IconBtn->Enabled());
  EXPECT_TRUE(form->ListBtn->Enabled());
  EXPECT_EQ(form->sPanelTop->Height(), 41);
  // The panel named top sits at the bottom of the client area, 41 pixels high.
  EXPECT_EQ(form->sPanelTop->Top(), form->ClientHeight() - 41);
}

TEST_F(MainWindowTest, LayoutRuleForClientWidth599) {
  // The window cannot be made narrower than its designed 615 pixels; with this platform's
  // thinner frame a client width of 599 needs that limit lifted.
  form->FormStorage1->MinMaxInfo()->SetMinTrackWidth(0);
  // extra is the frame's share of the outer width, so asking for 599 plus extra gives a client
  // width of exactly 599.
  int extra = form->Width() - form->ClientWidth();
  form->SetBounds(form->Left(), form->Top(), 599 + extra, form->Height());
  Pump();
  ASSERT_EQ(form->ClientWidth(), 599);
  // At 599 the two panels split as 298 plus 301, with the second starting at 298; at 600 the first
  // grows to 299 and the second stays 301, so the odd pixel goes to the first panel.
  EXPECT_EQ(form->sPanelOn->Width(), 298);
  EXPECT_EQ(form->sPanelOff->Width(), 301);
  EXPECT_EQ(form->sPanelOff->Left(), 298);
  EXPECT_EQ(form->sPanelOn->Height(), form->ClientHeight() - 41);
  for (TOvFilelistView28* list : {form->ListOn, form->ListOff}) {
    EXPECT_EQ(list->Width(), 274);
    // Each list starts 12 pixels in and 52 down, and its height is the panel's minus 64, which
    // leaves 12 pixels below it (52 + 12 = 64).
    EXPECT_EQ(list->Height(), form->sPanelOn->Height() - 64);
    EXPECT_EQ(list->Left(), 12);
    EXPECT_EQ(list->Top(), 52);
  }
  // The window is also made 30 pixels taller, to check that the lists' heights follow the panel
  // again.
  form->SetBounds(form->Left(), form->Top(), 600 + extra, form->Height() + 30);
  Pump();
  EXPECT_EQ(form->sPanelOn->Width(), 299);
  EXPECT_EQ(form->sPanelOff->Width(), 301);
  EXPECT_EQ(form->ListOff->Height(), form->sPanelOn->Height() - 64);
}

TEST_F(MainWindowTest, SwitchOffAndOnRenamesInTheListedFolder) {
  // A pick in the on list enables only the off switch and shows the name without its extension.
  Pick(form->ListOn, L"Sharpen");
  EXPECT_TRUE(form->sButtonOff->Enabled());
  EXPECT_FALSE(form->sButtonOn->Enabled());
  EXPECT_EQ(form->FileName->Caption(), L"Sharpen");
  Press(form->sButtonOff);
  EXPECT_TRUE(folder.Exists(L"Sharpen.off"));
  EXPECT_FALSE(folder.Exists(L"Sharpen.8bf"));
  // After a successful switch the pending filter is gone: no switch is enabled, the caption is
  // empty and the off list already shows the renamed file.
  EXPECT_FALSE(form->sButtonOff->Enabled());
  EXPECT_EQ(form->FileName->Caption(), L"");
  EXPECT_EQ(Rows(form->ListOff), (std::vector<std::wstring>{L"Emboss", L"Sharpen"}));

  Pick(form->ListOff, L"Sharpen");
  EXPECT_TRUE(form->sButtonOn->Enabled());
  EXPECT_FALSE(form->sButtonOff->Enabled());
  EXPECT_EQ(form->FileName->Caption(), L"Sharpen");
  Press(form->sButtonOn);
  EXPECT_TRUE(folder.Exists(L"Sharpen.8bf"));
  EXPECT_FALSE(form->sButtonOn->Enabled());
}

TEST_F(MainWindowTest, NewExtensionIsLowerCaseAndInnerDotsStay) {
  Pick(form->ListOn, L"Blur");
  Press(form->sButtonOff);
  Pick(form->ListOff, L"Blur");
  Press(form->sButtonOn);
  // Blur.8BF comes back as Blur.8bf, so switching on writes the extension in lower case.
  // folder.Names() is sorted with upper case before lower case, unlike the lists.
  EXPECT_EQ(folder.Names(), (std::vector<std::wstring>{L"Blur.8bf", L"Emboss.off", L"Sharpen.8bf", L"a.b.8bf", L"readme.txt"}));
  Pick(form->ListOn, L"a.b");
  Press(form->sButtonOff);
  // Only the last extension is replaced: a.b.8bf becomes a.b.off.
  EXPECT_TRUE(folder.Exists(L"a.b.off"));
}

TEST_F(MainWindowTest, SwitchKeepsTheFileInItsFolderWhenTheCurrentDirectoryMoved) {
  TempFolder elsewhere;
  Pick(form->ListOn, L"Sharpen");
  SetCurrentDirectoryW(elsewhere.Path().c_str());
  // The current directory moves after the pick, and the click is raised directly; the rename must
  // still happen in the list's folder and leave the other folder empty.
  form->sButtonOff->Click();
  EXPECT_TRUE(folder.Exists(L"Sharpen.off"));
  EXPECT_TRUE(elsewhere.Names().empty());
}

TEST_F(MainWindowTest, ClickOnEmptySpaceDisablesBothSwitches) {
  Pick(form->ListOn, L"Sharpen");
  ASSERT_TRUE(form->sButtonOff->Enabled());
  // A point 20 pixels in from the list's bottom-right corner, where the test expects no row.
  ClickAt(form->ListOn->Handle(), form->ListOn->Width() - 20, form->ListOn->Height() - 20);
  EXPECT_FALSE(form->sButtonOff->Enabled());
  EXPECT_FALSE(form->sButtonOn->Enabled());
}

TEST_F(MainWindowTest, ViewButtonsSwitchBothListsAndStayOpposite) {
  Press(form->ListBtn);
  for (TOvFilelistView28* list : {form->ListOn, form->ListOff}) {
    EXPECT_EQ(list->ViewStyle(), TViewStyle::vsSmallIcon);
    // The view style is checked both on the property and on the native list view's style bits.
    EXPECT_EQ(GetWindowLongPtrW(list->Handle(), GWL_STYLE) & LVS_TYPEMASK, LVS_SMALLICON);
  }
  EXPECT_TRUE(form->IconBtn->Enabled());
  EXPECT_FALSE(form->ListBtn->Enabled());
  Press(form->IconBtn);
  EXPECT_EQ(form->ListOn->ViewStyle(), TViewStyle::vsIcon);
  EXPECT_FALSE(form->IconBtn->Enabled());
  EXPECT_TRUE(form->ListBtn->Enabled());
}

TEST_F(MainWindowTest, ViewButtonsKeepTheEntriesWithoutReadingAgain) {
  int reads = 0;
  for (TOvFilelistView28* list : {form->ListOn, form->ListOff}) {
    TNotifyEvent follow = list->OnSelectionChange;
    // The original handler is copied into the lambda and called after counting, so the form still
    // reacts to each selection change.
    list->OnSelectionChange = [&reads, follow](TObject* sender) {
      ++reads;
      follow(sender);
    };
  }
  Press(form->ListBtn);
  EXPECT_EQ(Rows(form->ListOn), (std::vector<std::wstring>{L"a.b", L"Blur", L"Sharpen"}));
  Press(form->IconBtn);
  EXPECT_EQ(Rows(form->ListOn), (std::vector<std::wstring>{L"a.b", L"Blur", L"Sharpen"}));
  EXPECT_EQ(Rows(form->ListOff), std::vector<std::wstring>{L"Emboss"});
  // Each read of a list raises its selection event, so zero means that changing the view kept the
  // entries without reading the folder again.
  EXPECT_EQ(reads, 0);
}

TEST_F(MainWindowTest, ActivationRereadsTheFolder) {
  folder.Create(L"New.8bf");
  // The window leaves and comes back, as when the user returns from another program.
  form->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
  form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  EXPECT_EQ(Rows(form->ListOn), (std::vector<std::wstring>{L"a.b", L"Blur", L"New", L"Sharpen"}));
}

TEST_F(MainWindowTest, ActivationRereadsTheListsFolderNotTheCurrentDirectory) {
  // The lists moved to another folder (as the folder button moves them); the process's current
  // directory stays the start folder.
  TempFolder other;
  other.Create(L"Other.8bf");
  form->ListOn->SetDirectory(other.Path());
  form->ListOff->SetDirectory(other.Path());
  other.Create(L"Later.8bf");
  form->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
  form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  // The re-read uses the lists' folder, so both still point at the other folder and show the file
  // made there after the move.
  EXPECT_EQ(form->ListOn->Directory(), other.Path());
  EXPECT_EQ(form->ListOff->Directory(), other.Path());
  EXPECT_EQ(Rows(form->ListOn), (std::vector<std::wstring>{L"Later", L"Other"}));
}

TEST_F(MainWindowTest, StartReadsTheFolderOnceAndReturningReadsItAgain) {
  settings_file::SetFolder(settingsFolder.Path());
  SetCurrentDirectoryW(folder.Path().c_str());
  // A fresh window is built so the reads can be counted from the very start; the hooks go in
  // before DoCreate and Show, which do the first reads.
  form.reset(new TForm1(nullptr));
  // Each read of a list ends by raising its selection event.
  int reads = 0, readsOff = 0;
  TNotifyEvent follow = form->ListOn->OnSelectionChange;
  form->ListOn->OnSelectionChange = [&reads, follow](TObject* sender) {
    ++reads;
    follow(sender);
  };
  TNotifyEvent followOff = form->ListOff->OnSelectionChange;
  form->ListOff->OnSelectionChange = [&readsOff, followOff](TObject* sender) {
    ++readsOff;
    followOff(sender);
  };
  form->DoCreate();
  form->Show();
  Pump(100);
  EXPECT_EQ(reads, 1) << "the first activation read the folder again";
  // The second list reads its folder only: not the drives first, while the first list reads.
  EXPECT_EQ(readsOff, 1);
  EXPECT_EQ(form->ListOff->Directory(), folder.Path());
  form->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
  form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  // Leaving and coming back gives one more read of the on list.
  EXPECT_EQ(reads, 2);
  // Activated again without having been left: nothing changed that the window could not see.
  form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  EXPECT_EQ(reads, 2);
}

TEST_F(MainWindowTest, ActivationDuringAModalBoxDoesNotRebuild) {
  folder.Create(L"New.8bf");
  {
    TApplication::ModalScope modal(Application);
    // While the modal scope is open, activation must not read the folder again: New.8bf exists,
    // yet the list still holds the three starting entries.
    form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  }
  EXPECT_EQ(form->ListOn->EntryCount(), 3);
}

TEST_F(MainWindowTest, NonAsciiFilterSwitchesOffAndOn) {
  const std::wstring name = L"\u00dcn\u00efcode\u6ee4\u955c";
  folder.Create(name + L".8bf");
  // The list is read again by hand because the file was made after the window opened.
  form->ListOn->UpdateFileList();
  Pick(form->ListOn, name);
  Press(form->sButtonOff);
  EXPECT_TRUE(folder.Exists(name + L".off"));
  Pick(form->ListOff, name);
  Press(form->sButtonOn);
  EXPECT_TRUE(folder.Exists(name + L".8bf"));
}

TEST_F(MainWindowTest, KeyboardSelectionPendsTheHighlightedFilter) {
  struct Case {
    std::vector<WORD> keys;
    const wchar_t* highlighted;
  } cases[] = {
      {{VK_END}, L"Sharpen"},
      {{VK_END, VK_HOME}, L"a.b"},
      {{VK_HOME, VK_RIGHT}, L"Blur"},
      {{VK_END, VK_LEFT}, L"Blur"},
      {{VK_HOME, VK_NEXT}, L"Sharpen"},
      {{'S'}, L"Sharpen"},  // the list's type-ahead
      {{'B', 'L'}, L"Blur"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys to " << c.highlighted);
    // Another filter was picked on the other side before the keys moved the highlight.
    Pick(form->ListOff, L"Emboss");
    // The starting state has the off list's Emboss pending, so the keys must move the pending
    // filter across to the on list.
    ASSERT_EQ(Enabled(), "on");
    form->ListOn->SetFocus();
    Pump();
    for (WORD key : c.keys) PressKey(key);
    EXPECT_EQ(form->ListOn->SelectedCaption(), c.highlighted);
    EXPECT_EQ(form->FileName->Caption(), c.highlighted);
    EXPECT_EQ(Enabled(), "off");
    Press(form->sButtonOff);
    std::wstring switched = std::wstring(c.highlighted) + L".off";
    EXPECT_TRUE(folder.Exists(switched));
    // Only the highlighted filter is renamed; the one picked first in the other list stays as it
    // was.
    EXPECT_TRUE(folder.Exists(L"Emboss.off"));
    EXPECT_EQ(Enabled(), "none");
    EXPECT_EQ(form->FileName->Caption(), L"");
    // Back as it was for the next case.
    MoveFileW(folder.File(switched).c_str(), folder.File(std::wstring(c.highlighted) + L".8bf").c_str());
    form->ListOn->UpdateFileList();
    form->ListOff->UpdateFileList();
  }
}

TEST_F(MainWindowTest, RereadFollowsTheHighlight) {
  Pick(form->ListOn, L"Blur");
  EXPECT_EQ(Enabled(), "off");
  // A re-read that leaves nothing highlighted leaves nothing to switch.
  form->ListOn->UpdateFileList();
  EXPECT_EQ(form->ListOn->SelCount(), 0);
  EXPECT_EQ(Enabled(), "none");
  EXPECT_EQ(form->FileName->Caption(), L"");
  // Activation reads the folder again and keeps the pending filter highlighted.
  Pick(form->ListOff, L"Emboss");
  folder.Create(L"New.off");
  form->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
  form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  EXPECT_EQ(Rows(form->ListOff), (std::vector<std::wstring>{L"Emboss", L"New"}));
  // Here the folder is read again through activation, and the highlight on Emboss survives it.
  EXPECT_EQ(form->ListOff->SelectedCaption(), L"Emboss");
  EXPECT_EQ(Enabled(), "on");
}

TEST_F(MainWindowTest, RightClickMovesTheHighlightAndThePendingFilter) {
  Pick(form->ListOn, L"Blur");
  RightClick(form->ListOn, L"Sharpen");
  EXPECT_EQ(form->ListOn->SelectedCaption(), L"Sharpen");
  EXPECT_EQ(form->FileName->Caption(), L"Sharpen");
  EXPECT_EQ(Enabled(), "off");
  Press(form->sButtonOff);
  EXPECT_TRUE(folder.Exists(L"Sharpen.off"));
  // The first pick, Blur, is left with its original name because the right-click moved the pending
  // filter to Sharpen.
  EXPECT_TRUE(folder.Exists(L"Blur.8BF"));
  RightClick(form->ListOff, L"Emboss");
  EXPECT_EQ(form->FileName->Caption(), L"Emboss");
  EXPECT_EQ(Enabled(), "on");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, FilterHeldOpenIsNotSwitchedUntilItIsClosed) {
  Pick(form->ListOn, L"Sharpen");
  // Opened with no sharing allowed, so renaming the file fails while this handle is open;
  // UniqueFile closes it on reset.
  UniqueFile held(CreateFileW(folder.File(L"Sharpen.8bf").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  Press(form->sButtonOff);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(L"\"Sharpen.8bf\""), std::wstring::npos) << messages[0];
  EXPECT_NE(messages[0].find(L"in use by another program"), std::wstring::npos) << messages[0];
  EXPECT_TRUE(folder.Exists(L"Sharpen.8bf"));
  // Nothing changed: the same filter is still highlighted and pending.
  EXPECT_EQ(form->ListOn->SelectedCaption(), L"Sharpen");
  EXPECT_EQ(form->FileName->Caption(), L"Sharpen");
  // A failed switch leaves the pick in place, so the same button can simply be pressed again.
  EXPECT_EQ(Enabled(), "off");
  held.reset();
  Press(form->sButtonOff);
  EXPECT_TRUE(folder.Exists(L"Sharpen.off"));
  // Once the handle is closed the second press succeeds and shows no further box.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainWindowTest, EveryFailedSwitchSaysWhyAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(TempFolder&)> prepare;  // after Sharpen was picked
    const wchar_t* reason;
    std::vector<std::wstring> namesAfter;
    std::string enabledAfter;
  } cases[] = {
      {"other name exists", [](TempFolder& f) { f.Create(L"Sharpen.off", "old"); }, L"\"Sharpen.off\" already exists",
       {L"Blur.8BF", L"Emboss.off", L"Sharpen.8bf", L"Sharpen.off", L"a.b.8bf", L"readme.txt"}, "off"},
      {"file gone", [](TempFolder& f) { DeleteFileW(f.File(L"Sharpen.8bf").c_str()); }, L"no longer there",
       {L"Blur.8BF", L"Emboss.off", L"a.b.8bf", L"readme.txt"}, "none"},
      {"folder under the name",
       [](TempFolder& f) {
         DeleteFileW(f.File(L"Sharpen.8bf").c_str());
         // A folder now has the file's name: it appears in folder.Names() but not in the list.
         CreateDirectoryW(f.File(L"Sharpen.8bf").c_str(), nullptr);
       },
       L"it is a folder", {L"Blur.8BF", L"Emboss.off", L"Sharpen.8bf", L"a.b.8bf", L"readme.txt"}, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    Pick(form->ListOn, L"Sharpen");
    c.prepare(folder);
    Press(form->sButtonOff);
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 finds the text only at the start, so this checks that every message
    // begins with the same prefix.
    EXPECT_EQ(messages[0].rfind(L"Unable to switch off \"Sharpen.8bf\": ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(c.reason), std::wstring::npos) << messages[0];
    EXPECT_EQ(folder.Names(), c.namesAfter);
    EXPECT_EQ(Enabled(), c.enabledAfter);
    // The pick stays pending only when Sharpen is still listed, so the expected rows follow from
    // the expected switch state.
    EXPECT_EQ(Rows(form->ListOn), c.enabledAfter == "off" ? (std::vector<std::wstring>{L"a.b", L"Blur", L"Sharpen"})
                                                          : (std::vector<std::wstring>{L"a.b", L"Blur"}));
    // Back as it was for the next case.
    DeleteFileW(folder.File(L"Sharpen.off").c_str());
    // This call does nothing when the name is a file rather than a folder, so it is harmless for
    // the other cases.
    RemoveDirectoryW(folder.File(L"Sharpen.8bf").c_str());
    folder.Create(L"Sharpen.8bf");
    form->ListOn->UpdateFileList();
    form->ListOff->UpdateFileList();
  }
}

TEST_F(MainWindowTest, ListsShowOnlyExactFilterExtensions) {
  for (const wchar_t* name : {L"Foo.8bf_old", L"Foo.8bfx", L"x.office", L"y.OFF"}) folder.Create(name);
  form->ListOn->UpdateFileList();
  form->ListOff->UpdateFileList();
  EXPECT_EQ(Rows(form->ListOn), (std::vector<std::wstring>{L"a.b", L"Blur", L"Sharpen"}));
  // Only an exact extension counts, in any case: .8bf_old, .8bfx and .office are left out, while
  // y.OFF shows as y.
  EXPECT_EQ(Rows(form->ListOff), (std::vector<std::wstring>{L"Emboss", L"y"}));
  EXPECT_TRUE(form->ListOn->StrictMask());
}

TEST_F(MainWindowTest, PlugInsFolderDeeperThanTheOldPathLimit) {
  // A folder of more than 300 characters under the test folder.
  std::wstring deep = folder.CreateDeepFolder(300);
  ASSERT_FALSE(deep.empty());
  HANDLE file = CreateFileW((deep + L"Deep.8bf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  form->ListOn->SetDirectory(deep);
  form->ListOff->SetDirectory(deep);
  EXPECT_EQ(form->ListOn->Directory(), deep);
  EXPECT_EQ(Rows(form->ListOn), std::vector<std::wstring>{L"Deep"});
  // Activation keeps the folder the lists show, wherever the current directory is.
  form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  EXPECT_EQ(form->ListOn->Directory(), deep);
  Pick(form->ListOn, L"Deep");
  Press(form->sButtonOff);
  // GetFileAttributesW checks, at the full long path, that the renamed file is there.
  EXPECT_NE(GetFileAttributesW((deep + L"Deep.off").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Rows(form->ListOff), std::vector<std::wstring>{L"Deep"});
  EXPECT_TRUE(messages.empty());
}
