/*
 * Changes what /proc/cpuinfo and /sys/firmware show by stacking mounts inside a private mount
 * namespace. enter must succeed first: it puts the scratch file and the tmpfs in place that the
 * setters then rewrite or unmount. Errors travel as text, mostly built from errno, so each step
 * runs only while the reason so far is empty, and the first failure reaches the caller.
 */
#include "cpuinfo_sandbox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Reads errno, so it has to run before any cleanup call that could overwrite it.
std::string failure(const std::string &what)
{
	return what + ": " + std::strerror(errno);
}

std::string writeFile(const char *path, const std::string &text, int flags)
{
	const int fd = ::open(path, O_WRONLY | flags, 0644);
	if (fd < 0)
		return failure(std::string("opening ") + path);
	const ssize_t written = ::write(fd, text.data(), text.size());
	// Built before close can change errno, and returned only when write took fewer bytes than text
	// holds.
	const std::string why = failure(std::string("writing ") + path);
	::close(fd);
	return written == static_cast<ssize_t>(text.size()) ? std::string() : why;
}

// Without root, a user namespace grants the right to mount; mapping our own
// ids into it keeps files owned as before.
std::string unshareMounts()
{
	if (::geteuid() == 0)
		return ::unshare(CLONE_NEWNS) == 0 ? std::string()
		                                   : failure("unshare(CLONE_NEWNS)");
	// Both ids are read before unshare: in a new user namespace without a map they would read as
	// the overflow id.
	const std::string uid = std::to_string(::geteuid());
	const std::string gid = std::to_string(::getegid());
	if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
		return failure("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
	// The kernel lets an unprivileged process write gid_map only once setgroups is denied, so this
	// comes first. A map line such as "1000 1000 1" maps id 1000 inside to id 1000 outside, for a
	// range of one id.
	std::string why = writeFile("/proc/self/setgroups", "deny", 0);
	if (why.empty())
		why = writeFile("/proc/self/uid_map", uid + " " + uid + " 1", 0);
	if (why.empty())
		why = writeFile("/proc/self/gid_map", gid + " " + gid + " 1", 0);
	return why;
}

// Leaves /proc/cpuinfo as an empty, writable file until setCpuinfo fills it.
std::string bindScratchFile()
{
	char scratch[] = "/tmp/piuid-cpuinfo-XXXXXX";
	const int fd = ::mkstemp(scratch);
	if (fd < 0)
		return failure("creating a scratch file");
	::close(fd);
	const bool bound = ::mount(scratch, "/proc/cpuinfo", nullptr, MS_BIND, nullptr) == 0;
	// Taken before unlink, which may set errno itself; it is dropped when the bind succeeded.
	const std::string why = failure("binding a scratch file over /proc/cpuinfo");
	// The bind keeps the file alive; its name is no longer needed.
	::unlink(scratch);
	return bound ? std::string() : why;
}

constexpr char firmware[] = "/sys/firmware";

// Each call adds one more mount on top, so setDeviceTree detaches the previous one before calling
// it.
std::string mountEmptyFirmware()
{
	return ::mount("piuid-firmware", firmware, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
	               nullptr) == 0
	           ? std::string()
	           : failure("mounting a tmpfs over /sys/firmware");
}

std::string readFile(const std::string &path, std::string *text)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return "cannot read " + path;
	std::ostringstream bytes;
	bytes << in.rdbuf();
	*text = bytes.str();
	return std::string();
}

} // namespace

