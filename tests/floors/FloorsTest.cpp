// The floors of the source tree, checked from its includes.
//
// Every folder of src/ stands on a floor; a folder includes only folders on its own floor or
// below, and no two folders include each other. The check reads every `#include "folder/..."`
// of src/ and fails on an include that runs up a floor and on two folders that include each
// other, naming the file and the line.
//
// Some of both still stand: they are listed in known_violations.txt. That list may only
// shrink. An include or a pair that is not in it fails the check, and so does an entry of the
// list that no longer occurs, so that the list says exactly what is left to move.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The floors, from the ground up. A new folder of src/ gets its line here.
const std::map<std::string, int> kFloors = {
    {"core", 1},                                                              //
    {"schema", 2},     {"formats", 2},                                        //
    {"reference", 3},                                                         //
    {"files", 4},      {"parties", 4}, {"clients", 4}, {"finance", 4}, {"revaluation", 4},
    {"filecard", 5},   {"actions", 5}, {"diary", 5},                          //
    {"forms", 6},      {"letters", 6},                                        //
    {"comm", 7},                                                              //
    {"bank", 8},       {"reports", 8}, {"conversion", 8},                     //
    {"shell", 9},      {"app", 9},
};

struct Include {
    std::string file;    // below src/, e.g. "core/ui/Pickers.cpp"
    int line = 0;
    std::string target;  // as written, e.g. "parties/PartyRecords.h"
    std::string from;    // the folders: "core", "parties"
    std::string to;

    std::string where() const { return file + ":" + std::to_string(line); }
    std::string key() const { return file + " -> " + target; }
};

struct Graph {
    std::vector<Include> up;                        // includes that run up a floor
    std::map<std::string, std::pair<Include, Include>> pairs;  // "a <-> b": one include each way
    std::vector<std::string> unplaced;              // folders of src/ that have no floor
};

std::string firstPart(const std::string &path)
{
    return path.substr(0, path.find('/'));
}

// Every include from one folder of src/ into another.
std::vector<Include> readIncludes(const fs::path &src)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Include> result;
    for (const auto &path : files) {
        const std::string file = fs::relative(path, src).generic_string();
        std::ifstream in(path);
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (!std::regex_search(text, m, includeLine))
                continue;
            Include inc{file, line, m[1].str(), firstPart(file), firstPart(m[1].str())};
            if (inc.to != inc.from && inc.target.find('/') != std::string::npos
                && fs::is_directory(src / inc.to))
                result.push_back(inc);
        }
    }
    return result;
}

Graph readGraph(const fs::path &src)
{
    Graph g;
    for (const auto &entry : fs::directory_iterator(src))
        if (entry.is_directory() && !kFloors.count(entry.path().filename().string()))
            g.unplaced.push_back(entry.path().filename().string());
    std::sort(g.unplaced.begin(), g.unplaced.end());

    std::map<std::pair<std::string, std::string>, Include> firstEdge;
    for (const Include &inc : readIncludes(src)) {
        firstEdge.emplace(std::make_pair(inc.from, inc.to), inc);
        const auto from = kFloors.find(inc.from);
        const auto to = kFloors.find(inc.to);
        if (from != kFloors.end() && to != kFloors.end() && to->second > from->second)
            g.up.push_back(inc);
    }
    for (const auto &[edge, inc] : firstEdge) {
        const auto back = firstEdge.find({edge.second, edge.first});
        if (edge.first < edge.second && back != firstEdge.end())
            g.pairs.emplace(edge.first + " <-> " + edge.second, std::make_pair(inc, back->second));
    }
    return g;
}

struct Known {
    std::set<std::string> up;     // "file -> target"
    std::set<std::string> pairs;  // "a <-> b", folders in alphabetical order
};

Known parseKnown(std::istream &in)
{
    Known k;
    std::string line;
    while (std::getline(in, line)) {
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.find(" <-> ") != std::string::npos)
            k.pairs.insert(line);
        else
            k.up.insert(line);
    }
    return k;
}

std::string floorOf(const std::string &folder)
{
    return std::to_string(kFloors.at(folder));
}

// What is wrong with the tree against the list of known violations, one line each.
std::vector<std::string> problems(const Graph &g, const Known &known)
{
    std::vector<std::string> out;
    for (const auto &folder : g.unplaced)
        out.push_back("src/" + folder + "/ has no floor: give it one in tests/floors/FloorsTest.cpp");
    std::set<std::string> seenUp;
    for (const Include &inc : g.up) {
        seenUp.insert(inc.key());
        if (!known.up.count(inc.key()))
            out.push_back("src/" + inc.where() + " includes " + inc.target + ": " + inc.from
                          + " (floor " + floorOf(inc.from) + ") must not include " + inc.to
                          + " (floor " + floorOf(inc.to) + ")");
    }
    for (const auto &[pair, incs] : g.pairs) {
        if (!known.pairs.count(pair))
            out.push_back("folders " + pair + " include each other: src/" + incs.first.where()
                          + " includes " + incs.first.target + ", src/" + incs.second.where()
                          + " includes " + incs.second.target);
    }
    for (const auto &entry : known.up)
        if (!seenUp.count(entry))
            out.push_back("known violation \"" + entry
                          + "\" no longer occurs: remove it from tests/floors/known_violations.txt");
    for (const auto &pair : known.pairs)
        if (!g.pairs.count(pair))
            out.push_back("known pair \"" + pair
                          + "\" no longer include each other: remove it from "
                            "tests/floors/known_violations.txt");
    return out;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const auto &l : lines)
        s += l + "\n";
    return s;
}

