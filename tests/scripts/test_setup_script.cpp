// scripts/setup.sh with stand-ins for dpkg-query, apt-get and sudo first
// on PATH: who installs what, as root and as another user, with and
// without sudo. Nothing is installed for real.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plat_tempdir.h"

namespace {

// The option string setup.sh passes to apt-get install; the expected log lines below are built
// from it, so it must match the script's own string character for character.
const char *const k_install = "install -y -qq --no-install-recommends ";

// One run of setup.sh: the environment it meets and what it must do. apt is compared with the
// apt-get log line by line and in order; said holds substrings looked for anywhere in standard
// error, in any order.
struct setup_case {
    const char *name;
    bool root;                     // run as root, else as another user
    bool sudo;                     // a sudo on PATH
    bool run;                      // setup.sh --run
    const char *installed;         // packages dpkg-query knows as installed
    int apt_rc;                    // apt-get's exit code
    std::vector<std::string> apt;  // apt-get's calls, "sudo " before one run by sudo
    int exit_code;                 // setup.sh's
    std::vector<std::string> said; // parts of its standard error
};

void PrintTo(const setup_case &c, std::ostream *os) { *os << c.name; }

// The packages of build-packages.txt and packages.txt that SetUp writes, in that order;
// ui-test-run from run-packages.txt is named only by the --run case.
const std::string k_required = "ui-test-build ui-test-tests";
// The last case lists both required packages as installed, so no apt-get call is expected and
// standard error must stay empty.
const setup_case k_cases[] = {
    {"root without sudo calls apt-get itself",
     true,
     false,
     false,
     "",
     0,
     {"apt-get update -qq", std::string("apt-get ") + k_install + k_required},
     0,
     {"setup: missing ui-test-build ui-test-tests"}},
    {"root with sudo still calls apt-get itself",
     true,
     true,
     false,
     "",
     0,
     {"apt-get update -qq", std::string("apt-get ") + k_install + k_required},
     0,
     {}},
    {"another user installs with sudo",
     false,
     true,
     false,
     "",
     0,
     {"sudo apt-get update -qq", std::string("sudo apt-get ") + k_install + k_required},
     0,
     {}},
    {"another user without sudo names what is missing",
     false,
     false,
     false,
     "",
     0,
     {},
     1,
     {"not root, and sudo is missing", "ui-test-build", "the compiler", "ui-test-tests", "the test runner",
      "as root: apt-get install ui-test-build ui-test-tests"}},
    {"another user without sudo goes on without optional packages",
     false,
     false,
     true,
     "ui-test-build",
     0,
     {},
     0,
     {"going on without", "ui-test-run", "playing media", "as root: apt-get install ui-test-run"}},
    {"root whose apt-get fails says so",
     true,
     false,
     false,
     "",
     100,
     {"apt-get update -qq"},
     1,
     {"apt-get failed", "the compiler"}},
    {"nothing missing: nothing installed", false, false, false, "ui-test-build ui-test-tests", 0, {}, 0, {}},
};

void write_script(const std::string &path, const std::string &body)
{
    plat_write_all(path, "#!/bin/bash\n" + body);
    chmod(path.c_str(), 0755);
}

// The real program of that name from the system's folders.
std::string system_tool(const char *name)
{
    // The first executable match wins; an empty string means none was found, which every caller
    // asserts against.
    for (const char *dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
        const std::string p = std::string(dir) + name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return "";
}

// A trailing newline adds no empty last element, and empty text gives an empty vector, which is
// what a case with no apt-get calls expects.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class SetupScript : public ::testing::TestWithParam<setup_case> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path.empty());
        // A copy of the script with package lists of its own and no further
        // steps, as the tree lays them out.
        const auto scripts = dir_.path / "scripts";
        // setup.d is created empty, so the script finds no further steps to run.
        std::filesystem::create_directories(scripts / "setup.d");
        std::filesystem::copy_file(UI_SETUP_SCRIPT, scripts / "setup.sh");
        std::filesystem::copy_file(std::filesystem::path(UI_SETUP_SCRIPT).parent_path() / "setup-lib.sh",
                                   scripts / "setup-lib.sh");
        // The lists mix a comment, two-space and tab separators and a blank line; the text after
        // each name is what the messages quote, such as "the compiler".
        plat_write_all((scripts / "build-packages.txt").string(), "# the build\nui-test-build  the compiler\n");
        plat_write_all((scripts / "packages.txt").string(), "ui-test-tests\tthe test runner\n\n");
        plat_write_all((scripts / "run-packages.txt").string(), "ui-test-run  playing media\n");
        // The system's tools the script runs, and nothing else.
        std::filesystem::create_directories(dir_.path / "tools");
        for (const char *tool : {"bash", "env", "dirname", "grep", "id"}) {
            const std::string real = system_tool(tool);
            ASSERT_FALSE(real.empty()) << tool;
            std::filesystem::create_symlink(real, dir_.path / "tools" / tool);
        }
    }
    // Runs the script with the stand-ins; its standard error in *err.
    int run(const setup_case &c, std::string *err)
    {
        const auto stubs = dir_.path / (c.sudo ? "stubs-sudo" : "stubs");
        std::filesystem::create_directories(stubs);
        // The package is the last argument; padding STUB_INSTALLED with spaces makes it a
        // whole-word match, e.g. " ui-test-build " matches for "ui-test-build" but not for
        // "ui-test-tests", which then exits 1.
        write_script((stubs / "dpkg-query").string(), "pkg=${*: -1}\n"
                                                      "case \" $STUB_INSTALLED \" in\n"
                                                      "*\" $pkg \"*) printf 'install ok installed' ;;\n"
                                                      "*) echo \"dpkg-query: no packages found matching $pkg\" >&2; exit 1 ;;\n"
                                                      "esac\n");
        write_script((stubs / "apt-get").string(),
                     "echo \"${STUB_SUDO:+sudo }apt-get $*\" >>\"$STUB_LOG\"\n"
                     "[ \"$DEBIAN_FRONTEND\" = noninteractive ] || echo 'asks questions' >>\"$STUB_LOG\"\n"
                     "exit \"$STUB_APT_RC\"\n");
        if (c.sudo) write_script((stubs / "sudo").string(), "STUB_SUDO=1 exec \"$@\"\n");
        // --map-root-user makes the script root inside the user namespace; without it the script
        // runs as an unmapped, non-root user. env -i leaves only the variables named here; stdout
        // is dropped and stderr kept in a file.
        std::string cmd = std::string(c.root ? "unshare --user --map-root-user" : "unshare --user") +
                          " env -i PATH=" + stubs.string() + ":" + dir_.file("tools") + " STUB_LOG=" + dir_.file("apt.log") +
                          " STUB_INSTALLED='" + c.installed + "' STUB_APT_RC=" + std::to_string(c.apt_rc) + " bash " +
                          dir_.file("scripts/setup.sh") + (c.run ? " --run" : "") + " 2>" + dir_.file("stderr") + " >/dev/null";
        const int status = std::system(cmd.c_str());
        *err = plat_read_all(dir_.file("stderr"));
        // A run ended by a signal gives -1, which matches no case's exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    plat_tempdir dir_;
};

} // namespace

