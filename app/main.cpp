// Program entry: initialise the application, title it, create the main window from its layout
// and run the message loop until the main window closes.
#include <windows.h>

#include <string>
#include <vector>

#include "app/Form1.h"
#include "framework/Application.h"
#include "settings/SettingsFile.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // BRENVALE_SETTINGS_FOLDER keeps the settings file somewhere else than the user's
  // application data (a portable installation on a stick, or a test). A relative folder is
  // taken from the folder the program starts in, now, before the program steps out of it.
  DWORD size = GetEnvironmentVariableW(L"BRENVALE_SETTINGS_FOLDER", nullptr, 0);
  if (size > 0) {
    std::vector<wchar_t> folder(size);
    DWORD length = GetEnvironmentVariableW(L"BRENVALE_SETTINGS_FOLDER", folder.data(), size);
    if (length > 0 && length < size) settings_file::SetFolder(std::wstring(folder.data(), length));
  }

  TForm1::StartWarmUp();
  TApplication application;
  application.Initialize();
  application.SetTitle(L"Brenvale");
  application.CreateForm<TForm1>();
  // The folder the program started in has been read (the lists hold full paths): the program
  // steps out of it into its own folder, so that the plug-ins folder it was started from is not
  // held as the current folder, which Windows would refuse to rename, move or delete meanwhile.
  std::vector<wchar_t> program(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()))) == program.size())
    program.resize(program.size() * 2);
  std::wstring programFolder(program.data(), length);
  if (size_t slash = programFolder.find_last_of(L'\\'); slash != std::wstring::npos) {
    programFolder.resize(slash + 1);
    SetCurrentDirectoryW(programFolder.c_str());
  }
  application.Run();
  return 0;
}