// A small tree of sources written by the test.
class FloorsTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path()
               / ("gvia-floors-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
                  + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string &file, const std::string &text)
    {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    std::vector<std::string> check(const std::string &knownText)
    {
        std::istringstream in(knownText);
        return problems(readGraph(root), parseKnown(in));
    }
    fs::path root;
};

TEST_F(FloorsTree, namesUpwardIncludesAndMutualPairsByFileAndLine)
{
    write("core/data/Table.h", "#pragma once\n#include <QString>\n#include \"schema/Decl.h\"\n");
    write("schema/Decl.h", "#pragma once\n#include \"core/data/Table.h\"\n");
    write("forms/Form.cpp", "// a form\n#include \"letters/Letter.h\"\n#include \"forms/Form.h\"\n");
    write("forms/Form.h", "");
    write("letters/Letter.h", "#include \"forms/Form.h\"\n");
    write("comm/Mail.cpp", "  #  include \"core/data/Table.h\"  // down is fine\n");

    const auto found = check("");
    EXPECT_EQ(joined(found),
              "src/core/data/Table.h:3 includes schema/Decl.h: core (floor 1) must not include "
              "schema (floor 2)\n"
              "folders core <-> schema include each other: src/core/data/Table.h:3 includes "
              "schema/Decl.h, src/schema/Decl.h:2 includes core/data/Table.h\n"
              "folders forms <-> letters include each other: src/forms/Form.cpp:2 includes "
              "letters/Letter.h, src/letters/Letter.h:1 includes forms/Form.h\n");

    // Listed, they are accepted.
    EXPECT_EQ(joined(check("# left to move\n"
                           "core/data/Table.h -> schema/Decl.h\n"
                           "core <-> schema\n"
                           "forms <-> letters\n")),
              "");
}

TEST_F(FloorsTree, listEntriesThatNoLongerOccurFail)
{
    write("core/data/Table.h", "#include \"schema/Decl.h\"\n");
    write("schema/Decl.h", "");
    EXPECT_EQ(joined(check("core/data/Table.h -> schema/Decl.h\n"
                           "core/data/Table.h -> reference/Codes.h\n"
                           "core <-> schema\n")),
              "known violation \"core/data/Table.h -> reference/Codes.h\" no longer occurs: "
              "remove it from tests/floors/known_violations.txt\n"
              "known pair \"core <-> schema\" no longer include each other: remove it from "
              "tests/floors/known_violations.txt\n");
}

TEST_F(FloorsTree, aFolderWithoutAFloorFails)
{
    write("core/A.h", "");
    write("misc/B.h", "#include \"core/A.h\"\n");
    EXPECT_EQ(joined(check("")),
              "src/misc/ has no floor: give it one in tests/floors/FloorsTest.cpp\n");
}

TEST(Floors, sourceTreeKeepsItsFloors)
{
    const Graph g = readGraph(GVIA_SRC_DIR);
    std::ifstream knownFile(GVIA_FLOORS_KNOWN);
    ASSERT_TRUE(knownFile.good()) << GVIA_FLOORS_KNOWN;
    const Known known = parseKnown(knownFile);

    std::cout << "floors: " << g.up.size() << " includes run up a floor, " << g.pairs.size()
              << " pairs of folders include each other\n";
    for (const Include &inc : g.up)
        std::cout << "  up   src/" << inc.where() << " " << inc.from << "(" << floorOf(inc.from)
                  << ") -> " << inc.target << "\n";
    for (const auto &[pair, incs] : g.pairs)
        std::cout << "  pair " << pair << ": src/" << incs.first.where() << ", src/"
                  << incs.second.where() << "\n";

    EXPECT_EQ(joined(problems(g, known)), "");
}

}  // namespace

// No source file of src/ grows past 1000 lines: a window that outgrows it is split into the
// classes and files of its parts.
TEST(Floors, noSourceFileExceedsAThousandLines)
{
    std::vector<std::string> tooLong;
    for (const auto &entry : fs::recursive_directory_iterator(GVIA_SRC_DIR)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        const auto lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
        if (lines > 1000)
            tooLong.push_back(fs::relative(entry.path(), GVIA_SRC_DIR).generic_string() + ": " +
                              std::to_string(lines) + " lines");
    }
    std::sort(tooLong.begin(), tooLong.end());
    EXPECT_EQ(joined(tooLong), "");
}
