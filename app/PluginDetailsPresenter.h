// What the main window shows about each plug-in file of its lists: the tip of a hovered entry
// (name, category, platform, version, maker, size) and the overlay markers on the icons of
// filters a 64-bit editor cannot load and of files that are not valid plug-ins. The answers are
// kept in one cache for both lists. Files are read on the reader's thread when their row is
// drawn or hovered and not known yet: until the answer arrives the row shows its plain icon and
// the tip waits (it shows once the details are in, complete, if the mouse is still there); the
// answer is stored and just the rows showing that file, in both lists, are drawn again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/PluginDetailsReader.h"
#include "filelist/OvFilelistView28.h"
#include "plugininfo/PluginInfoCache.h"
#include "plugininfo/PluginTip.h"

class PluginDetailsPresenter {
 public:
  PluginDetailsPresenter();
  PluginDetailsPresenter(const PluginDetailsPresenter&) = delete;
  PluginDetailsPresenter& operator=(const PluginDetailsPresenter&) = delete;

  // Hooks the list's tip and overlay events; the list's handlers keep the presenter alive. The
  // list is borrowed until Stop.
  static void Attach(const std::shared_ptr<PluginDetailsPresenter>& presenter, TOvFilelistView28* list);
  // Ends the reading (see PluginDetailsReader::Stop) and lets go of the lists: the window calls
  // it while its lists are still whole.
  void Stop();

  // The details of a row's file when they are known; otherwise nullptr, and the file is asked
  // for (rows that are not files are never asked for).
  const plugininfo::PluginDetails* Details(TOvFilelistView28* list, int index);
  // The row's tip; empty while its details are not known.
  std::wstring TipText(TOvFilelistView28* list, int index);
  // The index of the row's marker picture in the list's image lists, -1 for none (and while
  // its details are not known).
  int MarkerImage(TOvFilelistView28* list, int index);
  // Where a marker's picture is in the shell's image lists (-1 before the first list drew one).
  static int ImageOf(plugininfo::PluginMarker marker);
  // Adds the marker pictures to the shell's image lists, once per process. The main window has
  // it done on the thread that makes those lists, ahead of the first paint; otherwise the first
  // list that draws a marker does it.
  static void AddMarkerPictures(HIMAGELIST large, HIMAGELIST small);
  const plugininfo::PluginInfoCache& Cache() const { return cache_; }
  // Requests the reader has not taken yet.
  size_t WaitingRequests() { return reader_.Waiting(); }

  // Tests read the files through `read` (on the reader's thread) in the presenters made while
  // it is set; an empty function gives the files back.
  static void OverrideRead(PluginDetailsReader::ReadFunction read);

 private:
  struct ShownList {
    TOvFilelistView28* list;  // borrowed: a component of the window, until Stop
    std::wstring folder;      // the folder it showed when the folders were last checked
  };

  static void AddMarkerPictures(TOvFilelistView28* list);
  // On the UI thread: stores the answers and draws the rows that show their files again.
  void Arrived(std::vector<PluginDetailsReader::Answer>& answers);
  // Notes the lists' folders; when one changed, the requests for folders no list shows go. A
  // row drawn and each answer's arrival check, so that a list left for a folder without
  // plug-ins drops its requests too.
  void FollowFolders();

  plugininfo::PluginInfoCache cache_;
  std::vector<ShownList> lists_;
  PluginDetailsReader reader_;  // last: its thread ends before the members it hands answers to
};
