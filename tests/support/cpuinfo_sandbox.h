#ifndef PIUID_TESTS_CPUINFO_SANDBOX_H
#define PIUID_TESTS_CPUINFO_SANDBOX_H

#include <string>

// The tool reads a fixed path, so tests give it a /proc/cpuinfo of their own:
// the process moves into a private mount namespace and binds a scratch file
// over the real one. Children inherit the namespace. Each call returns an
// empty string on success and the reason otherwise.
namespace sandbox {

// Enters the namespace; later calls do nothing.
std::string enter();

// Sets what /proc/cpuinfo reads as.
std::string setCpuinfo(const std::string &text);
std::string setCpuinfoFromFile(const std::string &path);

// Mounts an empty tmpfs over /proc, so that /proc/cpuinfo cannot be opened,
// and takes it away again.
std::string hideProc();
std::string showProc();

// For a forked child just before exec: gives it a mount namespace of its own
// with /proc hidden, so that the test program itself never runs without
// /proc.
std::string hideProcInChild();

// Binds a socket over /proc/cpuinfo: opening it fails while the rest of /proc
// stays, for tools such as valgrind that cannot run without it.
std::string makeCpuinfoUnopenable();

// Under CI a refused namespace is a failure, elsewhere a reason to skip.
bool required();

} // namespace sandbox

#endif
