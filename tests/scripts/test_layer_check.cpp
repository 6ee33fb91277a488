#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <sys/wait.h>

#include "platform/plat_tempdir.h"

namespace {

struct layer_case {
    const char *name;
    const char *lower; // the lower layer's source
    const char *upper; // the higher layer's
    int exit_code;
    const char *named; // a symbol the report names as taken upward, or null
};

// Two layers of one source each; what the lower one takes decides the case.
const layer_case k_cases[] = {
    {"downward only", "int base() { return 1; }", "int base(); int top() { return base(); }", 0, nullptr},
    {"planted upward call", "int top(); int base() { return top(); }", "int top() { return 2; }", 1, "top()"},
    // A weak definition is one all the same: left to the higher layer
    // alone, the lower one depends on it.
    {"weak definition above", "int shared(); int base() { return shared(); }",
     "__attribute__((weak)) int shared() { return 3; } int top() { return shared(); }", 1, "shared()"},
    {"weak reference upward", "__attribute__((weak)) int top(); int base() { return top ? top() : 0; }",
     "int top() { return 2; }", 1, "top()"},
    // The copy of an inline function each layer using it holds.
    {"weak copy in both", "__attribute__((weak)) int shared() { return 3; } int base() { return shared(); }",
     "__attribute__((weak)) int shared() { return 3; } int top() { return shared(); }", 0, nullptr},
};

struct include_case {
    const char *name;
    const char *file; // under the tree
    const char *line;
    bool refused;
};

// Only the include roots decide what a folder reaches, whatever the form
// or the place of the climb and whichever top folder holds the file.
const include_case k_includes[] = {
    {"climb first", "app/protocol/link.cpp", "#include \"../shell/view.h\"", true},
    {"climb inside", "app/protocol/link.cpp", "#include \"protocol/../widgets/palette.h\"", true},
    {"angle climb", "app/protocol/link.cpp", "#include <../shell/view.h>", true},
    {"angle climb inside platform", "platform/plat_file.cpp", "#include <sys/../../app/base/log.h>", true},
    {"spaced climb inside toolkit", "toolkit/src/lv_draw.h", "#  include \"include/../../app/shell/view.h\"", true},
    {"plain", "app/protocol/link.cpp", "#include \"protocol/link.h\"", false},
    {"dots inside a name", "toolkit/src/lv_draw.h", "#include <lv..draw.h>", false},
};

void PrintTo(const include_case &c, std::ostream *os) { *os << c.name; }

void PrintTo(const layer_case &c, std::ostream *os) { *os << c.name; }

class LayerCheckTree : public ::testing::Test {
protected:
    // Builds lib<name>.a from one source; false when the tools fail.
    bool library(const std::string &name, const char *source)
    {
        plat_write_all(dir_.file(name + ".cpp"), source);
        const std::string obj = dir_.file(name + ".o"), lib = dir_.file("lib" + name + ".a");
        return run(std::string(UI_CXX) + " -c -o " + obj + " " + dir_.file(name + ".cpp")) == 0 &&
               run(std::string(UI_AR) + " rcs " + lib + " " + obj) == 0;
    }
    int run(const std::string &cmd, std::string *out = nullptr)
    {
        FILE *p = popen((cmd + " 2>&1").c_str(), "r");
        if (!p) return -1;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            if (out) out->append(buf, n);
        const int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    plat_tempdir dir_;
};

class LayerCheck : public LayerCheckTree, public ::testing::WithParamInterface<layer_case> {};
class LayerCheckIncludes : public LayerCheckTree, public ::testing::WithParamInterface<include_case> {};

std::string test_name(const char *name)
{
    std::string n = name;
    for (char &ch : n)
        if (ch == ' ') ch = '_';
    return n;
}

} // namespace

TEST_P(LayerCheckIncludes, RefusesOnlyIncludesThatClimb)
{
    const include_case &c = GetParam();
    const std::filesystem::path file = dir_.path / c.file;
    std::filesystem::create_directories(file.parent_path());
    plat_write_all(file.string(), std::string("#include <cstdio>\n") + c.line + "\n");
    std::string out;
    EXPECT_EQ(run(std::string(UI_PYTHON) + " " + UI_LAYER_CHECK + " --tree " + dir_.path.string(), &out), c.refused ? 1 : 0)
        << out;
    EXPECT_EQ(out.find(std::string(c.file) + ":2:") != std::string::npos, c.refused) << out;
}

TEST_P(LayerCheck, FailsOnlyOnACallUpward)
{
    const layer_case &c = GetParam();
    ASSERT_TRUE(library("low", c.lower));
    ASSERT_TRUE(library("high", c.upper));
    std::string out;
    const int rc =
        run(std::string(UI_PYTHON) + " " + UI_LAYER_CHECK + " low=" + dir_.file("liblow.a") + " high=" + dir_.file("libhigh.a"),
            &out);
    EXPECT_EQ(rc, c.exit_code) << out;
    if (c.named) {
        EXPECT_NE(out.find(c.named), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(, LayerCheck, ::testing::ValuesIn(k_cases), [](const auto &info) { return test_name(info.param.name); });
INSTANTIATE_TEST_SUITE_P(, LayerCheckIncludes, ::testing::ValuesIn(k_includes),
                         [](const auto &info) { return test_name(info.param.name); });
