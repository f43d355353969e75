#ifndef PIUID_TESTS_FIXTURE_CASES_H
#define PIUID_TESTS_FIXTURE_CASES_H

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// One row a fixture file under tests/fixtures: the UID text it must give, or
// nullptr where the file has no usable Serial line.
struct FixtureCase {
	const char *fixture;
	const char *uid;
	const char *proves;
};

const std::vector<FixtureCase> &fixtureCases();

// Test reports name a row by what it proves.
inline void PrintTo(const FixtureCase &c, std::ostream *os)
{
	*os << c.proves;
}

std::string fixturePath(const char *fixture);

// A test name made of the fixture's file name.
std::string caseName(const testing::TestParamInfo<FixtureCase> &info);

// What the tool prints, byte for byte.
std::string successOutput(const std::string &uid);
extern const char noSerialOutput[];
extern const char unopenableOutput[];

#endif
