#pragma once
// Small helpers shared by every test program: unique temporary folders, fixture
// paths and whole-file reads and writes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ovtest {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes away. Tests run in parallel, so every test makes its own.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // UTF-8, ends with '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }
private:
    std::string path_;
};

// Folder of the fixtures that the build generated (ends with '/').
std::string fixtureDir();
std::string sourceDir();  // the source tree, ends with '/'
std::string buildDir();   // the build folder, ends with '/'
// The program folder as the build lays it out: both programs and what they need
// at run time (ends with '/').
std::string programDir();
// The program folder copied as a whole into `destination` (created), as a player
// copies it elsewhere; a data folder or portable.txt left there by a run is not
// part of it. Fails the current test when the copy fails.
void copyProgramFolder(const std::string& destination);

// Asks `done` every 200 ms until it holds or `seconds` have passed; its last answer.
bool waitFor(const std::function<bool()>& done, double seconds);
// Every line so far of one writer's log files ("launcher" or "game") in a logs folder.
std::string logLinesOf(const std::string& logsFolder, const std::string& writer);

// Whole-file helpers over UTF-8 paths; they fail the current test on error.
std::vector<uint8_t> readBytes(const std::string& path);
std::string readText(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);

}  // namespace ovtest
