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

// The rows of the table, as tests/fixtures/lookup listed them when CMake
// configured this build: a table that it refuses stops the build with its
// reason, so no test runs on a table that breaks the rules in its head.
const std::vector<FixtureCase> &fixtureCases();

// The board that the table's one line "# board: FILE" names, the board the
// documents show, with the UID of FILE's row without a device tree.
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