TEST_P(SetupScript, InstallsAsRootOrWithSudoElseNamesWhatIsMissing)
{
    const setup_case &c = GetParam();
    // Whoever runs the test, a user namespace makes the script root or
    // another user.
    ASSERT_EQ(std::system("unshare --user true"), 0) << "user namespaces are needed";
    std::string err;
    EXPECT_EQ(run(c, &err), c.exit_code) << err;
    // An apt-get log that was never written reads as no lines, matching an empty c.apt.
    EXPECT_EQ(lines_of(plat_read_all(dir_.file("apt.log"))), c.apt) << err;
    for (const std::string &part : c.said) EXPECT_NE(err.find(part), std::string::npos) << part << " in " << err;
    // Only when a case expects neither apt-get calls nor messages is standard error required to be
    // empty.
    if (c.apt.empty() && c.said.empty()) {
        EXPECT_EQ(err, ""); // nothing to do, nothing said
    }
}

// Each run of letters and digits becomes a word with its first character upper-cased, and
// everything else is dropped, e.g. "nothing missing: nothing installed" becomes
// "NothingMissingNothingInstalled". The cast to unsigned char keeps isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Cases, SetupScript, ::testing::ValuesIn(k_cases), [](const ::testing::TestParamInfo<setup_case> &i) {
    std::string n;
    bool word = true;
    for (const char *p = i.param.name; *p; p++) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (isalnum(ch)) n += static_cast<char>(word ? toupper(ch) : ch);
        word = !isalnum(ch);
    }
    return n;
});

// The Windows step's setup for a user without root or sudo: it names the
// missing packages and the line that installs them, and stops.
TEST(SetupWindowsScript, WithoutRootOrSudoNamesWhatIsMissing)
{
    ASSERT_EQ(std::system("unshare --user true"), 0) << "user namespaces are needed";
    plat_tempdir dir;
    ASSERT_FALSE(dir.path.empty());
    const auto scripts = dir.path / "scripts";
    std::filesystem::create_directories(scripts);
    for (const char *f : {"setup-windows.sh", "setup-lib.sh"})
        std::filesystem::copy_file(std::filesystem::path(UI_SETUP_SCRIPT).parent_path() / f, scripts / f);
    // Package names without descriptions, unlike the lists setup.sh reads.
    plat_write_all((scripts / "packages-windows.txt").string(), "# the cross-build\nui-test-mingw\nui-test-wine\n");
    std::filesystem::create_directories(dir.path / "tools");
    // awk is linked here beyond the tools setup.sh needs.
    for (const char *tool : {"bash", "env", "dirname", "grep", "id", "awk"}) {
        const std::string real = system_tool(tool);
        ASSERT_FALSE(real.empty()) << tool;
        std::filesystem::create_symlink(real, dir.path / "tools" / tool);
    }
    std::filesystem::create_directories(dir.path / "stubs");
    write_script(dir.file("stubs/dpkg-query"), "exit 1\n");
    write_script(dir.file("stubs/apt-get"), "echo \"apt-get $*\" >>\"$STUB_LOG\"\n");
    // HOME points to a folder that is never created.
    const std::string cmd = "unshare --user env -i PATH=" + dir.file("stubs") + ":" + dir.file("tools") +
                            " HOME=" + dir.file("home") + " STUB_LOG=" + dir.file("apt.log") + " bash " +
                            dir.file("scripts/setup-windows.sh") + " >" + dir.file("out") + " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string out = plat_read_all(dir.file("out"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    for (const char *part :
         {"not root, and sudo is missing", "ui-test-mingw", "as root: apt-get install ui-test-mingw ui-test-wine"})
        EXPECT_NE(out.find(part), std::string::npos) << part << " in " << out;
    EXPECT_EQ(out.find("command not found"), std::string::npos) << out;
    // apt-get must never run.
    EXPECT_EQ(plat_read_all(dir.file("apt.log")), "");
}
