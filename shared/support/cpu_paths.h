#pragma once
// Which digest and CRC code runs: the CPU's own instructions (SHA extensions,
// carry-less multiplication) when it has them, the portable code otherwise.
// Chosen at run time; the build option ORVANTA_PORTABLE_DIGESTS compiles the
// instructions out so that one build runs the portable code everywhere.
namespace ov::cpu {

// The CPU has SHA-1/SHA-256 instructions (x86 SHA with SSE4.1) and this build
// may use them.
bool hasSha();
// The CPU has carry-less multiplication (PCLMULQDQ with SSE4.1) and this build
// may use it.
bool hasClmul();

// False makes every digest and CRC take the portable code until set true
// again; for tests that compare both paths. Not for use while digests run.
void allowHardware(bool allow);
bool hardwareAllowed();

// The CPU has BMI2, whose rotates keep their source register. The portable
// digests are compiled a second time for it: the same code, faster, so neither
// allowHardware nor the build option turns it off. allowBmi2(false) takes the
// plain build until set true again; for tests that compare the two.
bool hasBmi2();
void allowBmi2(bool allow);

}  // namespace ov::cpu
