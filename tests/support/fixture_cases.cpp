#include "fixture_cases.h"

#include <cctype>

const std::vector<FixtureCase> &fixtureCases()
{
	// One row a line, so that the table reads as one.
	// clang-format off
	static const std::vector<FixtureCase> cases = {
	    // Real boards, as their kernels print cpuinfo.
	    {"cpuinfo/pi5-arm64-1.txt", "B43E1E0F9E0BD137E638", "Pi 5: no Hardware line, long Features lines"},
	    {"cpuinfo/pi4b-arm64-1.txt", "B43E1E0F9E0B266DD214", "Pi 4B: Serial after four CPU blocks"},
	    {"cpuinfo/cm4-armv7l-1.txt", "B43E1E0F9E0BE9E92548", "CM4: Features lines over 79 characters"},
	    {"cpuinfo/zerow-armv6l-1.txt", "B43E1E0F9E0BC56D1C97", "Zero W: one CPU block"},
	    {"cpuinfo/pi3bplus-armv7l-mainline-1.txt", "B43E1E0F9E0B7CB25365", "Pi 3B+ mainline: Serial last"},
	    {"cpuinfo/pi3-arm64-nopatch-1.txt", nullptr, "early arm64 kernel: no Serial line at all"},
	    {"empty.txt", nullptr, "an empty file has no serial"},

	    // The serial value becomes the last four bytes.
	    {"kernel-layout.txt", "B43E1E0F9E0BA1B2C3D4", "tabs, colon, blank: only the low 32 bits count"},
	    {"short-value.txt", "B43E1E0F9E0B0000001A", "a short value is zero-filled"},
	    {"saturated.txt", "B43E1E0F9E0BFFFFFFFF", "a value over 64 bits saturates to all ones"},
	    {"hex-prefix.txt", "B43E1E0F9E0BA1B2C3D4", "a 0x prefix changes nothing"},
	    {"negative-value.txt", "B43E1E0F9E0BFFFFFFFE", "a minus sign negates in 64 bits"},
	    {"trailing-junk.txt", "B43E1E0F9E0B00000012", "digits end at the first non-digit or colon"},
	    {"empty-value.txt", "B43E1E0F9E0B00000000", "an empty value is serial 0, not a failure"},
	    {"white-space-and-cr.txt", "B43E1E0F9E0B00C0FFEE", "every POSIX white-space byte around key and value"},

	    // Which line is the Serial line.
	    {"key-upper-case.txt", "B43E1E0F9E0BA1B2C3D4", "the key matches in upper case"},
	    {"key-lower-case.txt", "B43E1E0F9E0BA1B2C3D4", "the key matches in lower case"},
	    {"key-with-more-words.txt", "B43E1E0F9E0B00003333", "Serial Number and Board Serial do not match"},
	    {"key-with-high-byte.txt", nullptr, "a byte over 0x7F is not white space"},
	    {"first-serial-wins.txt", "B43E1E0F9E0B0000AAAA", "a second Serial line is never read"},
	    {"lines-without-key-or-value.txt", "B43E1E0F9E0B00004444", "chunks of colons or without one are skipped"},
	    {"serial-without-colon.txt", nullptr, "Serial without a colon has no value"},
	    {"serial-colon-at-end-of-file.txt", nullptr, "Serial: at the end of the file has no value"},
	    {"long-line-continuation.txt", "B43E1E0F9E0B00005555", "each 79-character chunk is a line"},
	    {"long-line-split-key.txt", "B43E1E0F9E0B00007777", "a key cut by the chunk boundary does not match"},
	};
	// clang-format on
	return cases;
}

std::string fixturePath(const char *fixture)
{
	return std::string(PIUID_FIXTURE_DIR) + "/" + fixture;
}

std::string caseName(const testing::TestParamInfo<FixtureCase> &info)
{
	std::string name;
	for (const char *p = info.param.fixture; *p != '\0' && std::string(p) != ".txt"; ++p)
		name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
	return name;
}

std::string successOutput(const std::string &uid)
{
	return "\nRaspberry Pi UID: " + uid + "\n\n";
}

const char noSerialOutput[] =
    "* NO SERIAL NUMBER IN /proc/cpuinfo!\n\nFailed to get serial number!\n\n";
const char unopenableOutput[] =
    "* FAILED TO OPEN /proc/cpuinfo!\n\nFailed to get serial number!\n\n";
