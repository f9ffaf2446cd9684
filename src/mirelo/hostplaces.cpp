/*
 * Derives every host path from the running program's file: its folder, a fixed data file name, an
 * ini file named after the program, and a backup subfolder.
 */
#include "hostplaces.h"

#include "core/modulepath.h"

namespace mirelo {

THostPlaces THostPlaces::OfProgram() {
  THostPlaces places;
  places.programFile = OwnModuleFile();  // the host's code is linked into the program
  places.folder = FolderOf(places.programFile);
  places.dataFile = "MIRELO.DAT";
  std::string name = FileNameOf(places.programFile);
  size_t dot = name.rfind('.');
  // Drops only the last extension: mirelo.bin gives mirelo.ini, and a name without a dot is kept
  // whole.
  places.iniFile = places.folder + (dot == std::string::npos ? name : name.substr(0, dot)) + ".ini";
  places.backupFolder = places.folder + "backup/";
  return places;
}

}  // namespace mirelo
