/*
 * Runs helper programs from the test program folder with posix_spawn and collects their output
 * through a log file named after the process. MakeDataFile uses this to have mkdata build a data
 * file in a fresh folder. Each extra SQL text is passed to mkdata as a numbered file of that
 * folder.
 */
#include "datafile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testsupport.h"

extern char** environ;

namespace mirelo::test {

int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* output) {
  std::filesystem::create_directories(TestBinDir() + "t");
  // The log name carries this process's pid, so test processes running the same program at once
  // get different log files.
  std::string logFile = TestBinDir() + "t/" + program + "-" + std::to_string(getpid()) + ".log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Standard output opens on the log, and standard error is duplicated onto it, so both streams
  // land in the one file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string path = TestBinDir() + program;
  std::vector<char*> argv;
  argv.push_back(path.data());
  // argv needs non-const char pointers, so the arguments are copied and the copies live until
  // after the spawn.
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  int code = -1;
  // The code stays -1 when the spawn fails, when waitpid fails, or when the child ends without
  // exiting normally.
  if (rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) code = WEXITSTATUS(status);
  if (output) *output = ReadFileBytes(logFile);
  unlink(logFile.c_str());
  return code;
}

std::string MakeDataFile(const std::string& name, const std::vector<std::string>& extraSql, std::string* error) {
  std::string folder = FreshFolder(name);
  // The name returned is relative to the test program folder, while the SQL files are written
  // under the folder path FreshFolder returned.
  std::string file = "t/" + name + "/MIRELO.DAT";
  std::vector<std::string> args = {file};
  for (size_t i = 0; i < extraSql.size(); ++i) {
    std::string sqlFile = folder + "extra" + std::to_string(i + 1) + ".sql";
    WriteFileBytes(sqlFile, extraSql[i]);
    args.push_back(sqlFile);
  }
  std::string output;
  if (RunProgram("mkdata", args, &output) != 0) {
    if (error) *error = output;
    return std::string();
  }
  return file;
}

}  // namespace mirelo::test
