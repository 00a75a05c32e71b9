// What the main window shows about plug-in files: the tip of a hovered entry, reached with real
// mouse input, and the icon markers of a 32-bit-only filter and of a damaged file in both view
// styles; and how they come when the files are read later than their rows are drawn. The files
// are the test plug-ins the build makes.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "app/PluginDetailsPresenter.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/Strings.h"
#include "settings/SettingsFile.h"
#include "tests/win/MainWindowFixture.h"
#include "tests/win/WinTestSupport.h"

using namespace wintest;

namespace {

// The test plug-ins, reached through the drive that Wine maps to the build machine's root.
std::wstring FixturePath(const char* name) {
  std::string unix = std::string(BRENVALE_PLUGIN_FIXTURES) + "/" + name;
  std::wstring path = L"Z:";
  for (char c : unix) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

class PluginDetailsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    CopyFiles();
    OpenMainWindow();
    // The files are read on the reader's thread, after the rows were first drawn.
    ASSERT_TRUE(PumpUntil([&] { return form->PluginDetails().Cache().Count() == 6; }));
  }

  void CopyFiles() {
    struct Copy {
      const char* fixture;
      const wchar_t* name;
    } copies[] = {{"x64.8bf", L"Glow.8bf"},       {"x86.8bf", L"Grain.8bf"},     {"notes.8bf", L"Notes.8bf"},
                  {"both64.8bf", L"Twin.off"},    {"x86.8bf", L"Old.off"},       {"outside.8bf", L"Damaged.off"}};
    for (const Copy& c : copies)
      ASSERT_TRUE(CopyFileW(FixturePath(c.fixture).c_str(), folder.File(c.name).c_str(), FALSE)) << c.fixture;
  }

  // Records the tip texts the list asks its owner for about one row while it lives.
  class TipWatch {
   public:
    TipWatch(TOvFilelistView28* list, int index) : list_(list), original_(list->OnInfoTip) {
      list->OnInfoTip = [this, index](TObject* sender, int item, std::wstring& text) {
        original_(sender, item, text);
        if (item != index) return;
        ++asked;
        this->text = text;
      };
    }
    ~TipWatch() { list_->OnInfoTip = original_; }
    TipWatch(const TipWatch&) = delete;
    TipWatch& operator=(const TipWatch&) = delete;
    // The tip shows, with the text it was given last.
    bool Shown() const {
      // The list makes its tooltip when the mouse first comes over it.
      HWND tip = list_->InfoTipHandle();
      return !text.empty() && tip && IsWindowVisible(tip);
    }
    int asked = 0;
    std::wstring text;  // the last text given for the row

   private:
    TOvFilelistView28* list_;
    TInfoTipEvent original_;
  };

