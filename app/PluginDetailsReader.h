// Reads the details of plug-in files on a thread of its own, so that nothing on the UI thread
// waits for a file. The UI thread asks (Request); the thread takes the newest request first
// (DetailsRequestQueue), reads the file and posts to a message-only window of the reader, whose
// procedure hands the answers to `arrived` on the UI thread. The thread is started by the first
// request and stopped (and joined) by Stop or the destructor: a read under way ends first, its
// answer and any posted before are dropped, and requests still waiting are forgotten.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/Handles.h"
#include "plugininfo/DetailsRequestQueue.h"
#include "plugininfo/PluginFile.h"

class PluginDetailsReader {
 public:
  using ReadFunction = std::function<plugininfo::PluginDetails(const std::wstring& path)>;
  struct Answer {
    plugininfo::FileKey file;
    plugininfo::PluginDetails details;
  };
  using ArrivedFunction = std::function<void(std::vector<Answer>& answers)>;

  // `read` runs on the reader's thread (plugininfo::ReadPluginFile when empty); `arrived` runs
  // on the thread that made the reader, which must pump messages.
  PluginDetailsReader(ArrivedFunction arrived, ReadFunction read = {});
  ~PluginDetailsReader();
  PluginDetailsReader(const PluginDetailsReader&) = delete;
  PluginDetailsReader& operator=(const PluginDetailsReader&) = delete;

  // Asks for the file's details (see DetailsRequestQueue::Push); never waits for a read.
  void Request(plugininfo::DetailsRequest request);
  // Forgets the waiting requests made for other folders.
  void KeepFolders(const std::vector<std::wstring>& folders);
  // Ends the thread; nothing is read or handed over afterwards.
  void Stop();
  // Requests the thread has not taken yet.
  size_t Waiting();

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  // The reader's thread: takes requests until Stop.
  void Run();
  // On the UI thread: hands the answers gathered so far to `arrived`.
  void HandOver();

  ArrivedFunction arrived_;
  const ReadFunction read_;  // called on the reader's thread only
  UniqueWindow window_;      // message-only; receives the hand-over notices

  std::mutex lock_;  // guards the members below
  std::condition_variable wake_;
  plugininfo::DetailsRequestQueue queue_;
  std::vector<Answer> answers_;  // read, not yet handed over
  bool handOverPosted_ = false;  // a hand-over notice is on its way to window_
  bool stopping_ = false;
  std::thread thread_;  // started by the first request
};
