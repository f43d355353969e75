// The test programs' reader of the fixture table, fixture_cases.cpp, with the
// interface of the scripts' reader, tests/fixtures/lookup, so that a check
// can ask both the same questions and hold their answers to each other:
//   board                 the file that the board line names
//   uid CPUINFO TREE      the UID field of that row (TREE - for none)
//   rows                  every row's CPUINFO, TREE and UID, split by tabs,
//                         each as the reader finds it by its file and tree
// A table that breaks the rules in its head, or lacks the row, ends the
// program with the reason.
#include "support/fixture_cases.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char *field(const std::string &text)
{
	return text.empty() ? "-" : text.c_str();
}

const FixtureCase &find(const char *fixture, const char *deviceTree)
{
	return fixtureCase(fixture, std::strcmp(deviceTree, "-") == 0 ? "" : deviceTree);
}

} // namespace

int main(int argc, char **argv)
{
	const std::string query = argc > 1 ? argv[1] : "";
	if (query == "board" && argc == 2) {
		(void)std::printf("%s\n", boardCase().fixture.c_str());
	} else if (query == "uid" && argc == 4) {
		(void)std::printf("%s\n", field(find(argv[2], argv[3]).uid));
	} else if (query == "rows" && argc == 2) {
		for (const FixtureCase &row : fixtureCases()) {
			const FixtureCase &found = find(row.fixture.c_str(), field(row.deviceTree));
			(void)std::printf("%s\t%s\t%s\n", found.fixture.c_str(),
			                  field(found.deviceTree), field(found.uid));
		}
	} else {
		(void)std::fprintf(stderr, "usage: %s board | uid CPUINFO TREE | rows\n", argv[0]);
		return 2;
	}
	return std::fflush(stdout) == 0 ? 0 : 1;
}
