//------------------------------------------------------------------------------
//  The framework application as a user starts it: the real program under
//  the test's display, each run with private data, state and runtime
//  folders. Mistakes of the user end it with status 1 and a message, no
//  crash report and no change to the profile; "-loadgame" loads a save;
//  a second copy and unknown options say what they do.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "platform/window/window.h"

extern char** environ;

// kept to this file: the test files are compiled in batches
namespace fwapp_test
{

namespace
{
namespace fs = std::filesystem;

std::string
ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// the files below a folder whose name matches, recursively
std::vector<fs::path>
FindFiles(const fs::path& dir, const std::string& name)
{
    std::vector<fs::path> found;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
    {
        return found;
    }
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
    {
        if (e.is_regular_file(ec) && e.path().filename() == name)
        {
            found.push_back(e.path());
        }
    }
    return found;
}

/// crash reports of fwapp next to it
std::vector<std::string>
Reports(const fs::path& dir)
{
    std::vector<std::string> r;
    for (auto& e : fs::directory_iterator(dir))
    {
        std::string n = e.path().filename().string();
        if (0 == n.find("fwapp_") && n.size() > 4 && n.substr(n.size() - 4) == ".dmp")
        {
            r.push_back(n);
        }
    }
    return r;
}

/// one copy of fwapp with its output in a file
class FwApp
{
public:
    FwApp(const std::string& program, const std::vector<std::string>& args,
          const std::map<std::string, std::string>& env, const fs::path& out) :
        out(out)
    {
        std::vector<std::string> argStrings = { program };
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStrings)
        {
            argv.push_back(a.data());
        }
        argv.push_back(0);
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; e++)
        {
            std::string s(*e);
            std::string key = s.substr(0, s.find('='));
            if (!env.count(key) && key != "ASAN_OPTIONS" && key != "HALVANE_NO_CRASHREPORT")
            {
                envStrings.push_back(s);
            }
        }
        // SDL's system libraries leak by design: the child's leak check is off
        envStrings.push_back("ASAN_OPTIONS=detect_leaks=0");
        for (auto& kv : env)
        {
            if (!kv.second.empty())
            {
                envStrings.push_back(kv.first + "=" + kv.second);
            }
        }
        std::vector<char*> envp;
        for (std::string& e : envStrings)
        {
            envp.push_back(e.data());
        }
        envp.push_back(0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        this->ok = (0 == posix_spawn(&this->pid, program.c_str(), &actions, 0, argv.data(), envp.data()));
        posix_spawn_file_actions_destroy(&actions);
    }

    ~FwApp()
    {
        if (this->ok && this->pid > 0 && !this->done)
        {
            kill(this->pid, SIGKILL);
            waitpid(this->pid, 0, 0);
        }
    }

    std::string Output() const { return ReadAll(this->out); }

