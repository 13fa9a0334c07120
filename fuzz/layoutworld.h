#pragma once
//------------------------------------------------------------------------------
//  layoutworld.h
//
//  The world of the layout targets: a kernel with graphics, input, UI and
//  locale servers on a display, and a scratch "gfxlib:" that holds the
//  stock graphics library with each layout of "gui/" replaced by the
//  input. OpenEveryLayoutWindow(text) opens every game window on that one
//  layout and drives each through five frames of mouse and key input.
//  Needs a display; without one nothing is replayed.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zsceneserver.h"
#include "engine/script/zscriptserver.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/key.h"
#include "framework/locale/localeserver.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/server.h"
#include "game/managers/gui/hvguimanager.h"
#include "platform/window/window.h"
// the window's system libraries leak by design
#include "tests/support/lsan_suppressions.h"

namespace LayoutWorld
{

namespace fs = std::filesystem;

namespace
{

zKernelServer* Kernel = 0;
bool Usable = false;
fs::path Dir;
Ptr<Graphics::ResourceManager> Resources;
Ptr<Input2::InputServer> Input;
Ptr<UI::Server> Ui;
Ptr<Locale::LocaleServer> Locale_;
Ptr<Managers::TimeManager> Time;
Ptr<Game::GameTimeSource> GameClock;
double Clock = 0.0;

void
Fail(const char* why, const std::string& detail)
{
    fprintf(stderr, "layout world: %s: %s\n", why, detail.c_str());
    exit(2);
}

void
RemoveScratch()
{
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

/// the scratch graphics library: the stock one, each layout of gui/ a link to the input
void
MakeLibrary(const fs::path& stock)
{
    const fs::path lib = Dir / "gfxlib";
    fs::create_directories(lib / "gui");
    for (const auto& e : fs::directory_iterator(stock))
    {
        if (e.path().filename() != "gui")
        {
            fs::create_directory_symlink(e.path(), lib / e.path().filename());
        }
    }
    for (const auto& e : fs::directory_iterator(stock / "gui"))
    {
        if (e.path().extension() == ".z2")
        {
            fs::create_symlink(Dir / "input.z2", lib / "gui" / e.path().filename());
        }
    }
}

void
Put(Input2::InputEvent::Type t, float x, float y)
{
    Input2::InputEvent e(t);
    e.SetButton(Input2::MouseButton::LeftButton);
    e.SetNormMousePos(vector2(x, y));
    e.SetAbsMousePos(vector2(x * 320.0f, y * 240.0f));
    Input->PutEvent(e);
}

void
Key(Input2::Key::Code k)
{
    Input2::InputEvent e(Input2::InputEvent::KeyDown);
    e.SetKey(k);
    Input->PutEvent(e);
    Input2::InputEvent up(Input2::InputEvent::KeyUp);
    up.SetKey(k);
    Input->PutEvent(up);
}

void
Char(unsigned char c)
{
    Input2::InputEvent e(Input2::InputEvent::Character);
    e.SetChar(c);
    Input->PutEvent(e);
}

/// one frame of the UI server after some input: frame i clicks at its own place
void
Frame(int i)
{
    const float x = 0.1f + 0.2f * (float)i, y = 0.9f - 0.2f * (float)i;
    Put(Input2::InputEvent::MouseMove, x, y);
    Put(Input2::InputEvent::MouseButtonDown, x, y);
    Put(Input2::InputEvent::MouseButtonUp, x, y);
    Char('a');
    Char(0xe9);
    Key(i & 1 ? Input2::Key::Return : Input2::Key::Back);
    Clock += 0.3;
    Ui->SetTime(Clock);
    Ui->Render();
}

/// every window of the GUI manager, through the roads the game opens them by
void
OpenEveryWindow(Managers::HvGuiManager* gui)
{
    using G = Managers::HvGuiManager;
    for (int slot = 0; slot < G::NumSlots; slot++)
    {
        const int id = G::SlotWindowId(slot);
        if (id >= 0)
        {
            gui->OpenWindow(id);
        }
    }
    gui->OpenGuiBackground();
    gui->ShowMessageBox("layout fuzz", true);
    gui->ShowMiniMessageBox("layout fuzz");
    gui->ShowActionMenu(false);
    gui->ShowBuildMenu(Util::Array<Game::HvBuilding::ProductionEntry>());
    gui->ShowExtraInfo();
    gui->ShowComputerThinking(true);
    gui->ShowNextPlayer("layout fuzz");
    gui->ShowWaitRemotePlayer(true);
    gui->ShowLastEvents();
    gui->ShowBriefing(false, true, "");
    gui->OpenMinimap();
    gui->OpenInfoWindow();
    gui->OpenTaskBar();
    gui->OpenRoundCounter();
    gui->ToggleOverview();
}
} // namespace


/// the world, once a process
inline void
MakeLayoutWorld(const char* target)
{
    if (!Platform::DisplayAvailable())
    {
        printf("%s: no display, nothing is replayed\n", target);
        return;
    }
    char dir[] = "/tmp/halvane_layout_fuzz_XXXXXX";
    if (!mkdtemp(dir))
    {
        Fail("no scratch folder", dir);
    }
    Dir = dir;
    atexit(RemoveScratch);

    Kernel = new zKernelServer;
    zScriptServer* tcl = (zScriptServer*)Kernel->New("ztclserver", "/sys/servers/script");
    // the input server asks the start-up script for its key map: none here
    zString result;
    tcl->Run("proc OnMapInput {} {}", result);
    ((zPersistServer*)Kernel->GetPersistServer())->SetScriptTimeLimit(300);
    zFileServer2* files = zFileServer2::Instance();
    files->SetProjectAssigns();
    Kernel->New("zresourceserver", "/sys/servers/resource");
    zD3D9Server* gfx = (zD3D9Server*)Kernel->New("zd3d9server", "/sys/servers/gfx");
    gfx->SetDisplayMode(zDisplayMode2("layout fuzz", 0, 0, 320, 240));
    Kernel->New("zvariableserver", "/sys/servers/variable");
    zSceneServer* scene = (zSceneServer*)Kernel->New("zsceneserver", "/sys/servers/scene");
    scene->SetRenderPathFilename("renderpath:dx9hdr_renderpath.xml");
    if (!scene->Open())
    {
        Fail("the scene server did not open", "");
    }
    zCamera2 camera(50.0f, 320.0f / 240.0f, 0.1f, 100.0f);
    gfx->SetCamera(camera);

    MakeLibrary(files->ManglePath("export:gfxlib").Get());
    files->SetAssign("gfxlib", (Dir / "gfxlib").string().append("/").c_str());
    Resources = Graphics::ResourceManager::Create();
    Input = Input2::InputServer::Create();
    Input->Open();
    Ui = UI::Server::Create();
    Ui->Open();
    Locale_ = Locale::LocaleServer::Create();
    Locale_->Open();
    Locale_->AddLocaleTable("export:data/tables/locale.xml", "TextEn");
    Time = Managers::TimeManager::Create();
    Time->OnActivate();
    GameClock = Game::GameTimeSource::Create();
    Time->AttachTimeSource(GameClock);
    Usable = true;
}


/// every game window opened on the layout text
inline void
OpenEveryLayoutWindow(const std::string& text)
{
    if (!Usable)
    {
        return;
    }
    {
        std::ofstream f(Dir / "input.z2", std::ios::binary | std::ios::trunc);
        f.write(text.data(), (std::streamsize)text.size());
    }
    // a fresh manager: no tree of the last input is kept
    Resources->Open();
    {
        Ptr<Managers::HvGuiManager> gui = Managers::HvGuiManager::Create();
        gui->OnActivate();
        OpenEveryWindow(gui.get_unsafe());
        for (int i = 0; i < 5; i++)
        {
            Frame(i);
        }
        gui->CloseAllWindows();
        gui->OnDeactivate();
    }
    Resources->Close();
}
} // namespace LayoutWorld
