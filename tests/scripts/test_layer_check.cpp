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
    // A weak definition in the higher layer, like the copy of an inline
    // function or a template that any library using it may hold, decides
    // nothing.
    {"weak copy above", "int shared(); int base() { return shared(); }",
     "__attribute__((weak)) int shared() { return 3; } int top() { return shared(); }", 0, nullptr},
};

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

} // namespace

TEST_F(LayerCheckTree, RefusesAnIncludeThatClimbsOutOfItsFolder)
{
    std::filesystem::create_directories(dir_.path / "app/protocol");
    plat_write_all(dir_.file("app/protocol/link.cpp"), "#include \"protocol/link.h\"\n#include \"../shell/view.h\"\n");
    std::string out;
    EXPECT_EQ(run(std::string(UI_PYTHON) + " " + UI_LAYER_CHECK + " --tree " + dir_.path.string(), &out), 1);
    EXPECT_NE(out.find("app/protocol/link.cpp:2:"), std::string::npos) << out;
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

INSTANTIATE_TEST_SUITE_P(, LayerCheck, ::testing::ValuesIn(k_cases), [](const auto &info) {
    std::string n = info.param.name;
    for (char &ch : n)
        if (ch == ' ') ch = '_';
    return n;
});
