// What the sources say about themselves stays true: the README's table of layers is the one
// CMakeLists.txt builds, and a long file's index at its top lists its section markers in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path ROOT = std::filesystem::path(SUMCROSS_TEST_DATA) / ".." / "..";

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(ReadmeLayers, NameEveryLayerWithItsFoldersAsCMakeBuildsThem) {
    const std::string cmake = Read(ROOT / "CMakeLists.txt");
    const std::string readme = Read(ROOT / "README.md");
    ASSERT_FALSE(readme.empty());
    const std::regex layer(
        R"(sumcross_layer\((\w+)\s+FOLDERS\s+([^)]*?)(?:\s+(?:EXCLUDE|SEES|INTERNALS_OF|LINKS)\b[^)]*)?\))");
    int layers = 0;
    for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), layer);
         it != std::sregex_iterator(); ++it, ++layers) {
        const std::string name = (*it)[1];
        // The README's row of the layer: "| `folder`, `folder` | `name` | ... |".
        const std::regex row("\\n\\|([^|\\n]*)\\| `" + name + "` \\|");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(readme, match, row)) << "README names no layer " << name;
        for (const std::string& folder : Words((*it)[2])) {
            EXPECT_NE(match[1].str().find("`" + folder + "`"), std::string::npos)
                << name << " builds " << folder << " but the README's row says " << match[1];
        }
    }
    EXPECT_GE(layers, 15) << "CMakeLists.txt's layers were not found";
}

// The index: the comment lines after "The file in order:", an entry's name starting three
// spaces in ("//   quads   DrawQuad ..."), running to two spaces or the line's end.
// The markers: lines "// ---- name ----...".
struct Sections {
    std::vector<std::string> index;
    std::vector<std::string> markers;
};

Sections SectionsOf(const std::string& text) {
    Sections s;
    std::istringstream lines(text);
    bool inIndex = false;
    const std::regex entry(R"(^//   (\S(?:\S| \S)*))");
    const std::regex marker(R"(^\s*// ---- (\S(?:\S| \S)*) -+$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line.find("The file in order:") != std::string::npos) {
            inIndex = true;
        } else if (inIndex && line.rfind("//", 0) != 0) {
            inIndex = false;
        } else if (inIndex && std::regex_search(line, m, entry)) {
            s.index.push_back(m[1]);
        }
        if (std::regex_search(line, m, marker)) {
            s.markers.push_back(m[1]);
        }
    }
    return s;
}

TEST(SourceIndex, LongFilesListTheirSectionsInOrder) {
    for (const char* file :
         {"src/platform/render/internal/SoftwareRasterizer.cpp",
          "src/platform/render/SceneRenderer.cpp", "src/platform/render/SpriteRegistry.cpp",
          "src/content/PuzzleScene.cpp"}) {
        SCOPED_TRACE(file);
        const Sections s = SectionsOf(Read(ROOT / file));
        EXPECT_GE(s.index.size(), 2u) << "no index at the top";
        EXPECT_EQ(s.index, s.markers);
    }
}

}  // namespace
