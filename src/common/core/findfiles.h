// The scan of the program folder that the host, the group containers and
// the version page share: the files matching a mask, and the plug-ins the
// logged-in user may load, in the order every loader offers them.
#pragma once
#include <string>
#include <vector>

namespace mirelo {

class TValStoreCall;

// Appends folder + name of every file (not folder) of `folder` whose name
// matches the shell pattern `mask`, in the order the folder listing gives
// them (no fixed order on Linux); folder ends with '/'. A folder that cannot
// be read adds nothing.
void FindFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list);

// FindFiles sorted by name: what a page lists, and what "the last one"
// means.
std::vector<std::string> FindFilesByName(const std::string& folder, const std::string& mask);

// The "*.qmx" files of the folder, sorted, kept by FilterPlugins
// (USER_OPERATION): what a loader offers to TPluginControl::AddPlugin.
std::vector<std::string> UserPluginFiles(const std::string& folder, TValStoreCall* store);

}  // namespace mirelo
