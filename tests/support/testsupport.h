// What every test program shares: where the program folders are, and small
// file helpers.
#pragma once
#include <string>
#include <vector>

namespace mirelo::test {

// The test program folder (where the test program runs), with a trailing '/'.
std::string TestBinDir();
// The deliverables' program folder, with a trailing '/'.
std::string BinDir();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// File names (not paths) in a folder, sorted.
std::vector<std::string> ListFolder(const std::string& folder);

// True when a file whose path ends with `suffix` is mapped into this process.
bool IsMapped(const std::string& suffix);

// A fresh, empty folder of the given name under the test program folder's t/.
std::string FreshFolder(const std::string& name);

// What the shell command writes, its errors included.
std::string Shell(const std::string& command);

// The fonts a PDF file uses as pdffonts names them (a subset's tag left
// off), each once, in its order.
std::vector<std::string> PdfFonts(const std::string& pdf);

}  // namespace mirelo::test
