// The one application object of Installer.exe; the framework's wWinMain drives it.

#include "app/installer_app.h"

setup::CInstallerApp theApp;
