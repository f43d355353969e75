#include "piuid.h"
#include "support/fixture_cases.h"
#include "support/sandbox_gtest.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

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

} // namespace
