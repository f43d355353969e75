#include "piuid.h"
#include "support/fixture_cases.h"
#include "support/sandbox_gtest.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

constexpr char sentinel = '\x5A';

struct Call {
	int result;
	std::string uid;
	std::string out;
};

// Calls getRasPiUid with a buffer of sentinel bytes and catches what it
// writes to standard output. The buffer is larger than needed so that a
// write past its 21 bytes shows.
Call callGetRasPiUid()
{
	char buffer[32];
	std::memset(buffer, sentinel, sizeof buffer);

	std::FILE *capture = std::tmpfile();
	if (capture == nullptr)
		return {-1, "", "cannot create a file to capture standard output"};
	(void)std::fflush(stdout);
	const int saved = ::dup(STDOUT_FILENO);
	(void)::dup2(::fileno(capture), STDOUT_FILENO);
	const int result = getRasPiUid(buffer);
	(void)std::fflush(stdout);
	(void)::dup2(saved, STDOUT_FILENO);
	::close(saved);

	std::string out;
	if (std::fseek(capture, 0, SEEK_SET) != 0) {
		(void)std::fclose(capture);
		return {-1, "", "cannot read back the captured standard output"};
	}
	for (int c; (c = std::fgetc(capture)) != EOF;)
		out += static_cast<char>(c);
	(void)std::fclose(capture);
	return {result, std::string(buffer, sizeof buffer), out};
}

std::string untouched()
{
	return std::string(32, sentinel);
}

std::string written(const std::string &uid)
{
	return uid + '\0' + std::string(32 - 21, sentinel);
}

class FixtureUid : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureUid, WritesUidOrLeavesBufferUntouched)
{
	ENTER_CPUINFO_SANDBOX();
	const FixtureCase &c = GetParam();
	ASSERT_SANDBOX_OK(sandbox::setCpuinfoFromFile(fixturePath(c.fixture)));
	ASSERT_SANDBOX_OK(sandbox::setDeviceTreeFromFolder(deviceTreePath(c)));

	const Call call = callGetRasPiUid();
	if (!c.uid.empty()) {
		EXPECT_EQ(0, call.result);
		EXPECT_EQ(written(c.uid), call.uid);
		EXPECT_EQ("", call.out);
	} else {
		EXPECT_EQ(2, call.result);
		EXPECT_EQ(untouched(), call.uid);
		EXPECT_EQ("* NO SERIAL NUMBER IN /proc/cpuinfo!\n", call.out);
	}
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureUid, testing::ValuesIn(fixtureCases()), caseName);

// A Pi's device tree with a serial in it is no way out: the failure to open
// /proc/cpuinfo is reported as such.
TEST(GetRasPiUid, UnopenableCpuinfoLeavesBufferUntouched)
{
	ENTER_CPUINFO_SANDBOX();
	ASSERT_SANDBOX_OK(sandbox::setCpuinfo("Serial\t\t: 10000000a1b2c3d4\n"));
	ASSERT_SANDBOX_OK(sandbox::setDeviceTreeFromFolder(fixturePath("devicetree/pi3b")));
	ASSERT_SANDBOX_OK(sandbox::hideProc());
	const Call call = callGetRasPiUid();
	ASSERT_SANDBOX_OK(sandbox::showProc());

	EXPECT_EQ(1, call.result);
	EXPECT_EQ(untouched(), call.uid);
	EXPECT_EQ("* FAILED TO OPEN /proc/cpuinfo!\n", call.out);
}

// Nothing survives a call: a board whose file or device tree changes gets
// its new UID, and a failure in between leaves no trace in the next call.
TEST(GetRasPiUid, EachCallReadsAfresh)
{
	ENTER_CPUINFO_SANDBOX();
	ASSERT_SANDBOX_OK(sandbox::setDeviceTree({}));
	ASSERT_SANDBOX_OK(sandbox::setCpuinfo("Serial\t\t: 1\n"));
	EXPECT_EQ(written("B43E1E0F9E0B00000001"), callGetRasPiUid().uid);
	ASSERT_SANDBOX_OK(sandbox::setCpuinfo("Hardware\t: BCM2835\n"));
	EXPECT_EQ(2, callGetRasPiUid().result);
	ASSERT_SANDBOX_OK(sandbox::setDeviceTree(
	    {{"compatible", "raspberrypi,3-model-b\0"s}, {"serial-number", "3\0"s}}));
	EXPECT_EQ(written("B43E1E0F9E0B00000003"), callGetRasPiUid().uid);
	ASSERT_SANDBOX_OK(sandbox::setCpuinfo("Serial\t\t: 2\n"));
	EXPECT_EQ(written("B43E1E0F9E0B00000002"), callGetRasPiUid().uid);
	ASSERT_SANDBOX_OK(sandbox::setCpuinfo("Hardware\t: BCM2835\n"));
	ASSERT_SANDBOX_OK(sandbox::setDeviceTree({}));
	EXPECT_EQ(2, callGetRasPiUid().result);
}