    /// waits until the output holds the text or the program ended
    bool WaitFor(const std::string& text, int seconds = 120)
    {
        for (int i = 0; i < seconds * 10; i++)
        {
            if (std::string::npos != this->Output().find(text))
            {
                return true;
            }
            if (this->Ended())
            {
                return std::string::npos != this->Output().find(text);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    /// the exit status once the program ended by itself (-1: it did not
    /// within the time, or a signal ended it)
    int Wait(int seconds = 120)
    {
        for (int i = 0; i < seconds * 10 && !this->Ended(); i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!this->Ended())
        {
            return -1;
        }
        return WIFEXITED(this->status) ? WEXITSTATUS(this->status) : -1;
    }

    /// asks the program to end as closing its window does
    int Stop()
    {
        if (!this->Ended())
        {
            kill(this->pid, SIGTERM);
        }
        return this->Wait();
    }

    bool ok = false;

private:
    bool Ended()
    {
        if (!this->done && this->ok)
        {
            this->done = (this->pid == waitpid(this->pid, &this->status, WNOHANG));
        }
        return this->done;
    }

    fs::path out;
    pid_t pid = 0;
    int status = 0;
    bool done = false;
};

class FwAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* buildDir = getenv("HALVANE_BUILD_DIR");
        if (!Platform::DisplayAvailable() || !buildDir)
        {
            GTEST_SKIP() << "needs a display and the build folder";
        }
        this->program = std::string(buildDir) + "/apps/fwapp/fwapp";
        char tmpl[] = "/tmp/fwapp_user_XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        this->root = tmpl;
        for (const char* d : { "data", "state", "runtime" })
        {
            fs::create_directories(this->root / d);
        }
        fs::permissions(this->root / "runtime", fs::perms::owner_all);
        // private folders: the profile, crash reports and the single-instance lock
        this->env = {
            { "XDG_DATA_HOME", (this->root / "data").string() },
            { "XDG_STATE_HOME", (this->root / "state").string() },
            { "XDG_RUNTIME_DIR", (this->root / "runtime").string() },
        };
    }

    void TearDown() override
    {
        if (!this->root.empty())
        {
            fs::remove_all(this->root);
        }
    }

    std::unique_ptr<FwApp> Start(const std::vector<std::string>& args, const std::string& name,
                                 const std::map<std::string, std::string>& extraEnv = {})
    {
        std::map<std::string, std::string> e = this->env;
        for (auto& kv : extraEnv)
        {
            e[kv.first] = kv.second;
        }
        std::vector<std::string> all = { "-w", "320", "-h", "240" };
        all.insert(all.end(), args.begin(), args.end());
        return std::make_unique<FwApp>(this->program, all, e, this->root / (name + ".txt"));
    }

    std::string program;
    fs::path root;
    std::map<std::string, std::string> env;
};

const char* const Loaded = "World: level '";

/// the entity count of the "World: level 'X' loaded, N entities" line
int
LoadedEntities(const std::string& log, const std::string& level)
{
    std::string key = "World: level '" + level + "' loaded, ";
    size_t at = log.find(key);
    return (std::string::npos == at) ? -1 : atoi(log.c_str() + at + key.size());
}
} // namespace

// Each mistake ends the start-up with status 1 and its message on stderr,
// writes no crash report, and neither makes nor replaces a game database.
TEST_F(FwAppTest, UserMistakesEndCleanlyWithStatusOne)
{
    fs::path noData = this->root / "nodata";
    fs::create_directories(noData);
    fs::path dataAlone = this->root / "dataalone";
    fs::create_directories(dataAlone / "data");
    fs::path fileAsFolder = this->root / "afile";
    std::ofstream(fileAsFolder) << "not a folder";
    struct
    {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::vector<std::string> texts;
    } table[] = {
        { "level", { "-level", "nowhere" }, {},
          { "There is no level 'nowhere' in the world database (its levels: test, empty, weather1, weather2, weather3)." } },
        { "renderpath", { "-renderpath", "nothere.xml" }, {},
          { "The render path 'nothere.xml' of -renderpath does not exist" } },
        { "home", {}, { { "HALVANE_HOME", noData.string() } },
          { "HALVANE_HOME is '" + noData.string() + "', but there is no data tree in it ('" + noData.string() +
            "/data' does not exist); it lacks '" + noData.string() + "/export' (the link to 'data' that new profiles are made from) and '" +
            noData.string() + "/bin/stdlight.tcl' (the scene's standard light) too. Set HALVANE_HOME to a folder that holds 'data', "
            "'export' (a link to 'data') and 'bin/stdlight.tcl', or unset it.\n" } },
        { "home of a data tree alone", {}, { { "HALVANE_HOME", dataAlone.string() } },
          { "HALVANE_HOME is '" + dataAlone.string() + "', but it lacks '" + dataAlone.string() +
            "/export' (the link to 'data' that new profiles are made from) and '" + dataAlone.string() +
            "/bin/stdlight.tcl' (the scene's standard light). Set HALVANE_HOME" } },
        { "profile", {}, { { "XDG_DATA_HOME", fileAsFolder.string() } },
          { "Cannot write the profile folder '" + fileAsFolder.string() + "/", "set XDG_DATA_HOME" } },
        { "loadgame", { "-loadgame", "nosave" }, {},
          { "There is no saved game 'nosave' (looked for '" + (this->root / "data").string() } },
    };
    fs::path exeDir = fs::path(this->program).parent_path();
    std::vector<std::string> reportsBefore = Reports(exeDir);
    for (auto& t : table)
    {
        SCOPED_TRACE(t.name);
        auto app = this->Start(t.args, t.name, t.env);
        ASSERT_TRUE(app->ok);
        int status = app->Wait();
        std::string log = app->Output();
        EXPECT_EQ(1, status) << log;
        for (const std::string& text : t.texts)
        {
            EXPECT_NE(std::string::npos, log.find(text)) << text << "\n" << log;
        }
        // no fatal error, no report, no game
        EXPECT_EQ(std::string::npos, log.find("SYSTEM ERROR")) << log;
        EXPECT_EQ(std::string::npos, log.find("*** ERROR ***")) << log;
        EXPECT_EQ(std::string::npos, log.find("crash report")) << log;
        EXPECT_EQ(std::string::npos, log.find(Loaded)) << log;
        EXPECT_TRUE(FindFiles(this->root / "data", "game.db4").empty());
    }
    EXPECT_EQ(reportsBefore, Reports(exeDir));
    EXPECT_TRUE(fs::is_empty(this->root / "state"));
}

// A new game is saved when the program ends; a save made from it without
// the windmill, loaded with "-loadgame", is the world that runs.
TEST_F(FwAppTest, LoadGameLoadsTheNamedSave)
{
    auto first = this->Start({}, "new");
    ASSERT_TRUE(first->WaitFor("loaded, ")) << first->Output();
    EXPECT_EQ(0, first->Stop());
    int entities = LoadedEntities(first->Output(), "test");
    ASSERT_GT(entities, 1) << first->Output();

    std::vector<fs::path> games = FindFiles(this->root / "data", "game.db4");
    ASSERT_EQ(1u, games.size());
    fs::path save = games[0].parent_path() / "save" / "nowindmill";
    fs::create_directories(save.parent_path());
    fs::copy_file(games[0], save);
    sqlite3* db = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(save.c_str(), &db));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "DELETE FROM _Instance_Environment WHERE _ID LIKE '%windmill'", 0, 0, 0));
    EXPECT_EQ(1, sqlite3_changes(db));
    sqlite3_close(db);
    std::string saved = ReadAll(save);

    auto second = this->Start({ "-loadgame", "nowindmill" }, "load");
    ASSERT_TRUE(second->WaitFor("loaded, ")) << second->Output();
    // the save became the current game before the world was built from it
    EXPECT_EQ(saved, ReadAll(games[0]));
    EXPECT_EQ(0, second->Stop());
    EXPECT_EQ(entities - 1, LoadedEntities(second->Output(), "test")) << second->Output();
    EXPECT_EQ(saved, ReadAll(save));
}

