#ifndef PIUID_TESTS_CPUINFO_SANDBOX_H
#define PIUID_TESTS_CPUINFO_SANDBOX_H

#include <string>
#include <utility>
#include <vector>

// The tool reads fixed paths, so tests give it a /proc/cpuinfo and a device
// tree of their own: the process moves into a private mount namespace, binds
// a scratch file over the real /proc/cpuinfo and mounts an empty tmpfs over
// /sys/firmware, where the kernel shows the device tree. Children inherit
// the namespace. Each call returns an empty string on success and the reason
// otherwise.
namespace sandbox {

// Enters the namespace; later calls do nothing. The device tree starts out
// absent, as on a PC, whatever board the tests run on.
std::string enter();

// Sets the properties of the device tree's root node, as name and bytes,
// each shown as /sys/firmware/devicetree/base/NAME. No properties: no
// device tree at all.
using Properties = std::vector<std::pair<std::string, std::string>>;
std::string setDeviceTree(const Properties &properties);
// The same from the files of a folder; an empty path gives no device tree.
std::string setDeviceTreeFromFolder(const std::string &folder);

// Sets what /proc/cpuinfo reads as.
std::string setCpuinfo(const std::string &text);
std::string setCpuinfoFromFile(const std::string &path);

// Binds a FIFO over path, /proc/cpuinfo or a file of the device tree, above
// what is there: a reader's open then waits until the test opens path for
// writing, and reads what the test writes. unbindFifo(path) shows the file
// beneath again.
std::string bindFifo(const std::string &path);
std::string unbindFifo(const std::string &path);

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
