/*
 * Turns the rows compiled in from fixture_rows.inc into the cases the tests run on, and derives
 * their paths, test names and expected output. The "-" of a row becomes an empty string here, so
 * later code only asks whether a field is empty. The tables are built on first use and stay valid
 * until the program ends, so references to them may be kept.
 */
#include "fixture_cases.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// A row as lookup lists it: - for no device tree, or no UID.
struct LookupRow {
	const char *fixture;
	const char *deviceTree;
	const char *uid;
	const char *proves;
};

#include "fixture_rows.inc"

std::string emptyForNone(const char *field)
{
	return std::strcmp(field, "-") == 0 ? "" : field;
}

} // namespace

const std::vector<FixtureCase> &fixtureCases()
{
	static const std::vector<FixtureCase> cases = [] {
		std::vector<FixtureCase> rows;
		for (const LookupRow &row : lookupRows)
			rows.push_back({row.fixture, emptyForNone(row.deviceTree),
			                emptyForNone(row.uid), row.proves});
		return rows;
	}();
	return cases;
}

const FixtureCase &boardCase()
{
	static const FixtureCase board{lookupBoard, "", emptyForNone(lookupBoardUid),
	                               "the board that the documents show"};
	return board;
}

std::string fixturePath(const std::string &fixture)
{
	// A variable set to nothing counts as unset.
	const char *dir = std::getenv("PIUID_FIXTURE_DIR");
	return std::string(dir != nullptr && *dir != '\0' ? dir : PIUID_FIXTURE_DIR) + "/" +
	       fixture;
}

std::string caseName(const testing::TestParamInfo<FixtureCase> &info)
{
	const FixtureCase &row = info.param;
	std::string name;
	// GoogleTest wants unique names of letters, digits and underscores: "a-b.txt" with tree
	// "devicetree/x" becomes "a_b_devicetree_x". Without ".txt", rfind gives npos and substr keeps
	// the whole name.
	for (const char c : row.fixture.substr(0, row.fixture.rfind(".txt")) +
	                        (row.deviceTree.empty() ? "" : "_" + row.deviceTree))
		name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
	return name;
}

std::string deviceTreePath(const FixtureCase &row)
{
	return row.deviceTree.empty() ? std::string() : fixturePath(row.deviceTree);
}

std::string successOutput(const std::string &uid)
{
	return "\nRaspberry Pi UID: " + uid + "\n\n";
}

// The library's message comes first, then main's; puts ends each with one newline more. The
// header's extern declarations give these const arrays external linkage, which C++ would otherwise
// deny them.
const char noSerialOutput[] =
    "* NO SERIAL NUMBER IN /proc/cpuinfo!\n\nFailed to get serial number!\n\n";
const char unopenableOutput[] =
    "* FAILED TO OPEN /proc/cpuinfo!\n\nFailed to get serial number!\n\n";
