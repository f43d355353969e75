#ifndef PIUID_TESTS_FIXTURE_CASES_H
#define PIUID_TESTS_FIXTURE_CASES_H

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// One row of tests/fixtures/cases.tsv: the fixture file that is
// /proc/cpuinfo, the fixture folder that is the device tree (empty for none),
// the UID text they must give, or an empty text where neither gives a usable
// serial, and what the row proves.
struct FixtureCase {
	std::string fixture;
	std::string deviceTree;
	std::string uid;
	std::string proves;
};

// The rows of the table, read once. A table that cannot be read or has a
// malformed row ends the program with the reason: no test may pass on a
// table it never saw.
const std::vector<FixtureCase> &fixtureCases();

// The row of a fixture file and a device tree folder (empty for none): a
// row is named by both, as the table's head says. Ends the program if there
// is none. The names are plain texts, so that the row returned is never taken
// for one bound to a temporary.
const FixtureCase &fixtureCase(const char *fixture, const char *deviceTree);

// The row of the board that the table's one line "# board: FILE" names, the
// board the documents show: FILE's row without a device tree. Ends the
// program if there is none.
const FixtureCase &boardCase();

// Test reports name a row by what it proves.
inline void PrintTo(const FixtureCase &c, std::ostream *os)
{
	*os << c.proves;
}

// The fixture folder: PIUID_FIXTURE_DIR from the environment (a guest keeps
// the fixtures elsewhere), or the source tree's.
std::string fixturePath(const std::string &fixture);

// The folder of the row's device tree, or an empty path for none.
std::string deviceTreePath(const FixtureCase &row);

// A test name made of the fixture's file name and the device tree's folder.
std::string caseName(const testing::TestParamInfo<FixtureCase> &info);

// What the tool prints, byte for byte.
std::string successOutput(const std::string &uid);
extern const char noSerialOutput[];
extern const char unopenableOutput[];

#endif
