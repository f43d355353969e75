// with_cpuinfo FIXTURE COMMAND [ARG...]: runs COMMAND with FIXTURE as its
// /proc/cpuinfo, or with a /proc/cpuinfo that cannot be opened when FIXTURE
// is --unopenable. Exits with 77 when namespaces are refused, unless under CI.
#include "cpuinfo_sandbox.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
	if (argc < 3) {
		(void)std::fprintf(stderr, "usage: with_cpuinfo FIXTURE COMMAND [ARG...]\n");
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
	if (!why.empty()) {
		(void)std::fprintf(stderr, "with_cpuinfo: %s\n", why.c_str());
		return 1;
	}
	::execvp(argv[2], argv + 2);
	std::perror(argv[2]);
	return 127;
}
