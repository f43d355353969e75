// Feeds arbitrary bytes to getRasPiUid as the content of /proc/cpuinfo and of
// the device tree, and checks what must hold for every input: on success the
// buffer holds the 20 upper-case hex digits of a UID and a terminator, and
// nothing beyond; on failure the buffer is untouched.
//
// An input is /proc/cpuinfo alone, so that the fixtures seed it as they
// stand, or "CPUINFO\xff\xffCOMPATIBLE\xff\xffSERIAL-NUMBER" for a device
// tree with those two properties (the second mark missing: no
// serial-number).
#include "cpuinfo_sandbox.h"
#include "piuid.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char sentinel = '\x5A';
constexpr char prefix[] = "B43E1E0F9E0B";
constexpr char mark[] = "\xff\xff";

[[noreturn]] void fail(const char *what, const char *buffer)
{
	(void)std::fprintf(stderr, "invariant broken: %s; buffer: %.32s\n", what, buffer);
	std::abort();
}

bool isUpperHex(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	const std::string why = sandbox::enter();
	if (!why.empty()) {
		(void)std::fprintf(stderr, "mount namespace refused: %s\n", why.c_str());
		std::abort();
	}
	// The failure messages of every input would drown the fuzzer's own.
	if (std::freopen("/dev/null", "w", stdout) == nullptr)
		std::abort();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string input(reinterpret_cast<const char *>(data), size);
	const size_t first = input.find(mark);
	sandbox::Properties deviceTree;
	if (first != std::string::npos) {
		const size_t start = first + sizeof mark - 1;
		const size_t second = input.find(mark, start);
		deviceTree.emplace_back("compatible", input.substr(start, second - start));
		if (second != std::string::npos)
			deviceTree.emplace_back("serial-number",
			                        input.substr(second + sizeof mark - 1));
	}
	if (!sandbox::setCpuinfo(input.substr(0, first)).empty() ||
	    !sandbox::setDeviceTree(deviceTree).empty())
		std::abort();

	char buffer[32];
	std::memset(buffer, sentinel, sizeof buffer);
	const int result = getRasPiUid(buffer);

	if (result == 0) {
		if (std::memcmp(buffer, prefix, sizeof prefix - 1) != 0)
			fail("UID prefix", buffer);
		for (std::size_t i = sizeof prefix - 1; i < 20; ++i)
			if (!isUpperHex(buffer[i]))
				fail("UID digit", buffer);
		if (buffer[20] != '\0')
			fail("terminator", buffer);
		for (std::size_t i = 21; i < sizeof buffer; ++i)
			if (buffer[i] != sentinel)
				fail("write past the UID text", buffer);
	} else if (result == 2) {
		for (char c : buffer)
			if (c != sentinel)
				fail("buffer touched on failure", buffer);
	} else {
		// The file is there: only "no serial number" can fail.
		fail("unexpected result", buffer);
	}
	return 0;
}
