#pragma once
//------------------------------------------------------------------------------
/**
    @class Loader::LoaderServer

    The singleton through which a level is loaded (application slot
    "Loader"): the current user profile, the entity loaders that turn the
    level's instance rows into live objects (run in attach order), the
    loading progress display and the music that plays while it is open.

    A load runs in this bracket: SetupLoadingMusic, OpenProgressDisplay,
    progress texts and updates (the level loader sets the maximum and runs
    the entity loaders), CloseProgressDisplay. Without
    "gfxlib:gui/progressbar.z2" there is no display and every progress
    step does nothing.
*/
#include "framework/application/appserver.h"
#include "framework/loader/userprofile.h"
#include "framework/managers/worldservices.h"

namespace Loader
{
class EntityLoaderBase;

class LoaderServer : public Application::AppServer
{
    FoundationDeclareClass(LoaderServer);
public:
    LoaderServer();
    static LoaderServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// a fresh "default" profile; the progress window when its layout exists
    bool Open() override;
    /// closes the progress window, releases the entity loaders; the profile stays
    void Close() override;
    /// the profile Open installs
    virtual Ptr<UserProfile> CreateUserProfile();
    virtual Ptr<CharacterProfile> CreateCharacterProfile();
    /// runs the level loader for the level; false with why (LevelLoader)
    virtual bool LoadLevel(const zString& levelName, zString& why);
    /// draws one frame of the progress window when it is open
    virtual void UpdateProgressDisplay();

    UserProfile* GetUserProfile() const { return this->userProfile.get_unsafe(); }
    void SetUserProfile(UserProfile* p);
    void AttachEntityLoader(EntityLoaderBase* loader);
    /// removes that very loader; others stay in order
    void RemoveEntityLoader(EntityLoaderBase* loader);
    const Util::Array<Ptr<EntityLoaderBase>>& GetEntityLoaders() const { return this->entityLoaders; }
    /// the framework's five loaders in their order (the tree loader when
    /// this program has one)
    void AttachStandardEntityLoaders();
    /// every loader's Load with the active layers, in attach order
    void LoadEntities(const Util::Array<zString>& activeLayers);

    /// the loading music of the current level, from its "Levels" template
    void SetupLoadingMusic();
    const zString& GetLoadingMusic() const { return this->loadingMusic; }
    void OpenProgressDisplay();
    void CloseProgressDisplay();
    void SetProgressText(const zString& text);
    /// above 0
    void SetMaxProgressValue(int value);
    /// adds to the progress, clamped to the maximum
    void AdvanceProgress(int value);
    /// null when there is no display
    Managers::WorldServices::ProgressWindow* GetProgressWindow() const { return this->progressWindow.get_unsafe(); }

protected:
    ~LoaderServer() override;

private:
    /// the progress display, when there is none yet and its layout exists
    void CreateProgressWindow();

    static LoaderServer* Singleton;
    Ptr<UserProfile> userProfile;
    Util::Array<Ptr<EntityLoaderBase>> entityLoaders;
    zString loadingMusic;
    Ptr<Managers::WorldServices::ProgressWindow> progressWindow;
};
} // namespace Loader
