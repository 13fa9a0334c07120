//------------------------------------------------------------------------------
//  Debug flags, info logs and the log manager's ring.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "framework/managers/debugmanager.h"
#include "framework/managers/logmanager.h"
#include "framework/util/infolog.h"
#include "engine/kernel/zenv.h"
#include "printcapture.h"
#include "support/kernel.h"

using Util::InfoLog;

TEST(DebugManager, ToggleAndCycleFlags)
{
    Ptr<Managers::DebugManager> dm = Managers::DebugManager::Create();
    dm->SetFlags(0x1);
    dm->ToggleFlags(0x3);
    EXPECT_EQ(0x3, dm->GetFlags());
    dm->ToggleFlags(0x3);
    EXPECT_EQ(0x0, dm->GetFlags());
    dm->SetFlags(0x40, true);
    dm->SetFlags(0x8, true);
    dm->SetFlags(0x40, false);
    EXPECT_EQ(0x8, dm->GetFlags());

    struct { int from; int to; } cycle[] = {
        { 0, 1 }, { 1, 2 }, { 0x100, 0x200 }, { 0x200, 0 }, { 0x300, 0 }, { 0x3, 0x6 },
    };
    for (auto& c : cycle)
    {
        dm->SetFlags(c.from);
        dm->CycleFlags();
        EXPECT_EQ(c.to, dm->GetFlags()) << c.from;
    }
    dm->SetFlags(0);
    std::string seen;
    for (int i = 0; i < 12; i++)
    {
        dm->CycleFlags();
        seen += std::to_string(dm->GetFlags()) + " ";
    }
    EXPECT_EQ("1 2 4 8 16 32 64 128 256 512 0 1 ", seen);
}

TEST(DebugManager, WatcherLogPrintsMatchingVariables)
{
    TestSupport::TestKernel kernel;
    zKernelServer* ks = zKernelServer::Instance();
    static_cast<zEnv*>(ks->New("zenv", "/sys/var/gfx_width"))->SetI(800);
    static_cast<zEnv*>(ks->New("zenv", "/sys/var/gfx_gamma"))->SetF(1.5f);
    static_cast<zEnv*>(ks->New("zenv", "/sys/var/gfx_on"))->SetB(true);
    static_cast<zEnv*>(ks->New("zenv", "/sys/var/gfx_name"))->SetS("x y");
    static_cast<zEnv*>(ks->New("zenv", "/sys/var/gfx_col"))->SetF4(zFloat4{ 1, 2, 3, 4 });
    ks->New("zenv", "/sys/var/gfx_unset");
    static_cast<zEnv*>(ks->New("zenv", "/sys/var/snd_volume"))->SetI(3);
    ks->New("zroot", "/sys/var/gfx_notenv");

    Ptr<Managers::DebugManager> dm = Managers::DebugManager::Create();
    FrameworkTest::PrintCapture capture;
    dm->PrintWatcherLog("gfx_*");
    EXPECT_EQ("**** WATCHER LOG AT GAME TIME 0.000000:\n"
              "gfx_width: 800\n"
              "gfx_gamma: 1.500000\n"
              "gfx_on: true\n"
              "gfx_name: x y\n"
              "gfx_col: 1.000000,2.000000,3.000000,4.000000\n"
              "gfx_unset: <INVALID DATATYPE>\n"
              "**** END OF WATCHER LOG\n",
        capture.Text());
}

TEST(InfoLog, LevelTexts)
{
    EXPECT_STREQ("Debug | Error", InfoLog::LevelToString(0x5).Get());
    EXPECT_STREQ("Non", InfoLog::LevelToString(0).Get());
    EXPECT_STREQ("Debug | Warning | Error | Graphic | Sound | LevelDesign | Programming | Testing",
        InfoLog::LevelToString(0xff).Get());
    EXPECT_EQ(0x24, InfoLog::StringToLevel("LevelDesign Errors"));
    EXPECT_EQ(0x24, InfoLog::StringToLevel("Error | LevelDesign"));
    EXPECT_EQ(0, InfoLog::StringToLevel("Non"));
    for (int level : { 0x1, 0x6, 0x80, 0xff })
    {
        EXPECT_EQ(level, InfoLog::StringToLevel(InfoLog::LevelToString(level))) << level;
    }
}

TEST(InfoLog, SectionsKeepOnlyWhatHasLines)
{
    Ptr<InfoLog> log = InfoLog::Create();
    log->BeginSection("empty");
    log->EndSection("empty");
    EXPECT_TRUE(log->GetContent().IsEmpty());
    EXPECT_FALSE(log->HasContent());
    EXPECT_TRUE(log->HasNoPendingSections());

    log->BeginSection("outer");
    log->BeginSection("inner");
    EXPECT_FALSE(log->HasNoPendingSections());
    log->AddLine("line");
    log->EndSection("inner");
    log->EndSection("outer");
    log->AddLines(Util::Array<zString>());
    ASSERT_EQ(5, log->GetContent().Size());
    const char* expected[] = { "$beg$outer", "$beg$inner", "line", "$end$inner", "$end$outer" };
    for (int i = 0; i < 5; i++)
    {
        EXPECT_STREQ(expected[i], log->GetContent()[i].Get());
    }
    EXPECT_TRUE(log->HasContent());
}

