#include "piuid.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

constexpr unsigned char uidPrefix[6] = {0xB4, 0x3E, 0x1E, 0x0F, 0x9E, 0x0B};
constexpr int lineSize = 80;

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

} // namespace

extern "C" int getRasPiUid(char *uid)
{
	unsigned char working[10];
	memcpy(working, uidPrefix, sizeof uidPrefix);

	FILE *cpuinfo = fopen("/proc/cpuinfo", "r");
	if (cpuinfo == nullptr) {
		puts("* FAILED TO OPEN /proc/cpuinfo!");
		return 1;
	}
	unsigned long long serial = 0;
	const bool found = findSerial(cpuinfo, &serial);
	// The file was only read: a failing close loses nothing.
	(void)fclose(cpuinfo);
	if (!found) {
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
