#include "support/fixture_cases.h"
#include "support/sandbox_gtest.h"
#include "tool_command.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Stdout : std::uint8_t { Pipe, DevFull, Closed };
enum class Proc : std::uint8_t { Shown, Hidden };

struct ToolRun {
	std::string out;
	std::string err;
	int status;
};

std::string drain(int fd)
{
	std::string text;
	char chunk[256];
	for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
		text.append(chunk, static_cast<size_t>(n));
	::close(fd);
	return text;
}

// The tool this build made, or another build of it named by PIUID_TOOL, so
// that a test program built for a board also checks the static tools there.
std::string toolPath()
{
	const char *tool = std::getenv("PIUID_TOOL");
	return tool != nullptr && *tool != '\0' ? tool : PIUID_TOOL_PATH;
}

// How long a run of the tool may take, on the slowest emulated board too.
constexpr unsigned toolSeconds = 20;

ToolRun runTool(const std::vector<std::string> &args = {}, Stdout mode = Stdout::Pipe,
                Proc proc = Proc::Shown)
{
	std::vector<std::string> command = {toolPath()};
	command.insert(command.end(), args.begin(), args.end());
	std::vector<char *> argv(command.size() + 1, nullptr);
	std::transform(command.begin(), command.end(), argv.begin(),
	               // cppcheck-suppress constParameterReference ; exec takes char *
	               [](std::string &word) { return word.data(); });

	int out[2];
	int err[2];
	if (::pipe(out) != 0 || ::pipe(err) != 0)
		return {"", "pipe failed", -1};
	const pid_t pid = ::fork();
	if (pid == 0) {
		if (mode == Stdout::Pipe)
			::dup2(out[1], STDOUT_FILENO);
		else if (mode == Stdout::DevFull)
			::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
		else
			::close(STDOUT_FILENO);
		::dup2(err[1], STDERR_FILENO);
		if (proc == Proc::Hidden) {
			// Reported through the tool's stderr, which the tests expect empty.
			const std::string why = sandbox::hideProcInChild();
			if (!why.empty()) {
				if (::write(STDERR_FILENO, why.data(), why.size()) < 0)
					::_exit(126);
				::_exit(127);
			}
		}
		// A tool that does not end is ended by the alarm, which its
		// program keeps, rather than left to hold the test forever.
		::alarm(toolSeconds);
		::execvp(argv[0], argv.data());
		::_exit(127);
	}
	::close(out[1]);
	::close(err[1]);
	// The tool writes far less than a pipe holds, so reading one pipe to
	// its end before the other cannot block the child.
	ToolRun run{drain(out[0]), drain(err[0]), -1};
	int status = 0;
	::waitpid(pid, &status, 0);
	run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
		run.err += "the tool did not end within " + std::to_string(toolSeconds) + " s";
	return run;
}

class FixtureRun : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureRun, PrintsExactlyTheContractedBytes)
{
	ENTER_CPUINFO_SANDBOX();
	const FixtureCase &c = GetParam();
	ASSERT_SANDBOX_OK(sandbox::setCpuinfoFromFile(fixturePath(c.fixture)));
	ASSERT_SANDBOX_OK(sandbox::setDeviceTreeFromFolder(deviceTreePath(c)));

	const ToolRun run = runTool();
	EXPECT_EQ(!c.uid.empty() ? successOutput(c.uid) : noSerialOutput, run.out) << c.proves;
	EXPECT_EQ("", run.err);
	EXPECT_EQ(!c.uid.empty() ? 0 : 255, run.status);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRun, testing::ValuesIn(fixtureCases()), caseName);

class HiddenCpuinfo : public testing::Test {
protected:
	void SetUp() override
	{
#ifdef PIUID_SANITIZED
		// The sanitizer runtimes read their options and threads from /proc
		// before main and at exit; without it they fail the tool themselves.
		// The in-process tests cover this path under the sanitizers.
		GTEST_SKIP() << "a sanitized tool cannot run without /proc";
#endif
		ENTER_CPUINFO_SANDBOX();
		ASSERT_SANDBOX_OK(sandbox::setCpuinfoFromFile(fixturePath(boardCase().fixture)));
		// A serial in the device tree must not turn the failure into a UID.
		ASSERT_SANDBOX_OK(sandbox::setDeviceTreeFromFolder(fixturePath("devicetree/pi3b")));
	}
};

TEST_F(HiddenCpuinfo, PrintsBothFailureMessagesAndExits255)
{
	const ToolRun run = runTool({}, Stdout::Pipe, Proc::Hidden);
	EXPECT_EQ(unopenableOutput, run.out);
	EXPECT_EQ("", run.err);
	EXPECT_EQ(255, run.status);
}

TEST_F(HiddenCpuinfo, ArgumentsChangeNothing)
{
	const ToolRun run = runTool({"--help", "-v", "/proc/cpuinfo"}, Stdout::Pipe, Proc::Hidden);
	EXPECT_EQ(unopenableOutput, run.out);
	EXPECT_EQ("", run.err);
	EXPECT_EQ(255, run.status);
}

TEST(Tool, ArgumentsChangeNothing)
{
	ENTER_CPUINFO_SANDBOX();
	const FixtureCase &board = boardCase();
	ASSERT_SANDBOX_OK(sandbox::setCpuinfoFromFile(fixturePath(board.fixture)));
	for (const std::vector<std::string> &args :
	     {std::vector<std::string>{"--help"}, {"-v", "--version"}, {"/nonexistent", ""}}) {
		const ToolRun run = runTool(args);
		EXPECT_EQ(successOutput(board.uid), run.out) << args[0];
		EXPECT_EQ("", run.err);
		EXPECT_EQ(0, run.status);
	}
}

// A UID that was not delivered must not be reported as printed.
TEST(Tool, UnwritableStdoutIsAFailure)
{
	ENTER_CPUINFO_SANDBOX();
	const FixtureCase &board = boardCase();
	ASSERT_SANDBOX_OK(sandbox::setCpuinfoFromFile(fixturePath(board.fixture)));
	// The same run with somewhere to write succeeds, so only the lost write
	// can turn it into a failure.
	const ToolRun writable = runTool();
	ASSERT_EQ(successOutput(board.uid), writable.out);
	ASSERT_EQ(0, writable.status);
	for (Stdout mode : {Stdout::DevFull, Stdout::Closed}) {
		const ToolRun run = runTool({}, mode);
		EXPECT_EQ("", run.err);
		EXPECT_EQ(255, run.status) << (mode == Stdout::DevFull ? "/dev/full" : "closed");
	}
}

} // namespace