TEST(InfoLog, AsXmlIndentsAndEscapes)
{
    Ptr<InfoLog> log = InfoLog::Create();
    log->SetDescription("a \"quoted\" <text> & 'more'");
    log->SetSource("src");
    log->SetLogLevel(InfoLog::Warning | InfoLog::Testing);
    log->AddLine("top");
    log->BeginSection("Sec<1>");
    log->AddLine("x < y & \"z\"");
    log->EndSection("Sec<1>");
    EXPECT_EQ("<InfoLog Description='a &quot;quoted&quot; &lt;text&gt; &amp; &apos;more&apos;' "
              "Source='src' LogLevel='Warning | Testing'>\n"
              "  top\n"
              "  Sec&lt;1&gt;\n"
              "    x &lt; y &amp; &quot;z&quot;\n"
              "  Sec&lt;1&gt;\n"
              "</InfoLog>\n",
        std::string(log->AsXml().Get()));
}

namespace DebugLogTest
{
class RecordingLogUI : public UI::LogUI
{
    FoundationDeclareClass(RecordingLogUI);
public:
    void Show() override { UI::LogUI::Show(); this->log += "open "; }
    void Hide() override { UI::LogUI::Hide(); this->log += "close "; }
    void Update() override { this->log += "update "; }
    std::string log;
};
FoundationImplementClass(DebugLogTest::RecordingLogUI, UI::LogUI);
} // namespace DebugLogTest
using DebugLogTest::RecordingLogUI;

TEST(LogManager, RingKeepsNewestAndCountsNewEntries)
{
    Ptr<Managers::LogManager> lm = Managers::LogManager::Create();
    lm->OnActivate();
    FrameworkTest::PrintCapture capture;
    EXPECT_EQ(512, lm->GetMaxNumEntries());
    for (int i = 0; i < 513; i++)
    {
        lm->AddEntry(zString::FromInt(i), "test", InfoLog::Debug, "line");
    }
    EXPECT_EQ(512, lm->GetNumEntries());
    EXPECT_EQ(513, lm->GetNumNewEntries());
    Util::Array<Ptr<InfoLog>> all = lm->GetNewEntries();
    ASSERT_EQ(512, all.Size());
    EXPECT_STREQ("1", all[0]->GetDescription().Get());
    EXPECT_STREQ("512", all[511]->GetDescription().Get());
    EXPECT_EQ(0, lm->GetNumNewEntries());

    lm->AddEntry("a", "test", 0, "l");
    lm->AddEntry("b", "test", 0, "l");
    Util::Array<Ptr<InfoLog>> fresh = lm->GetNewEntries();
    ASSERT_EQ(2, fresh.Size());
    EXPECT_STREQ("a", fresh[0]->GetDescription().Get());
    EXPECT_STREQ("b", fresh[1]->GetDescription().Get());
    EXPECT_EQ(0, lm->GetNewEntries().Size());

    lm->SetMaxNumEntries(2);
    EXPECT_EQ(0, lm->GetNumEntries());
    lm->AddEntry("c", "s", 0, "l");
    lm->AddEntry("d", "s", 0, "l");
    lm->AddEntry("e", "s", 0, "l");
    all = lm->GetAllEntries();
    ASSERT_EQ(2, all.Size());
    EXPECT_STREQ("d", all[0]->GetDescription().Get());
    EXPECT_STREQ("e", all[1]->GetDescription().Get());
    lm->OnDeactivate();
}

TEST(LogManager, PrintsEntriesWithSectionsAndDrivesTheWindow)
{
    Ptr<Managers::LogManager> lm = Managers::LogManager::Create();
    lm->OnActivate();
    Ptr<RecordingLogUI> ui = RecordingLogUI::Create();
    lm->SetLogUI(ui.get());
    lm->OpenLogUI();
    lm->OpenLogUI();

    Ptr<InfoLog> log = InfoLog::Create();
    log->SetDescription("Missing sound");
    log->SetSource("Audio");
    log->SetLogLevel(InfoLog::Sound | InfoLog::Error);
    log->AddLine("first");
    log->BeginSection("Bank");
    log->AddLine("cue 7");
    log->EndSection("Bank");
    FrameworkTest::PrintCapture capture;
    lm->AddInfoLog(log);
    EXPECT_EQ("<LogEntry Description='Missing sound' Source='Audio' LogLevel='Error | Sound'>\n"
              "    first\n"
              "    Bank\n"
              "        cue 7\n"
              "    Bank\n"
              "</LogEntry>\n",
        capture.Text());
    lm->Clear();
    lm->CloseLogUI();
    lm->OpenLogUI();
    lm->OnDeactivate();
    EXPECT_EQ("open update update close open close ", ui->log);
    EXPECT_FALSE(ui->IsVisible());
}
