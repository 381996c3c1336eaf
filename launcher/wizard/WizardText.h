#pragma once
// The wizard's texts and step facts as pure functions: status words, stages and titles,
// candidate rows, the import's subtitle and file line, the setup summary.
#include <string>

#include "import/dump_check.h"

namespace ol {

const char* wizardStatusWord(ov::DumpStatus s);
// A complete copy that this build cannot verify: no known digest, nothing known to differ.
bool unverifiableCopy(const ov::DumpCheck& check);
// The result step's word: the status word, or "cannot verify it" for an unverifiable copy.
const char* resultWord(const ov::DumpCheck& check);
// The help of "import anyway": the copy differs, or it cannot be verified.
const char* importAnywayHelp(const ov::DumpCheck& check);
int wizardStage(int step);           // 0..4 for the step stars
const char* wizardTitle(int step);   // the page title of a step
// A found copy's row: its name to 28 bytes and, when it has one, its parent folder to 16.
std::string candidateRowText(const std::string& path);
std::string importSubtitle(const ov::DumpCheck& check);
std::string importFileLine(int done, int total, const std::string& file);
// `unverifiable`: the import found no known digest to verify the files against.
std::string setupSummary(int written, bool verified, bool unverifiable = false);
// The quick setup's display row from the display section.
int setupDisplayChoice(const std::string& mode, int windowScale);

}  // namespace ol
