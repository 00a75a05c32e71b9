// End to end on a desktop: the real Brenvale.exe looked at on the screen and handled with the
// mouse, as a person does. CTest runs these twice: in the test prefix, whose windows are not
// managed, and in a prefix whose windows are managed, on a display where a window manager runs
// (BRENVALE_EXPECT_MANAGED=1). What is checked is read back from the screen itself, so a window
// whose contents are hidden behind another of the program's windows fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/Handles.h"
#include "tests/e2e/RemoteApp.h"
#include "tests/win/WinTestSupport.h"

using e2e::RemoteApp;
using e2e::WaitFor;

namespace {

// The darkest and the lightest pixel of a screen rectangle (luminance 0 to 255), as the screen
// shows them.
struct ScreenRange {
  int darkest = 255;
  int lightest = 0;
  int Contrast() const { return lightest - darkest; }
};

ScreenRange LookAt(const RECT& screen) {
  ScreenRange range;
  const int w = screen.right - screen.left, h = screen.bottom - screen.top;
  if (w <= 0 || h <= 0) return range;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC desktop = GetDC(nullptr);
  UniqueMemoryDc memory(CreateCompatibleDC(desktop));
  UniqueBitmap section(CreateDIBSection(desktop, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (memory && section && bits) {
    HGDIOBJ old = SelectObject(memory.get(), section.get());
    BitBlt(memory.get(), 0, 0, w, h, desktop, screen.left, screen.top, SRCCOPY);
    SelectObject(memory.get(), old);
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (int i = 0; i < w * h; ++i) {
      const uint8_t* p = pixels + 4 * i;
      const int luminance = (p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000;
      range.darkest = std::min(range.darkest, luminance);
      range.lightest = std::max(range.lightest, luminance);
    }
  }
  ReleaseDC(nullptr, desktop);
  return range;
}

RECT ScreenRect(HWND window, RECT client) {
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

// The inside of a button (its edges left out), where its caption is drawn.
RECT ButtonFace(HWND button) {
  RECT r;
  GetClientRect(button, &r);
  InflateRect(&r, -5, -4);
  return ScreenRect(button, r);
}

// A click (or `count` clicks). In the managed run every click of this test is the display's own
// input (see e2e::Drag): the platform asks the display whether the button is down when a click
// on the title band starts a move, and clicks sent with SendInput before leave it unsure.
void Click(POINT at, int count = 1) {
  if (e2e::ManagedRun()) {
    e2e::DisplayInput(L"mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y) + L" sleep 0.1 click --repeat " +
                      std::to_wstring(count) + L" --delay 60 1");
    Sleep(300);
    return;
  }
  wintest::SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at.x, at.y);
  Sleep(100);
  for (int i = 0; i < count; ++i) {
    wintest::SendMouse(MOUSEEVENTF_LEFTDOWN);
    Sleep(30);
    wintest::SendMouse(MOUSEEVENTF_LEFTUP);
    Sleep(60);
  }
  Sleep(300);
}

int WindowTop(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r.top;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class DesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const wchar_t* name : {L"Blur.8bf", L"Sharpen.8bf", L"Twirl.8bf", L"Emboss.off"}) folder.Create(name);
  }
  std::wstring Environment() { return e2e::SettingsEnvironment(settings.Path()); }

  // The frame's top edge on the screen: where the border window around the form starts to take
  // the mouse as frame (above it lies its shadow), or the form's own top without one.
  static int FrameTop(const RemoteApp& app) {
    RECT form;
    GetWindowRect(app.MainWindow(), &form);
    HWND border = e2e::FindTopLevelWindow(app.ProcessId(), L"TvlBorderForm");
    if (!border) return form.top;
    RECT r;
    GetWindowRect(border, &r);
    const int x = (form.left + form.right) / 2;
    for (int y = r.top; y < form.bottom; ++y)
      if (SendMessageW(border, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLIENT) return y;
    return form.top;
  }

  // A point of the title band: above the client area, where the form answers HTCAPTION.
  static POINT TitlePoint(const RemoteApp& app) {
    POINT origin{0, 0};
    ClientToScreen(app.MainWindow(), &origin);
    RECT client;
    GetClientRect(app.MainWindow(), &client);
    return {origin.x + client.right / 3, origin.y - 8};
  }

  // The label of a list's row on the screen, and the face of a button: both show their text.
  void ExpectDrawn(const RemoteApp& app, const char* when) {
    SCOPED_TRACE(when);
    HWND list = app.ListOn();
    ASSERT_TRUE(WaitFor([&] { return !app.Rows(list).empty(); }));
    RECT label = ScreenRect(list, app.RowLabelRect(list, 0));
    // Text on the list's background: dark pixels beside light ones. A hidden list shows one
    // flat colour there.
    WaitFor([&] { return LookAt(label).Contrast() >= 100; }, 3000);
    ScreenRange row = LookAt(label);
    EXPECT_GE(row.Contrast(), 100) << "the row's label, darkest " << row.darkest << ", lightest " << row.lightest;
    ScreenRange button = LookAt(ButtonFace(app.Button(L"List View")));
    EXPECT_GE(button.Contrast(), 100) << "the button's caption, darkest " << button.darkest << ", lightest "
                                      << button.lightest;
    // A click there reaches the list, not another window of the program.
    POINT centre{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(centre), list);
  }

  wintest::TempFolder folder;
  wintest::TempFolder settings;
};

}  // namespace

TEST_F(DesktopTest, TheWindowIsDrawnSwitchedMaximisedMovedToTheTopEdgeAndClosed) {
  if (e2e::ManagedRun()) {
    // The run that should be managed really is: the prefix does not mark windows unmanaged.
    wchar_t value[8] = {};
    DWORD size = sizeof(value);
    LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed", RRF_RT_REG_SZ, nullptr,
                                  value, &size);
    ASSERT_TRUE(status != ERROR_SUCCESS || (value[0] != L'N' && value[0] != L'n')) << "this prefix has Managed=N";
  }
  RemoteApp app(folder.Path(), Environment());
  ASSERT_TRUE(app.Started());
  HWND form = app.MainWindow();
  ExpectDrawn(app, "at start");

  // A switch with real clicks.
  HWND listOn = app.ListOn();
  const std::vector<std::wstring> rows = app.Rows(listOn);
  auto blur = std::find(rows.begin(), rows.end(), L"Blur");
  ASSERT_NE(blur, rows.end());
  Click(Centre(ScreenRect(listOn, app.RowLabelRect(listOn, static_cast<int>(blur - rows.begin())))));
  HWND off = app.Button(L"Switch OFF");
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(off) != FALSE; }));
  RECT offFace = ButtonFace(off);
  Click(Centre(offFace));
  EXPECT_TRUE(WaitFor([&] { return folder.Exists(L"Blur.off"); }));
  EXPECT_FALSE(folder.Exists(L"Blur.8bf"));
  EXPECT_TRUE(WaitFor([&] {
    std::vector<std::wstring> rows = app.Rows(app.ListOff());
    return std::find(rows.begin(), rows.end(), L"Blur") != rows.end();
  }));

  // Maximised and restored by double clicks on the title band; drawn in both.
  const POINT title = TitlePoint(app);
  ASSERT_EQ(SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(title.x, title.y)), HTCAPTION);
  RECT restored;
  GetWindowRect(form, &restored);
  Click(title, 2);
  ASSERT_TRUE(WaitFor([&] { return IsZoomed(form) != FALSE; }));
  ExpectDrawn(app, "maximised");
  Click(TitlePoint(app), 2);
  ASSERT_TRUE(WaitFor([&] { return !IsZoomed(form); }));
  RECT back;
  GetWindowRect(form, &back);
  EXPECT_EQ(back.right - back.left, restored.right - restored.left);
  EXPECT_EQ(back.bottom - back.top, restored.bottom - restored.top);
  ExpectDrawn(app, "restored");

  // The title band dragged to 6 pixels below the work area's top: the frame's top edge, not the
  // form's, lands on it.
  MONITORINFO monitor{sizeof(monitor)};
  GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &monitor);
  const int work = monitor.rcWork.top;
  const POINT grab = TitlePoint(app);
  const int frameTop = FrameTop(app);
  ASSERT_LT(frameTop, grab.y);
  e2e::Drag(grab, {grab.x - 40, grab.y - (frameTop - work) + 6});
  EXPECT_TRUE(WaitFor([&] { return FrameTop(app) == work; }, 3000))
      << "the frame's top is at " << FrameTop(app) << ", the form's at " << WindowTop(form) << " (" << grab.y - frameTop
      << " above the grabbed point before)";
  ExpectDrawn(app, "moved");

  EXPECT_EQ(app.Close(), 0);
  EXPECT_TRUE(settings.Exists(L"Brenvale.ini"));
}

TEST_F(DesktopTest, TheFolderItStartedInCanBeRenamedWhileItRuns) {
  // Windows refuses to rename a folder that a process holds as its current folder; the program
  // started in the plug-ins folder must not hold it once it has read it.
  RemoteApp app(folder.Path(), Environment());
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(WaitFor([&] { return !app.Rows(app.ListOn()).empty(); }));
  std::wstring path = folder.Path();
  path.pop_back();
  const std::wstring renamed = path + L"-renamed";
  ASSERT_TRUE(MoveFileW(path.c_str(), renamed.c_str())) << "error " << GetLastError();
  // Back, so that the folder is cleaned up; the program is still there and closes normally.
  EXPECT_TRUE(MoveFileW(renamed.c_str(), path.c_str())) << "error " << GetLastError();
  EXPECT_EQ(app.Close(), 0);
}