// The flags field of /proc/self/fdinfo of the descriptor, other than fd
// itself, that this process has open on fd's file; empty while there is none.
std::string otherDescriptorFlags(int fd)
{
	struct stat file = {};
	if (::fstat(fd, &file) != 0)
		return std::string();
	std::error_code error;
	for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
		const std::string name = entry.path().filename().string();
		const int other = std::stoi(name);
		struct stat same = {};
		if (other == fd || ::fstat(other, &same) != 0 || same.st_dev != file.st_dev ||
		    same.st_ino != file.st_ino)
			continue;
		std::ifstream info("/proc/self/fdinfo/" + name);
		for (std::string line; std::getline(info, line);)
			if (line.compare(0, 7, "flags:\t") == 0)
				return line.substr(7);
	}
	return std::string();
}

// A file that getRasPiUid opens, made a FIFO, with what the test writes into
// it once it has seen the call's descriptor.
struct HeldOpen {
	const char *path;
	const char *cpuinfo;
	sandbox::Properties deviceTree;
	std::string content;
};

// Lets a call that waits on the FIFO at path go on: a writer that comes and
// goes ends the wait of an open for one, and a read with no writer left
// meets the end of the file. True once the call has ended, false if it has
// not within 10 s.
bool letCallEnd(const char *path, const std::future<void> &ended)
{
	for (int tries = 0; tries < 1000; ++tries) {
		if (ended.wait_for(10ms) == std::future_status::ready)
			return true;
		const int writer = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
		if (writer >= 0)
			::close(writer);
	}
	return false;
}

// Threads may call getRasPiUid while another thread forks and runs a
// program, which must not inherit the call's stream. Each file it reads is
// made a FIFO in turn: the call waits in its open or read until the test,
// having read the flags of the call's descriptor, writes the file's content.
TEST(GetRasPiUid, OpensEachFileCloseOnExec)
{
	ENTER_CPUINFO_SANDBOX();
	const sandbox::Properties pi = {{"compatible", "raspberrypi,4-model-b\0brcm,bcm2711\0"s},
	                                {"serial-number", "100000001234abcd\0"s}};
	const HeldOpen files[] = {
	    {"/proc/cpuinfo", "", {}, "Serial\t\t: 100000001234abcd\n"},
	    {"/sys/firmware/devicetree/base/compatible", "Hardware\t: BCM2835\n", pi, pi[0].second},
	    {"/sys/firmware/devicetree/base/serial-number", "Hardware\t: BCM2835\n", pi,
	     pi[1].second},
	};
	for (const HeldOpen &file : files) {
		SCOPED_TRACE(file.path);
		ASSERT_SANDBOX_OK(sandbox::setCpuinfo(file.cpuinfo));
		ASSERT_SANDBOX_OK(sandbox::setDeviceTree(file.deviceTree));
		ASSERT_SANDBOX_OK(sandbox::bindFifo(file.path));
		Call call{};
		std::promise<void> done;
		const std::future<void> ended = done.get_future();
		std::thread caller([&call, &done] {
			call = callGetRasPiUid();
			done.set_value();
		});

		// Opening the FIFO to write without waiting fails until the
		// call has opened it to read.
		int writer = -1;
		for (int tries = 0; writer < 0 && tries < 1000; ++tries) {
			writer = ::open(file.path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
			if (writer < 0)
				std::this_thread::sleep_for(10ms);
		}
		std::string flags;
		if (writer < 0) {
			ADD_FAILURE() << "the call had not opened " << file.path << " within 10 s";
		} else {
			// The call's descriptor shows once its open has returned.
			for (int tries = 0; flags.empty() && tries < 1000; ++tries) {
				flags = otherDescriptorFlags(writer);
				if (flags.empty())
					std::this_thread::sleep_for(10ms);
			}
			const ssize_t sent =
			    ::write(writer, file.content.data(), file.content.size());
			EXPECT_EQ(static_cast<ssize_t>(file.content.size()), sent)
			    << std::strerror(errno);
		}
		if (writer >= 0)
			::close(writer);
		// An open or a read that comes late goes on too, to the end of the
		// file. A call that still does not end cannot be joined, and holds
		// standard output: the program ends here, saying where it waited.
		if (!letCallEnd(file.path, ended)) {
			(void)std::fprintf(
			    stderr, "getRasPiUid did not return within 10 s of the end of %s\n",
			    file.path);
			std::abort();
		}
		caller.join();
		ASSERT_SANDBOX_OK(sandbox::unbindFifo(file.path));

		ASSERT_FALSE(flags.empty()) << "no descriptor of the call on " << file.path;
		EXPECT_NE(0UL, std::stoul(flags, nullptr, 8) & O_CLOEXEC)
		    << "flags " << flags << " lack O_CLOEXEC (0" << std::oct << O_CLOEXEC << ")";
		EXPECT_EQ(0, call.result);
		EXPECT_EQ(written("B43E1E0F9E0B1234ABCD"), call.uid);
	}
}

} // namespace
