/*
 * Small helpers shared by the test programs. BinDir and FreshFolder build their paths on
 * TestBinDir, the folder of the running test module. TestPlug opens the plug-in from that folder
 * and Call passes text in and out through TestCall. PdfFonts parses what Shell captures from the
 * pdffonts tool.
 */
#include "testsupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/modulepath.h"

namespace fs = std::filesystem;

namespace mirelo::test {

std::string TestBinDir() { return OwnModuleFolder(); }

std::string BinDir() {
  // weakly_canonical folds the "..", so a test folder /x/tests/ gives /x/bin/, even if bin does
  // not exist.
  return fs::weakly_canonical(fs::path(TestBinDir()) / ".." / "bin").string() + "/";
}

std::string ReadFileBytes(const std::string& path) {
  // A missing file leaves the stream unopened, and the result is then empty.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // trunc drops any earlier content, and binary writes the bytes as they are.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsMapped(const std::string& suffix) {
  // Each line of the maps file ends with the mapped file's path, so a suffix match such as
  // "testplug.qmx" finds it.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  }
  return false;
}

std::string FreshFolder(const std::string& name) {
  fs::path p = fs::path(TestBinDir()) / "t" / name;
  // Removing the folder first clears whatever an earlier run left there.
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string() + "/";
}

}  // namespace mirelo::test

#include "testplug.h"

namespace mirelo::test {

using TTestCall = int32_t (*)(const char*, const char*, const char*, char*, int32_t);

TestPlug::TestPlug(const std::string& file) { lib_.Open(TestBinDir() + file); }

int32_t TestPlug::Call(const std::string& op, const std::string& a, const std::string& b, std::string* text) {
  auto fn = lib_.Bind<TTestCall>("TestCall");
  // The symbol is looked up on every call, and -100 comes back when the plug-in has no TestCall.
  if (fn == nullptr) return -100;
  std::string buf(1 << 16, '\0');
  int32_t r = fn(op.c_str(), a.c_str(), b.c_str(), buf.data(), static_cast<int32_t>(buf.size()));
  // The buffer is zero-filled, so c_str() ends the text at the first NUL, where the plug-in's
  // answer stops.
  if (text) *text = buf.c_str();
  return r;
}

std::string Shell(const std::string& command) {
  std::string out;
  // Adding 2>&1 captures standard error too. A failed popen returns "".
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::vector<std::string> PdfFonts(const std::string& pdf) {
  std::vector<std::string> fonts;
  std::istringstream lines(Shell("pdffonts '" + pdf + "'"));
  std::string line;
  // Two lines of headings, then a font a line, its name first.
  for (int row = 0; std::getline(lines, line); ++row) {
    std::string name = line.substr(0, line.find(' '));
    if (row < 2 || name.empty()) continue;
    // pdffonts puts a six-letter tag and '+' before a subset font's name, so ABCDEF+Foo becomes
    // Foo.
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
    // A linear search keeps first-seen order and drops repeats.
    if (std::find(fonts.begin(), fonts.end(), name) == fonts.end()) fonts.push_back(name);
  }
  return fonts;
}

}  // namespace mirelo::test