  // Moves the mouse away from the lists and then onto the row `index`, so that the hover
  // starts afresh on the row.
  void MoveOnto(TOvFilelistView28* list, int index) {
    POINT outside{2, 2};
    ClientToScreen(form->Handle(), &outside);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, outside.x, outside.y);
    Pump(100);
    POINT centre = ListItemCentre(list->Handle(), index);
    ClientToScreen(list->Handle(), &centre);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, centre.x, centre.y);
  }

  // Moves the mouse onto the row showing `caption` and waits for the list's tip; answers the
  // text the list asked its owner for, empty when no tip showed.
  std::wstring Hover(TOvFilelistView28* list, const std::wstring& caption) {
    int index = FindListItem(list->Handle(), caption);
    EXPECT_GE(index, 0) << caption;
    if (index < 0) return L"";
    TipWatch watch(list, index);
    MoveOnto(list, index);
    return PumpUntil([&] { return watch.Shown(); }) ? watch.text : L"";
  }

  struct Colours {
    int red = 0;    // a file that is no plug-in
    int amber = 0;  // a 32-bit-only filter
  };
  // The marker colours on the screen where the list shows the row's icon.
  Colours IconColours(TOvFilelistView28* list, int index) {
    ListItemCentre(list->Handle(), index);  // shown and painted
    RECT icon{};
    icon.left = LVIR_ICON;
    SendMessageW(list->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&icon));
    WindowDc dc(list->Handle());
    Colours colours;
    for (int y = icon.top; y < icon.bottom; ++y) {
      for (int x = icon.left; x < icon.right; ++x) {
        COLORREF c = GetPixel(dc.get(), x, y);
        int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        if (r > 170 && g < 110 && b < 110) ++colours.red;
        if (r > 200 && g > 130 && g < 215 && b < 90) ++colours.amber;
      }
    }
    return colours;
  }

  // The marker picture the list draws over the row's icon, checked on the screen too: the
  // row's icon shows the marker's colour and an unmarked row shows neither.
  int Marker(TOvFilelistView28* list, const std::wstring& caption) {
    int index = FindListItem(list->Handle(), caption);
    EXPECT_GE(index, 0) << caption;
    int image = -1;
    list->OnOverlayIndex(list, index, image);
    Colours colours = IconColours(list, index);
    using plugininfo::PluginMarker;
    if (image == PluginDetailsPresenter::ImageOf(PluginMarker::kInvalid)) EXPECT_GT(colours.red, 4) << caption;
    else if (image == PluginDetailsPresenter::ImageOf(PluginMarker::kNot64Bit)) EXPECT_GT(colours.amber, 4) << caption;
    else EXPECT_EQ(colours.red + colours.amber, 0) << caption;
    return image;
  }
};

// Reads that wait until the test lets them go (on the reader's thread).
class HeldReads {
 public:
  plugininfo::PluginDetails Read(const std::wstring& path) {
    {
      std::unique_lock<std::mutex> guard(lock_);
      ++started_;
      ++inside_;
      changed_.notify_all();
      changed_.wait(guard, [this] { return letGo_ > 0; });
      --letGo_;
    }
    plugininfo::PluginDetails details = plugininfo::ReadPluginFile(path);
    std::lock_guard<std::mutex> guard(lock_);
    --inside_;
    return details;
  }
  // Lets `count` more reads go.
  void Let(int count) {
    std::lock_guard<std::mutex> guard(lock_);
    letGo_ += count;
    changed_.notify_all();
  }
  void Open() { Let(1 << 20); }
  int Started() {
    std::lock_guard<std::mutex> guard(lock_);
    return started_;
  }
  int Inside() {
    std::lock_guard<std::mutex> guard(lock_);
    return inside_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int letGo_ = 0;    // reads that may still end
  int started_ = 0;  // reads begun
  int inside_ = 0;   // reads begun and not ended
};

// The main window whose files are read only when the test lets the reads go: its rows are drawn
// and hovered before their details are known.
class PluginDetailsArrivalTest : public PluginDetailsTest {
 protected:
  void SetUp() override {
    PluginDetailsPresenter::OverrideRead([this](const std::wstring& path) { return held.Read(path); });
    CopyFiles();
    OpenMainWindow();
    // The rows drawn have asked, and the reader is held in the first read.
    ASSERT_TRUE(PumpUntil([&] { return held.Started() == 1; }));
  }
  void TearDown() override {
    held.Open();
    PluginDetailsTest::TearDown();
    PluginDetailsPresenter::OverrideRead({});
  }

  HeldReads held;
};

// Records the part of a window each of its paints draws.
class PaintRecorder {
 public:
  explicit PaintRecorder(HWND window) : window_(window) {
    SetWindowSubclass(window_, &Proc, kId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~PaintRecorder() { RemoveWindowSubclass(window_, &Proc, kId); }
  PaintRecorder(const PaintRecorder&) = delete;
  PaintRecorder& operator=(const PaintRecorder&) = delete;
  std::vector<RECT> painted;

 private:
  static constexpr UINT_PTR kId = 0x5052;
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_PAINT) {
      RECT update{};
      if (GetUpdateRect(window, &update, FALSE)) reinterpret_cast<PaintRecorder*>(data)->painted.push_back(update);
    }
    return DefSubclassProc(window, msg, wParam, lParam);
  }
  HWND window_;
};

}  // namespace

