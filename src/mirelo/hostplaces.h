// THostPlaces: the files and folders the host works with. The program takes
// them all from its own place (it reads no option and no environment); a
// test that runs the host's code names a data file, ini file and backup
// folder of its own, so that tests do not meet.
#pragma once
#include <string>

namespace mirelo {

struct THostPlaces {
  std::string programFile;   // the running program
  std::string folder;        // its folder, with '/': libraries, plug-ins, settings
  std::string dataFile;      // the data file, relative to folder (as TDatabase takes it)
  std::string iniFile;       // the host's ini file (full path)
  std::string backupFolder;  // where the backups go (full path, with '/')

  // The places of the running program: MIRELO.DAT, the program's name with
  // ".ini", and backup/, all in the program folder.
  static THostPlaces OfProgram();
};

}  // namespace mirelo