// A second copy (with options it does not know) says why it ends and
// leaves the first running; "-level" picks the level of the first.
TEST_F(FwAppTest, SecondCopyAndUnknownOptionsSayWhatTheyDo)
{
    auto first = this->Start({ "-level", "empty" }, "first");
    ASSERT_TRUE(first->WaitFor("loaded, ")) << first->Output();
    EXPECT_NE(-1, LoadedEntities(first->Output(), "empty")) << first->Output();
    EXPECT_EQ(std::string::npos, first->Output().find("unknown option")) << first->Output();

    auto second = this->Start({ "-foo", "-x", "-5", "stray", "-vsync" }, "second");
    EXPECT_EQ(1, second->Wait());
    std::string log = second->Output();
    EXPECT_NE(std::string::npos, log.find("unknown option '-foo' ignored\n")) << log;
    EXPECT_NE(std::string::npos, log.find("unknown option 'stray' ignored\n")) << log;
    // a value after a known option and the known options say nothing
    EXPECT_EQ(std::string::npos, log.find("unknown option '-5'")) << log;
    EXPECT_EQ(std::string::npos, log.find("unknown option '-vsync'")) << log;
    EXPECT_NE(std::string::npos, log.find("'Mirevale' is already running; the first window was raised\n")) << log;
    EXPECT_EQ(std::string::npos, log.find(Loaded)) << log;
    EXPECT_EQ(0, first->Stop());
}

}  // namespace fwapp_test