TEST_F(PluginDetailsTest, HoveringShowsNameCategoryAndPlatformInBothLists) {
  std::wstring on = Hover(form->ListOn, L"Glow");
  EXPECT_NE(on.find(L"Name: Soft Glow"), std::wstring::npos) << on;
  EXPECT_NE(on.find(L"Category: Brenvale Test"), std::wstring::npos) << on;
  EXPECT_NE(on.find(L"Platform: 64-bit"), std::wstring::npos) << on;
  EXPECT_NE(on.find(L"Version: 2.1.0.7"), std::wstring::npos) << on;
  EXPECT_NE(on.find(L"Maker: Brenvale Fixtures"), std::wstring::npos) << on;
  EXPECT_NE(on.find(L"Size: 5 KB"), std::wstring::npos) << on;

  std::wstring off = Hover(form->ListOff, L"Old");
  EXPECT_NE(off.find(L"Name: Old Grain"), std::wstring::npos) << off;
  EXPECT_NE(off.find(L"Platform: 32-bit"), std::wstring::npos) << off;

  std::wstring damaged = Hover(form->ListOff, L"Damaged");
  EXPECT_EQ(damaged.rfind(L"Not a valid plug-in", 0), 0u) << damaged;
}

TEST_F(PluginDetailsTest, MarkersInBothViewStyles) {
  using plugininfo::PluginMarker;
  for (bool listView : {false, true}) {
    SCOPED_TRACE(listView ? "list view" : "icon view");
    if (listView) ClickAt(form->ListBtn->Handle(), form->ListBtn->Width() / 2, form->ListBtn->Height() / 2);
    EXPECT_EQ(Marker(form->ListOn, L"Glow"), -1);
    EXPECT_EQ(Marker(form->ListOn, L"Grain"), PluginDetailsPresenter::ImageOf(PluginMarker::kNot64Bit));
    EXPECT_EQ(Marker(form->ListOn, L"Notes"), PluginDetailsPresenter::ImageOf(PluginMarker::kInvalid));
    EXPECT_EQ(Marker(form->ListOff, L"Twin"), -1);
    EXPECT_EQ(Marker(form->ListOff, L"Old"), PluginDetailsPresenter::ImageOf(PluginMarker::kNot64Bit));
    EXPECT_EQ(Marker(form->ListOff, L"Damaged"), PluginDetailsPresenter::ImageOf(PluginMarker::kInvalid));
  }
  EXPECT_GE(PluginDetailsPresenter::ImageOf(PluginMarker::kNot64Bit), 0);
  EXPECT_NE(PluginDetailsPresenter::ImageOf(PluginMarker::kNot64Bit), PluginDetailsPresenter::ImageOf(PluginMarker::kInvalid));
}

