// with_cpuinfo [--close-inherited] [--device-tree FOLDER] FIXTURE COMMAND [ARG...]:
// runs COMMAND with FIXTURE as its /proc/cpuinfo, or with a /proc/cpuinfo
// that cannot be opened when FIXTURE is --unopenable, and with the files of
// FOLDER as the properties of its device tree (none without the option).
// --close-inherited closes every descriptor but the standard three first, so
// that whatever COMMAND has open at its end it opened itself. Exits with 77
// when namespaces are refused, unless under CI.
#include "cpuinfo_sandbox.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
	const bool closeInherited = argc > 1 && std::strcmp(argv[1], "--close-inherited") == 0;
	if (closeInherited) {
		--argc;
		++argv;
	}
	std::string deviceTree;
	if (argc > 2 && std::strcmp(argv[1], "--device-tree") == 0) {
		deviceTree = argv[2];
		argc -= 2;
		argv += 2;
	}
	if (argc < 3) {
		(void)std::fprintf(stderr, "usage: with_cpuinfo [--close-inherited] [--device-tree "
		                           "FOLDER] FIXTURE COMMAND [ARG...]\n");
		return 2;
	}
	std::string why = sandbox::enter();
	if (!why.empty()) {
		// Tests skip on the first word; under CI the refusal is a failure
		// and must not read as a skip.
		(void)std::fprintf(stderr, "%s: mount namespace refused: %s\n",
		                   sandbox::required() ? "with_cpuinfo" : "SKIPPED", why.c_str());
		return sandbox::required() ? 1 : 77;
	}
	const std::string fixture = argv[1];
	why = fixture == "--unopenable" ? sandbox::makeCpuinfoUnopenable()
	                                : sandbox::setCpuinfoFromFile(fixture);
	if (why.empty() && !deviceTree.empty())
		why = sandbox::setDeviceTreeFromFolder(deviceTree);
	if (!why.empty()) {
		(void)std::fprintf(stderr, "with_cpuinfo: %s\n", why.c_str());
		return 1;
	}
	if (closeInherited && ::close_range(STDERR_FILENO + 1, ~0U, 0) != 0) {
		(void)std::fprintf(stderr, "with_cpuinfo: closing inherited descriptors: %s\n",
		                   std::strerror(errno));
		return 1;
	}
	::execvp(argv[2], argv + 2);
	std::perror(argv[2]);
	return 127;
}
