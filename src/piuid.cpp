#include "piuid.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

constexpr unsigned char uidPrefix[6] = {0xB4, 0x3E, 0x1E, 0x0F, 0x9E, 0x0B};
constexpr int lineSize = 80;
// The device tree that the firmware handed to the kernel, as the kernel
// exposes it: one file a property, its bytes as they stand.
constexpr char compatiblePath[] = "/sys/firmware/devicetree/base/compatible";
constexpr char serialNumberPath[] = "/sys/firmware/devicetree/base/serial-number";

// isspace() of the POSIX locale, which the tool never leaves: blank, and tab
// through carriage return. Bytes from 0x80 up are never white space.
bool isWhitespace(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

// Trims s in place: returns its first non-blank character, with the text
// ended right after its last non-blank one. Passes a missing token through.
char *removeWhitespace(char *s)
{
	if (s == nullptr)
		return nullptr;
	while (isWhitespace(*s))
		++s;
	if (*s == '\0')
		return s;
	char *e = s;
	while (e[1] != '\0')
		++e;
	while (e > s && isWhitespace(*e))
		--e;
	e[1] = '\0';
	return s;
}

// strcasecmp(key, "Serial") == 0 in the POSIX locale, without calling into
// a part of libc that a run would otherwise not touch: at start-up every
// page counts.
bool isSerialKey(const char *key)
{
	static constexpr char word[] = "serial";
	for (const char *w = word; *w != '\0'; ++w, ++key) {
		const char c =
		    (*key >= 'A' && *key <= 'Z') ? static_cast<char>(*key - 'A' + 'a') : *key;
		if (c != *w)
			return false;
	}
	return *key == '\0';
}

// Scans cpuinfo chunk by chunk; a line longer than the buffer arrives in
// pieces and each piece is judged as a line of its own. Only a chunk with
// both a key and a value token can be the Serial line. The value is split
// off only once the key matches: most lines are not the Serial line.
bool findSerial(FILE *cpuinfo, unsigned long long *serial)
{
	char line[lineSize];
	while (fgets(line, sizeof line, cpuinfo) != nullptr) {
		char *state = nullptr;
		const char *key = removeWhitespace(strtok_r(line, ":", &state));
		if (key == nullptr || !isSerialKey(key))
			continue;
		const char *value = removeWhitespace(strtok_r(nullptr, ":", &state));
		if (value == nullptr)
			continue;
		*serial = strtoull(value, nullptr, 16);
		return true;
	}
	return false;
}

// Reads at most size bytes of a device-tree property into buffer and returns
// how many it read; a property that cannot be opened reads as empty. Opened
// close-on-exec, as /proc/cpuinfo is.
size_t readProperty(const char *path, char *buffer, size_t size)
{
	FILE *property = fopen(path, "re");
	if (property == nullptr)
		return 0;
	const size_t length = fread(buffer, 1, size, property);
	// The file was only read: a failing close loses nothing.
	(void)fclose(property);
	return length;
}

// Whether the root node's compatible, a list of NUL-ended strings, has an
// entry of the Raspberry Pi vendor. An entry cut off by the buffer still
// counts when its vendor prefix was read whole.
bool isRaspberryPi()
{
	static constexpr char vendor[] = "raspberrypi,";
	constexpr size_t vendorLength = sizeof vendor - 1;
	char compatible[256];
	const size_t length = readProperty(compatiblePath, compatible, sizeof compatible);
	size_t entry = 0;
	while (entry < length) {
		if (length - entry >= vendorLength &&
		    memcmp(compatible + entry, vendor, vendorLength) == 0)
			return true;
		const void *end = memchr(compatible + entry, '\0', length - entry);
		if (end == nullptr)
			break;
		entry = static_cast<size_t>(static_cast<const char *>(end) - compatible) + 1;
	}
	return false;
}

bool isHexDigit(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Kernels built from mainline Linux print no Serial line on arm64; the Pi
// firmware puts the serial into the device tree for every kernel. Only a
// Raspberry Pi's tree is believed, and only a value of 1 to 16 hexadecimal
// digits and its NUL, converted as the Serial line's value is: the UID is
// the one the vendor's kernel gives on the same board.
bool findDeviceTreeSerial(unsigned long long *serial)
{
	if (!isRaspberryPi())
		return false;
	// Sixteen digits, the NUL, and one byte more that tells a longer value.
	char value[18];
	const size_t length = readProperty(serialNumberPath, value, sizeof value);
	if (length < 2 || length > 17 || value[length - 1] != '\0')
		return false;
	for (size_t i = 0; i + 1 < length; ++i)
		if (!isHexDigit(value[i]))
			return false;
	*serial = strtoull(value, nullptr, 16);
	return true;
}

} // namespace

extern "C" int getRasPiUid(char *uid)
{
	unsigned char working[10];
	memcpy(working, uidPrefix, sizeof uidPrefix);

	// Close-on-exec ("e"): threads may call this at the same time as another
	// thread forks and runs a program, which must not inherit the stream.
	FILE *cpuinfo = fopen("/proc/cpuinfo", "re");
	if (cpuinfo == nullptr) {
		puts("* FAILED TO OPEN /proc/cpuinfo!");
		return 1;
	}
	unsigned long long serial = 0;
	const bool inCpuinfo = findSerial(cpuinfo, &serial);
	// The file was only read: a failing close loses nothing.
	(void)fclose(cpuinfo);
	// A Serial line always wins, even an all-zero one: a board keeps the
	// UID it has always had.
	if (!inCpuinfo && !findDeviceTreeSerial(&serial)) {
		puts("* NO SERIAL NUMBER IN /proc/cpuinfo!");
		return 2;
	}

	working[6] = static_cast<unsigned char>((serial >> 24) & 0xFF);
	working[7] = static_cast<unsigned char>((serial >> 16) & 0xFF);
	working[8] = static_cast<unsigned char>((serial >> 8) & 0xFF);
	working[9] = static_cast<unsigned char>(serial & 0xFF);
	// Two upper-case digits a byte, as "%02X" would write them, without the
	// cost of the printf machinery on every run.
	static constexpr char digits[] = "0123456789ABCDEF";
	for (size_t k = 0; k < sizeof working; ++k) {
		uid[2 * k] = digits[working[k] >> 4];
		uid[2 * k + 1] = digits[working[k] & 0xF];
	}
	uid[20] = '\0';
	return 0;
}