namespace sandbox {

std::string enter()
{
	// The initializer of a static runs once, so a refusal is kept and handed to later callers too,
	// without a second attempt.
	static const std::string why = [] {
		std::string reason = unshareMounts();
		// Under a shared root the mounts below would spread back to the namespace the process came
		// from, so propagation is cut before the first bind.
		if (reason.empty() &&
		    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
			reason = failure("making / private");
		if (reason.empty())
			reason = bindScratchFile();
		return reason.empty() ? mountEmptyFirmware() : reason;
	}();
	return why;
}

// Truncating and rewriting in place keeps the bind on the same file.
std::string setCpuinfo(const std::string &text)
{
	return writeFile("/proc/cpuinfo", text, O_TRUNC);
}

std::string setCpuinfoFromFile(const std::string &path)
{
	std::string text;
	const std::string why = readFile(path, &text);
	return why.empty() ? setCpuinfo(text) : why;
}

// A fresh tmpfs each time, so that nothing of an earlier tree is left.
std::string setDeviceTree(const Properties &properties)
{
	// MNT_DETACH succeeds even while a file of the old tree is still open. With nothing mounted
	// here the call fails, which is why enter has to come first.
	if (::umount2(firmware, MNT_DETACH) != 0)
		return failure("unmounting /sys/firmware");
	std::string why = mountEmptyFirmware();
	// An empty list ends here with /sys/firmware bare, so not even the devicetree folder exists.
	if (!why.empty() || properties.empty())
		return why;
	const std::string base = std::string(firmware) + "/devicetree/base";
	if (::mkdir((std::string(firmware) + "/devicetree").c_str(), 0755) != 0 ||
	    ::mkdir(base.c_str(), 0755) != 0)
		return failure("creating " + base);
	for (const auto &[name, bytes] : properties) {
		std::string path = base;
		path.append("/").append(name);
		// O_EXCL turns a property name listed twice into an error instead of letting the second
		// overwrite the first.
		why = writeFile(path.c_str(), bytes, O_CREAT | O_EXCL);
		if (!why.empty())
			return why;
	}
	return std::string();
}

std::string setDeviceTreeFromFolder(const std::string &folder)
{
	Properties properties;
	if (!folder.empty()) {
		std::error_code error;
		// A folder that cannot be opened gives the end iterator, so the loop is skipped and error
		// is examined after it.
		for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
			std::string bytes;
			std::string why = readFile(entry.path().string(), &bytes);
			if (!why.empty())
				return why;
			properties.emplace_back(entry.path().filename().string(), bytes);
		}
		if (error)
			return "cannot list " + folder + ": " + error.message();
		// An empty folder would otherwise pass silently as a board without a device tree.
		if (properties.empty())
			return "no properties in " + folder;
	}
	return setDeviceTree(properties);
}

constexpr char cpuinfo[] = "/proc/cpuinfo";

std::string bindFifo(const std::string &path)
{
	// Nothing can be mounted over the unlinked scratch file: take it away;
	// unbindFifo binds a new one.
	if (path == cpuinfo && ::umount2(cpuinfo, MNT_DETACH) != 0)
		return failure("unbinding the scratch file from /proc/cpuinfo");
	// mkfifo needs a name that does not exist yet; a fresh folder of our own guarantees one.
	char folder[] = "/tmp/piuid-fifo-XXXXXX";
	if (::mkdtemp(folder) == nullptr)
		return failure("creating a scratch folder");
	const std::string fifo = std::string(folder) + "/fifo";
	std::string why;
	if (::mkfifo(fifo.c_str(), 0600) != 0)
		why = failure("creating a FIFO");
	else if (::mount(fifo.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
		why = failure("binding a FIFO over " + path);
	// The bind keeps the FIFO alive; its name is no longer needed.
	::unlink(fifo.c_str());
	::rmdir(folder);
	return why;
}

std::string unbindFifo(const std::string &path)
{
	if (::umount2(path.c_str(), MNT_DETACH) != 0)
		return failure("unbinding the FIFO from " + path);
	// A device tree file reappears once the FIFO is gone, but /proc/cpuinfo lost its scratch file
	// in bindFifo. It gets a new, empty one, so its text must be set again.
	return path == cpuinfo ? bindScratchFile() : std::string();
}

std::string hideProc()
{
	return ::mount("piuid-empty", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
	               nullptr) == 0
	           ? std::string()
	           : failure("mounting a tmpfs over /proc");
}

// Unsharing needs the right to mount, which the child inherits from a parent that has been through
// enter.
std::string hideProcInChild()
{
	// The parent's mounts are private, so the tmpfs stays in this namespace.
	return ::unshare(CLONE_NEWNS) == 0 ? hideProc() : failure("unshare(CLONE_NEWNS)");
}

std::string showProc()
{
	// Detaches only the topmost mount on /proc, so each call undoes one hideProc.
	return ::umount2("/proc", MNT_DETACH) == 0 ? std::string() : failure("unmounting /proc");
}

std::string makeCpuinfoUnopenable()
{
	sockaddr_un address{};
	// The process id in the name keeps test programs running at the same time apart. A leftover of
	// that name is unlinked below, because bind refuses an existing path.
	address.sun_family = AF_UNIX;
	(void)std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/piuid-socket-%d",
	                    ::getpid());
	const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
	if (fd < 0)
		return failure("creating a socket");
	::unlink(address.sun_path);
	// Nothing can be mounted over the unlinked scratch file: take it away.
	::umount2("/proc/cpuinfo", MNT_DETACH);
	// bind creates the socket's file, which the mount then uses as its source, so the order
	// matters. Opening a socket file with open fails with ENXIO, even for root.
	const bool bound =
	    ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
	    ::mount(address.sun_path, "/proc/cpuinfo", nullptr, MS_BIND, nullptr) == 0;
	const std::string why = failure("binding a socket over /proc/cpuinfo");
	::unlink(address.sun_path);
	::close(fd);
	return bound ? std::string() : why;
}

// Only the exact text "true" counts: CI=1 or an unset CI still lets tests skip.
bool required()
{
	const char *ci = std::getenv("CI");
	return ci != nullptr && std::strcmp(ci, "true") == 0;
}

} // namespace sandbox