// Rows drawn before their files are read show the plain icon; as each answer arrives, the rows
// that show its file, and only they, are drawn again, now with their markers.
TEST_F(PluginDetailsArrivalTest, MarkersAppearWhenTheDetailsArrive) {
  using plugininfo::PluginMarker;
  EXPECT_EQ(form->PluginDetails().Cache().Count(), 0u);
  for (auto [list, caption] : {std::pair{form->ListOn, L"Grain"}, {form->ListOn, L"Notes"}, {form->ListOff, L"Old"},
                               {form->ListOff, L"Damaged"}}) {
    SCOPED_TRACE(testing::Message() << bv::WideToUtf8(caption));
    EXPECT_EQ(Marker(list, caption), -1);
  }
  // The rows' places, where the paints that the answers cause may draw.
  auto rowsBox = [](TOvFilelistView28* list) {
    RECT box{};
    for (int i = 0; i < list->EntryCount(); ++i) {
      RECT row{};
      row.left = LVIR_BOUNDS;
      SendMessageW(list->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row));
      UnionRect(&box, &box, &row);
    }
    return box;
  };
  const RECT onRows = rowsBox(form->ListOn), offRows = rowsBox(form->ListOff);
  PaintRecorder paintsOn(form->ListOn->Handle()), paintsOff(form->ListOff->Handle());

  held.Open();
  ASSERT_TRUE(PumpUntil([&] { return form->PluginDetails().Cache().Count() == 6; }));
  struct Expected {
    TOvFilelistView28* list;
    const wchar_t* caption;
    bool red;
  } expected[] = {{form->ListOn, L"Grain", false}, {form->ListOn, L"Notes", true},
                  {form->ListOff, L"Old", false},  {form->ListOff, L"Damaged", true}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(testing::Message() << bv::WideToUtf8(e.caption));
    const int index = FindListItem(e.list->Handle(), e.caption);
    // Nothing but the answer's arrival draws the row again.
    EXPECT_TRUE(PumpUntil([&] {
      Colours colours = IconColours(e.list, index);
      return (e.red ? colours.red : colours.amber) > 4;
    }));
  }
  EXPECT_EQ(Marker(form->ListOn, L"Grain"), PluginDetailsPresenter::ImageOf(PluginMarker::kNot64Bit));
  EXPECT_EQ(Marker(form->ListOff, L"Damaged"), PluginDetailsPresenter::ImageOf(PluginMarker::kInvalid));
  for (auto [paints, rows] : {std::pair{&paintsOn, onRows}, {&paintsOff, offRows}}) {
    EXPECT_FALSE(paints->painted.empty());
    for (const RECT& r : paints->painted) {
      RECT outside{};
      SubtractRect(&outside, &r, &rows);
      EXPECT_TRUE(IsRectEmpty(&outside)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
  }
}

// A tip due while the row's details are not known waits for them: nothing shows, and once they
// arrive the complete tip shows by itself, the mouse still on the row.
TEST_F(PluginDetailsArrivalTest, TipWaitsForTheDetails) {
  const int index = FindListItem(form->ListOn->Handle(), L"Glow");
  ASSERT_GE(index, 0);
  TipWatch watch(form->ListOn, index);
  MoveOnto(form->ListOn, index);
  ASSERT_TRUE(PumpUntil([&] { return watch.asked > 0; }));
  EXPECT_EQ(watch.text, L"");
  EXPECT_FALSE(watch.Shown());

  held.Open();
  ASSERT_TRUE(PumpUntil([&] { return watch.Shown(); })) << watch.asked;
  EXPECT_NE(watch.text.find(L"Name: Soft Glow"), std::wstring::npos) << watch.text;
  EXPECT_NE(watch.text.find(L"Size: 5 KB"), std::wstring::npos) << watch.text;
}

// Lists that leave the folder drop its requests, even for a folder without plug-ins, whose
// rows ask for nothing: the next answer to arrive finds the folders changed.
TEST_F(PluginDetailsArrivalTest, LeavingTheFolderDropsItsRequests) {
  EXPECT_GT(form->PluginDetails().WaitingRequests(), 0u);
  const std::wstring empty = folder.File(L"empty");
  ASSERT_TRUE(CreateDirectoryW(empty.c_str(), nullptr));
  form->ListOn->SetDirectory(empty);
  form->ListOff->SetDirectory(empty);
  Pump(20);
  held.Let(1);  // the read under way ends
  ASSERT_TRUE(PumpUntil([&] { return form->PluginDetails().Cache().Count() == 1; }));
  EXPECT_EQ(form->PluginDetails().WaitingRequests(), 0u);
}

// The window goes while a read is under way and others wait: its end waits for the read under
// way (the reader's thread is joined, not left running over a freed window) and shows no error.
// The read is let go from another thread, normally once the end has begun waiting for it.
TEST_F(PluginDetailsArrivalTest, ClosingWhileReading) {
  RecordedErrors().clear();
  std::thread letGo([this] {
    Sleep(200);
    held.Open();
  });
  form.reset();
  EXPECT_EQ(held.Inside(), 0);
  letGo.join();
  Pump(50);  // notices posted before the end find no window
  EXPECT_TRUE(RecordedErrors().empty());
}
