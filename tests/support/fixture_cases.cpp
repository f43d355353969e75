#include "fixture_cases.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

[[noreturn]] void tableFault(const std::string &why)
{
	(void)std::fprintf(stderr, "fixture table %s: %s\n", fixturePath("cases.tsv").c_str(),
	                   why.c_str());
	std::exit(2);
}

bool isUidText(const std::string &uid)
{
	if (uid.size() != 20 || uid.compare(0, 12, "B43E1E0F9E0B") != 0)
		return false;
	for (const char c : uid)
		if (std::isxdigit(static_cast<unsigned char>(c)) == 0 ||
		    std::islower(static_cast<unsigned char>(c)) != 0)
			return false;
	return true;
}

struct Table {
	std::vector<FixtureCase> cases;
	std::string board;
};

Table readTable()
{
	std::ifstream table(fixturePath("cases.tsv"));
	if (!table)
		tableFault("cannot be read");
	static const std::string marker = "# board: ";
	std::vector<FixtureCase> cases;
	std::string board;
	int boards = 0;
	int number = 0;
	for (std::string line; std::getline(table, line);) {
		++number;
		if (line.compare(0, marker.size(), marker) == 0) {
			board = line.substr(marker.size());
			++boards;
		}
		if (line.empty() || line[0] == '#')
			continue;
		std::vector<std::string> fields;
		for (size_t start = 0;;) {
			const size_t tab = line.find('\t', start);
			fields.push_back(line.substr(start, tab - start));
			if (tab == std::string::npos)
				break;
			start = tab + 1;
		}
		if (fields.size() != 4 || fields[0].empty() || fields[1].empty() ||
		    fields[3].empty())
			tableFault("line " + std::to_string(number) +
			           " is not FILE, DEVICE TREE, UID and what it proves");
		FixtureCase row{fields[0], fields[1], fields[2], fields[3]};
		if (row.deviceTree == "-")
			row.deviceTree.clear();
		if (row.uid == "-")
			row.uid.clear();
		else if (!isUidText(row.uid))
			tableFault("line " + std::to_string(number) + ": '" + row.uid +
			           "' is no UID text");
		if (!std::ifstream(fixturePath(row.fixture)))
			tableFault("line " + std::to_string(number) + ": no fixture " +
			           row.fixture);
		if (!row.deviceTree.empty() &&
		    !std::ifstream(fixturePath(row.deviceTree + "/compatible")))
			tableFault("line " + std::to_string(number) + ": no device tree " +
			           row.deviceTree + " with a compatible");
		if (std::any_of(cases.begin(), cases.end(), [&](const FixtureCase &c) {
			    return c.fixture == row.fixture && c.deviceTree == row.deviceTree;
		    }))
			tableFault("line " + std::to_string(number) + ": a second row of " +
			           fields[0] + " and " + fields[1]);
		cases.push_back(row);
	}
	if (cases.empty())
		tableFault("has no rows");
	if (boards != 1)
		tableFault("has not one line '" + marker + "FILE'");
	if (std::none_of(cases.begin(), cases.end(), [&](const FixtureCase &c) {
		    return c.fixture == board && c.deviceTree.empty();
	    }))
		tableFault("has no row of the board " + board + " without a device tree");
	return {cases, board};
}

const Table &theTable()
{
	static const Table read = readTable();
	return read;
}

} // namespace

const std::vector<FixtureCase> &fixtureCases()
{
	return theTable().cases;
}

const FixtureCase &fixtureCase(const char *fixture, const char *deviceTree)
{
	const std::vector<FixtureCase> &cases = fixtureCases();
	const auto row = std::find_if(cases.begin(), cases.end(), [&](const FixtureCase &c) {
		return c.fixture == fixture && c.deviceTree == deviceTree;
	});
	if (row == cases.end())
		tableFault(std::string("no row of ") + fixture + " and " +
		           (*deviceTree == '\0' ? "-" : deviceTree));
	return *row;
}

const FixtureCase &boardCase()
{
	return fixtureCase(theTable().board.c_str(), "");
}

std::string fixturePath(const std::string &fixture)
{
	const char *dir = std::getenv("PIUID_FIXTURE_DIR");
	return std::string(dir != nullptr && *dir != '\0' ? dir : PIUID_FIXTURE_DIR) + "/" +
	       fixture;
}

std::string caseName(const testing::TestParamInfo<FixtureCase> &info)
{
	const FixtureCase &row = info.param;
	std::string name;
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

const char noSerialOutput[] =
    "* NO SERIAL NUMBER IN /proc/cpuinfo!\n\nFailed to get serial number!\n\n";
const char unopenableOutput[] =
    "* FAILED TO OPEN /proc/cpuinfo!\n\nFailed to get serial number!\n\n";
