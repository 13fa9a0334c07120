//------------------------------------------------------------------------------
//  loaderserver.cc
//------------------------------------------------------------------------------
#include "framework/loader/loaderserver.h"
#include "framework/application/app.h"
#include "framework/attr/attributes.h"
#include "framework/loader/entityloaders.h"
#include "framework/loader/levelloader.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/worldmanagers.h"
#include "engine/kernel/zfileserver2.h"

namespace Loader
{
// Holds what a level load needs around the level loader itself: the user profile, the ordered
// entity loaders, the progress window and the loading music. Open installs a profile and tries to
// make the window, and Close drops the window and the loaders but keeps the profile. LoadLevel
// hands over to the level loader, which calls back into LoadEntities and the progress methods. The
// window is optional, so the progress methods test for it, but they assert that the server is
// open.
FoundationImplementClass(Loader::LoaderServer, Application::AppServer);
ApplicationRegisterServer("Loader", Loader::LoaderServer, true);

// Set by the constructor and cleared by the destructor, not by Open and Close, so Instance works
// on a server that is not open.
LoaderServer* LoaderServer::Singleton = 0;

LoaderServer::LoaderServer() :
    entityLoaders(0, 8)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

LoaderServer::~LoaderServer()
{
    // an application whose start-up failed drops its loader still open
    if (this->isOpen)
    {
        this->Close();
    }
    // The current profile is a plain pointer. If someone else still holds this profile it outlives
    // the server, so it has to be taken out of use here. A profile made current by other code is
    // left alone.
    if (this->userProfile.isvalid() && UserProfile::GetCurrent() == this->userProfile.get())
    {
        UserProfile::SetCurrent(0);
    }
    z_assert(0 != Singleton);
    Singleton = 0;
}

LoaderServer*
LoaderServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
LoaderServer::Open()
{
    z_assert(!this->isOpen);
    Ptr<UserProfile> profile = this->CreateUserProfile();
    profile->SetName("default");
    // Unreadable settings do not stop the start-up: the profile is installed all the same, so
    // GetUserProfile has an object to return, and Open still succeeds.
    if (!profile->Open())
    {
        z_printf("Loader::LoaderServer::Open(): cannot open the settings of profile 'default'\n");
    }
    this->SetUserProfile(profile);
    this->CreateProgressWindow();
    this->loadingMusic.Clear();
    this->isOpen = true;
    return true;
}

void
LoaderServer::Close()
{
    z_assert(this->isOpen);
    if (this->progressWindow.isvalid())
    {
        if (this->progressWindow->IsOpen())
        {
            this->progressWindow->Close();
        }
        // Dropping the window lets CreateProgressWindow make a new one if the server is opened
        // again.
        this->progressWindow = 0;
    }
    // The loaders are not restored by Open, so they must be attached again after a Close.
    this->entityLoaders.Clear();
    this->isOpen = false;
}

Ptr<UserProfile>
LoaderServer::CreateUserProfile()
{
    return UserProfile::Create();
}

Ptr<CharacterProfile>
LoaderServer::CreateCharacterProfile()
{
    return CharacterProfile::Create();
}

// The server's reference keeps the profile alive while it is current, since SetCurrent stores only
// the pointer. The old profile is withdrawn before its reference is dropped. Null is allowed and
// leaves no current profile.
void
LoaderServer::SetUserProfile(UserProfile* p)
{
    if (this->userProfile.isvalid() && UserProfile::GetCurrent() == this->userProfile.get())
    {
        UserProfile::SetCurrent(0);
    }
    this->userProfile = p;
    UserProfile::SetCurrent(p);
}

//------------------------------------------------------------------------------
void
LoaderServer::AttachEntityLoader(EntityLoaderBase* loader)
{
    z_assert(0 != loader);
    // There is no check for duplicates: a loader attached twice runs twice, and RemoveEntityLoader
    // takes out the first entry only.
    this->entityLoaders.Append(loader);
}

void
LoaderServer::RemoveEntityLoader(EntityLoaderBase* loader)
{
    z_assert(0 != loader);
    for (IndexT i = 0; i < this->entityLoaders.Size(); i++)
    {
        if (this->entityLoaders[i].get() == loader)
        {
            this->entityLoaders.EraseIndex(i);
            return;
        }
    }
}

void
LoaderServer::AttachStandardEntityLoaders()
{
    this->AttachEntityLoader(VisibilityBoxLoader::Create());
    this->AttachEntityLoader(EntityLoader::Create());
    this->AttachEntityLoader(EnvironmentLoader::Create());
    // The tree loader is created by its class name, so this code needs no header of it and a
    // program without it gets null here. The type is checked before the cast.
    Foundation::RefCounted* trees = Application::AppServer::CreateForSlot("Vavezi2::TreeLoader");
    if (trees && trees->IsA(EntityLoaderBase::RTTI))
    {
        this->AttachEntityLoader((EntityLoaderBase*)trees);
    }
    else if (trees)
    {
        // Taking and releasing a reference frees an object of another type, which nobody else
        // would own.
        Ptr<Foundation::RefCounted> drop = trees;
    }
    // Clusters refer to graphics of environment objects, so this loader must come after the
    // environment loader.
    this->AttachEntityLoader(VisibilityClusterLoader::Create());
}

void
LoaderServer::LoadEntities(const Util::Array<zString>& activeLayers)
{
    for (IndexT i = 0; i < this->entityLoaders.Size(); i++)
    {
        // The result is not looked at: a loader that returns false does not keep the later ones
        // from running.
        this->entityLoaders[i]->Load(activeLayers);
    }
}

bool
LoaderServer::LoadLevel(const zString& levelName, zString& why)
{
    z_assert(levelName.IsValid());
    return LevelLoader::Load(levelName, why);
}

//------------------------------------------------------------------------------
void
LoaderServer::SetupLoadingMusic()
{
    // Cleared first, so each early return below means no music, not that of the level before.
    this->loadingMusic.Clear();
    if (!Managers::SetupManager::HasInstance() || !Managers::CategoryManager::HasInstance())
    {
        return;
    }
    zString level = Managers::SetupManager::Instance()->GetCurrentLevel();
    if (!level.IsValid())
    {
        return;
    }
    Managers::CategoryManager::Entry e = Managers::CategoryManager::Instance()->GetTemplate("Levels", level);
    if (e.IsValid() && e.Values()->HasColumn(Attr::LevelLoadingMusic))
    {
        this->loadingMusic = e.Values()->GetString(Attr::LevelLoadingMusic, e.GetRowIndex());
    }
}

/**
    The loader opens before the data tree's assigns are all in place; a
    display not found then is looked for again when a load begins.
*/
void
LoaderServer::CreateProgressWindow()
{
    // Does nothing when a window exists, so both Open and OpenProgressDisplay can call it. The
    // check needs the full file path, the window only the resource name.
    if (!this->progressWindow.isvalid() && zFileServer2::Instance()->FileExists("gfxlib:gui/progressbar.z2"))
    {
        this->progressWindow = Managers::WorldServices::Instance()->CreateProgressWindow("gui/progressbar");
    }
}

void
LoaderServer::OpenProgressDisplay()
{
    z_assert(this->IsOpen());
    this->CreateProgressWindow();
    // Music does not depend on the window and plays even when there is no display.
    if (this->loadingMusic.IsValid())
    {
        Managers::WorldServices::Instance()->PlayLoadingMusic(this->loadingMusic);
    }
    if (this->progressWindow.isvalid())
    {
        this->progressWindow->Open();
        this->progressWindow->text = "No Progress Indicator Text Set!";
        // Draws a first frame at once, so the window is visible before the load sets its own text.
        this->progressWindow->RenderFrame();
    }
}

void
LoaderServer::CloseProgressDisplay()
{
    z_assert(this->IsOpen());
    if (this->progressWindow.isvalid() && this->progressWindow->IsOpen())
    {
        // The window is closed but kept for the next load. The music name is cleared below, so
        // SetupLoadingMusic has to run again before the next display opens.
        this->progressWindow->Close();
    }
    Managers::WorldServices* services = Managers::WorldServices::Instance();
    if (this->loadingMusic.IsValid() && services->IsLoadingMusicPlaying())
    {
        services->StopLoadingMusic();
    }
    this->loadingMusic.Clear();
}

void
LoaderServer::SetProgressText(const zString& text)
{
    z_assert(this->IsOpen());
    if (this->progressWindow.isvalid())
    {
        // Only stores the text; it shows with the next UpdateProgressDisplay.
        this->progressWindow->text = text;
    }
}

void
LoaderServer::SetMaxProgressValue(int value)
{
    z_assert(this->IsOpen());
    z_assert(value > 0);
    if (this->progressWindow.isvalid())
    {
        this->progressWindow->maxValue = value;
    }
}

void
LoaderServer::AdvanceProgress(int value)
{
    z_assert(this->IsOpen());
    if (this->progressWindow.isvalid())
    {
        Managers::WorldServices::ProgressWindow* w = this->progressWindow;
        // With a maximum of 100, a value of 95 advanced by 10 stops at 100, while 20 advanced by
        // 10 gives 30.
        w->value = (w->value + value > w->maxValue) ? w->maxValue : w->value + value;
    }
}

void
LoaderServer::UpdateProgressDisplay()
{
    z_assert(this->IsOpen());
    if (this->progressWindow.isvalid() && this->progressWindow->IsOpen())
    {
        this->progressWindow->RenderFrame();
    }
}
} // namespace Loader
