// See PluginDetailsReader.h.
#include "app/PluginDetailsReader.h"

#include <system_error>

#include "framework/AppServices.h"
#include "framework/Exception.h"
#include "framework/WindowClass.h"

namespace {

constexpr wchar_t kWindowClass[] = L"BrenvalePluginDetailsReader";
// Posted by the reader's thread when answers wait to be handed over.
constexpr UINT kHandOver = WM_APP + 0x52;

}  // namespace

PluginDetailsReader::PluginDetailsReader(ArrivedFunction arrived, ReadFunction read)
    : arrived_(std::move(arrived)),
      read_(read ? std::move(read) : ReadFunction([](const std::wstring& path) { return plugininfo::ReadPluginFile(path); })) {
  RegisterWindowClassOnce(kWindowClass, &PluginDetailsReader::Proc);
  window_.reset(CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                nullptr));
  if (!window_) throw Exception(L"Unable to create the plug-in details reader's window");
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

PluginDetailsReader::~PluginDetailsReader() { Stop(); }

void PluginDetailsReader::Request(plugininfo::DetailsRequest request) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (stopping_) return;
    queue_.Push(std::move(request));
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] {
          try {
            Run();
          } catch (...) {
            // Nothing crosses the thread's end; the reader answers no more.
          }
        });
      } catch (const std::system_error&) {
        // No thread to spare now: the requests wait, and the next one tries again.
      }
    }
  }
  wake_.notify_one();
}

void PluginDetailsReader::KeepFolders(const std::vector<std::wstring>& folders) {
  std::lock_guard<std::mutex> guard(lock_);
  queue_.KeepFolders(folders);
}

size_t PluginDetailsReader::Waiting() {
  std::lock_guard<std::mutex> guard(lock_);
  return queue_.Waiting();
}

void PluginDetailsReader::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    queue_.Clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Notices still on their way die with the window; what they announced goes with them.
  if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
  window_.reset();
  answers_.clear();
}

void PluginDetailsReader::Run() {
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || queue_.Waiting() > 0; });
    if (stopping_) return;
    plugininfo::DetailsRequest request = *queue_.Take();
    lock.unlock();
    plugininfo::PluginDetails details;
    try {
      details = read_(request.file.path);
    } catch (...) {
      // Nothing leaves the thread but an answer.
      details = plugininfo::PluginDetails{};
      details.problem = L"the file cannot be read";
    }
    lock.lock();
    queue_.Finished();
    if (stopping_) return;
    answers_.push_back({std::move(request.file), std::move(details)});
    if (!handOverPosted_) handOverPosted_ = PostMessageW(window_.get(), kHandOver, 0, 0) != FALSE;
  }
}

void PluginDetailsReader::HandOver() {
  std::vector<Answer> answers;
  {
    std::lock_guard<std::mutex> guard(lock_);
    answers.swap(answers_);
    handOverPosted_ = false;
  }
  // Last: `arrived` may end the reader's owner, and this with it.
  if (!answers.empty() && arrived_) arrived_(answers);
}

LRESULT CALLBACK PluginDetailsReader::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PluginDetailsReader*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && msg == kHandOver) {
    try {
      self->HandOver();
    } catch (const std::exception& e) {
      HandleException(e);
    }
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}
